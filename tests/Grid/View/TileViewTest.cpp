// Tiles: fitting, the picture and tint of every cell type, the shared sheet cuts and their fallbacks,
// and the tile animations' timing, eases and rest scale.
#include <gtest/gtest.h>

#include "Grid/View/TileView.h"
#include "Grid/View/TileViewSheets.h"
#include "Support/BoardViewHarness.h"

namespace Match3::Grid {
namespace {

using Platform::Color;
using Platform::SpriteRef;
using Platform::Vec3;
using Testing::BoardViewHarness;

// A w x h world-unit sprite at 10 pixels per unit.
SpriteRef Picture(float w, float h) {
    // Ten pixels make one unit, so Picture(2, 1) is 20 x 10 pixels and 2 x 1 units. Sizes should
    // be multiples of 0.1, as the casts drop fractions of a pixel while the rectangle keeps them.
    return Platform::Sprite::Create(BoardViewHarness::Solid(static_cast<int>(w * 10), static_cast<int>(h * 10), {1, 1, 1, 1}),
                                    {0, 0, w * 10, h * 10}, {0.5f, 0.5f}, 10.0f);
}

// Every template picture distinct, the blue cube 2 units wide.
std::shared_ptr<TileTemplate> DistinctTemplate() {
    // Separate sprites let the tests tell by pointer which field a tile shows, even though most
    // look the same.
    auto t = std::make_shared<TileTemplate>();
    TilePictures& p = t->Pictures;
    for (SpriteRef* field : {&p.SpriteRed, &p.SpriteGreen, &p.SpriteYellow, &p.SpriteBox, &p.SpriteStone, &p.SpriteVase1,
                             &p.SpriteVase2, &p.SpriteHRocket, &p.SpriteVRocket, &p.SpriteTNT, &p.SpriteLightBall}) {
        *field = Picture(1, 1);
    }
    p.SpriteBlue = Picture(2, 1);
    return t;
}

class TileViewTest : public ::testing::Test {
protected:
    // A resource folder of its own: the shared pictures are cut afresh from it, measured by this
    // template's blue cube.
    void SetUp() override {
        // The folder is a member, so it already exists when this runs, and each test starts with
        // its own copy of the three sheets.
        BoardViewHarness::UseResourcesWith(dir, {"Mendrel/Tiles", "Mendrel/Boosters", "Mendrel/Lightning"});
    }

    std::shared_ptr<TileView> NewTile() {
        auto tile = TileView::Instantiate(*tileTemplate, *h.Scene().CreateObject("Tiles"), {0, 0, 0});
        // The tile needs a cell size before a picture is shown, because fitting computes its scale
        // from the two together.
        tile->SetCellSize(1.0f);
        return tile;
    }
    void Show(const std::shared_ptr<TileView>& tile, CellType type) { tile->UpdateVisual(Cell(type, -1)); }

    Testing::LogCapture log;
    Testing::TempDir dir;
    BoardViewHarness h;
    std::shared_ptr<TileTemplate> tileTemplate = DistinctTemplate();
};

TEST_F(TileViewTest, FitCoversEightyTwoPercentOfTheCellWithTheLongerSide) {
    auto tile = NewTile();
    Show(tile, CellType::Blue);  // sheet present: 256 px cut at 256 / 2 px per unit, 2 units wide
    tile->SetCellSize(0.5f);
    // 256 pixels at 128 per unit are 2 units wide, so the scale is 0.5 x 0.82 / 2 = 0.205.
    EXPECT_NEAR(tile->NaturalScale().x, 0.5f * 0.82f / 2.0f, 1e-6f);
    EXPECT_EQ(tile->GetTransform().LocalScale(), tile->NaturalScale());

    Show(tile, CellType::Box);  // 1 unit square
    // A 1 unit picture in the same cell gives 0.5 x 0.82 = 0.41, so the scale is worked out anew
    // when the picture changes.
    EXPECT_NEAR(tile->GetTransform().LocalScale().y, 0.41f, 1e-6f);

    // No sprite: nothing to fit, the scale stays.
    Show(tile, CellType::Empty);
    // Had the fit run for the larger cell, a 1 unit picture would have come to 2.46 instead of
    // staying at 0.41.
    tile->SetCellSize(3.0f);
    EXPECT_NEAR(tile->GetTransform().LocalScale().x, 0.41f, 1e-6f);
}

TEST_F(TileViewTest, UpdateVisualShowsEachTypesPictureTintAndTurn) {
    const TilePictures& p = tileTemplate->Pictures;
    // The fallback is null on purpose: a missing sheet then gives a null picture and stops the
    // test at the ASSERT below, where a fallback could hide it.
    const auto cube = [&](int i) { return TileViewSheets::ModernTile(i, nullptr, p.SpriteBlue); };
    const auto booster = [](int k) { return TileViewSheets::Booster(k, nullptr); };
    const Color white{1, 1, 1, 1};
    struct Case {
        CellType type;
        SpriteRef picture;
        Color tint;
        float rotation;
    };
    // Both rockets share one booster picture and differ by the 90 degree turn. The two ice types
    // share the stone picture and differ by the tint's red part.
    const Case cases[] = {
        {CellType::Red, cube(0), white, 0},
        {CellType::Green, cube(1), white, 0},
        {CellType::Blue, cube(2), white, 0},
        {CellType::Yellow, cube(3), white, 0},
        {CellType::Box, p.SpriteBox, white, 0},
        {CellType::Stone, p.SpriteStone, white, 0},
        {CellType::Vase1, p.SpriteVase1, white, 0},
        {CellType::Vase2, p.SpriteVase2, white, 0},
        {CellType::HorizontalRocket, booster(0), white, 0},
        {CellType::VerticalRocket, booster(0), white, 90},
        {CellType::TNT, booster(1), white, 0},
        {CellType::LightBall, booster(2), white, 0},
        {CellType::Lightning, booster(3), white, 0},
        {CellType::Ice2, p.SpriteStone, {0.35f, 1, 1, 1}, 0},
        {CellType::Ice1, p.SpriteStone, {0.8f, 1, 1, 1}, 0},
    };
    // One tile goes through all the cases, so leftovers show: TNT comes right after the vertical
    // rocket and must be back at rotation 0.
    auto tile = NewTile();
    for (const Case& c : cases) {
        ASSERT_NE(c.picture, nullptr) << ToString(c.type);
        Show(tile, c.type);
        const auto renderer = tile->GetSpriteRenderer();
        EXPECT_EQ(renderer->GetSprite(), c.picture) << ToString(c.type);
        EXPECT_EQ(renderer->GetColor(), c.tint) << ToString(c.type);
        EXPECT_TRUE(renderer->Enabled()) << ToString(c.type);
        EXPECT_EQ(tile->GetTransform().LocalRotation(), c.rotation) << ToString(c.type);
        EXPECT_EQ(tile->Shown(), c.type);
    }
    Show(tile, CellType::Empty);
    EXPECT_FALSE(tile->GetSpriteRenderer()->Enabled());
    // The case before this was tinted ice, so white proves that the tint is reset even for a
    // hidden tile.
    EXPECT_EQ(tile->GetSpriteRenderer()->GetColor(), white);
}

TEST_F(TileViewTest, SheetsAreCutAtTheirLayoutAndSharedByEveryTile) {
    const SpriteRef blue = tileTemplate->Pictures.SpriteBlue;
    const SpriteRef yellow = TileViewSheets::ModernTile(3, nullptr, blue);
    // Tiles lie side by side, 256 pixels wide, so index 3 starts at x = 768.
    EXPECT_EQ(yellow->Rect(), (Platform::PixelRect{768, 0, 256, 256}));
    // 256 pixels spread over the blue cube's 2 units give 128 pixels per unit.
    EXPECT_FLOAT_EQ(yellow->PixelsPerUnit(), 128.0f);  // as wide as the configured blue cube
    EXPECT_EQ(yellow->Pivot(), (Platform::Vec2{0.5f, 0.5f}));
    // This call passes no blue cube to measure by, yet gets the same sprite. The scale is fixed by
    // the first cut and later arguments don't change it.
    EXPECT_EQ(TileViewSheets::ModernTile(3, nullptr, nullptr), yellow) << "cut once";

    const Platform::PixelRect boosters[] = {{0, 80, 290, 240}, {300, 64, 230, 320}, {520, 60, 240, 248}, {790, 44, 200, 292}};
    for (int k = 0; k < 4; ++k) {
        const SpriteRef picture = TileViewSheets::Booster(k, nullptr);
        const Platform::PixelRect r = picture->Rect();
        const Platform::PixelRect& e = boosters[k];
        EXPECT_NEAR(r.x, e.x, 0.01f) << k;
        EXPECT_NEAR(r.y, e.y, 0.01f) << k;
        EXPECT_NEAR(r.width, e.width, 0.01f) << k;
        EXPECT_NEAR(r.height, e.height, 0.01f) << k;
        // Boosters use a fixed 100 pixels per unit and don't depend on the blue cube. The tile's
        // fit evens out the differing sizes.
        EXPECT_FLOAT_EQ(picture->PixelsPerUnit(), 100.0f);
    }
    const SpriteRef icon = TileViewSheets::LightningIcon(nullptr, blue);
    EXPECT_EQ(icon->Rect(), (Platform::PixelRect{0, 0, 256, 256}));
    // The icon is measured by the blue cube as well: 256 pixels at 128 per unit.
    EXPECT_FLOAT_EQ(icon->Size().x, 2.0f);
}

TEST_F(TileViewTest, MissingSheetsFallBackToTheTemplatesPicturesAndAreLookedForAgain) {
    const TilePictures& p = tileTemplate->Pictures;
    Testing::TempDir onlyLightning;
    // Switching folders replaces the sheets set up by the fixture, so the cube and booster
    // requests below find none.
    BoardViewHarness::UseResourcesWith(onlyLightning, {"Mendrel/Lightning"});
    auto tile = NewTile();
    Show(tile, CellType::Green);
    EXPECT_EQ(tile->GetSpriteRenderer()->GetSprite(), p.SpriteGreen);
    Show(tile, CellType::VerticalRocket);
    EXPECT_EQ(tile->GetSpriteRenderer()->GetSprite(), p.SpriteVRocket);
    // The turn belongs to the cell type and not to the sheet, so the template's own vertical
    // rocket picture is turned as well.
    EXPECT_EQ(tile->GetTransform().LocalRotation(), 90.0f);
    Show(tile, CellType::TNT);
    EXPECT_EQ(tile->GetSpriteRenderer()->GetSprite(), p.SpriteTNT);

    // Boosters missing, lightning present: the lightning icon.
    Show(tile, CellType::Lightning);
    const SpriteRef icon = tile->GetSpriteRenderer()->GetSprite();
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(icon, p.SpriteLightBall);
    // The template pictures are 10 or 20 pixels wide, so 256 shows that this one was cut from the
    // lightning sheet.
    EXPECT_EQ(icon->GetTexture()->Width(), 256);

    // Both missing: the light ball.
    Testing::TempDir bare;
    BoardViewHarness::UseResourcesWith(bare, {});
    Show(tile, CellType::Lightning);
    EXPECT_EQ(tile->GetSpriteRenderer()->GetSprite(), p.SpriteLightBall);
    EXPECT_FALSE(log.Contains("Mendrel/Boosters")) << "a missing sheet is not reported";

    // The sheet turns up: the next request cuts it.
    BoardViewHarness::UseResourcesWith(bare, {"Mendrel/Tiles"});
    Show(tile, CellType::Green);
    // Green is index 1 and starts at x = 256. The earlier misses did not stick as a lasting
    // fallback.
    EXPECT_EQ(tile->GetSpriteRenderer()->GetSprite()->Rect(), (Platform::PixelRect{256, 0, 256, 256}));
}

TEST_F(TileViewTest, AReusedTileForgetsTheVerticalRocketsTurn) {
    auto pool = h.AddTilePool(tileTemplate);
    auto tile = pool->Get({0, 0, 0});
    Show(tile, CellType::VerticalRocket);
    EXPECT_EQ(tile->GetTransform().LocalRotation(), 90.0f);
    pool->Release(tile);
    auto reused = pool->Get({1, 1, 0});
    // The rest of the test means something just when the pool hands back the same tile, hence the
    // ASSERT.
    ASSERT_EQ(reused, tile);
    Show(reused, CellType::Red);
    // Rotation is read after the new picture is set, so the test holds whether the pool or
    // UpdateVisual undoes the turn.
    EXPECT_EQ(reused->GetTransform().LocalRotation(), 0.0f);
}

TEST_F(TileViewTest, MovesTakeTheirDurationsAndEases) {
    auto tile = NewTile();
    Show(tile, CellType::Red);

    const auto swap = tile->AnimateSwap({1, 0, 0});
    EXPECT_FLOAT_EQ(swap->Duration(), 0.15f);
    EXPECT_EQ(swap->GetEase(), Platform::Ease::OutSine);

    // The tile is placed by hand and no step runs before the two falls, so both measure from y =
    // 5: 0.5 units come to 0.04 s and are raised to 0.18 s, and 5 units take 0.4 s.
    tile->GetTransform().SetPosition({0, 5, 0});
    const auto shortFall = tile->AnimateFall({0, 4.5f, 0}, 0.08f, 0.18f);
    EXPECT_FLOAT_EQ(shortFall->Duration(), 0.18f);
    const auto longFall = tile->AnimateFall({0, 0, 0}, 0.08f, 0.18f);
    EXPECT_FLOAT_EQ(longFall->Duration(), 0.4f);
    EXPECT_EQ(longFall->GetEase(), Platform::Ease::InSine);
    // Two movements at once would both write the position, so starting one has to end the other.
    EXPECT_FALSE(shortFall->IsActive()) << "a new movement kills the one before";
    EXPECT_FALSE(swap->IsActive());
    h.StepUntilSettled();
    EXPECT_EQ(tile->GetTransform().Position(), (Vec3{0, 0, 0}));

    const auto bump = tile->AnimateInvalid({1, 0, 0});
    EXPECT_EQ(tile->ActiveSequence(), bump);
    EXPECT_NEAR(bump->Duration(), 0.24f, 1e-6f);
    // Half of the 0.24 s bump is 0.12 s, so at 0.117 s the tile is about to turn. Afterwards it
    // returns to its start, unlike the other moves.
    h.Step(7);  // 0.117 s: nearly there
    EXPECT_GT(tile->GetTransform().Position().x, 0.9f);
    h.StepUntilSettled();
    EXPECT_EQ(tile->GetTransform().Position(), (Vec3{0, 0, 0}));
}

TEST_F(TileViewTest, LandingWidensAndFlattensThenRestsAndCreationPulses) {
    auto tile = NewTile();
    Show(tile, CellType::Red);
    const Vec3 rest = tile->NaturalScale();
    tile->AnimateLand();
    ASSERT_NE(tile->ActiveSequence(), nullptr);
    EXPECT_NEAR(tile->ActiveSequence()->Duration(), 0.16f, 1e-6f);
    // Two steps, 0.033 s, fall early in the 0.16 s landing, while the squash is still visible.
    h.Step(2);
    EXPECT_GT(tile->GetTransform().LocalScale().x, rest.x);
    EXPECT_LT(tile->GetTransform().LocalScale().y, rest.y);
    h.StepUntilSettled();
    EXPECT_EQ(tile->GetTransform().LocalScale(), rest);

    tile->AnimateCreation();
    h.Step(3);
    // Creation enlarges both axes, whereas a landing widens one and flattens the other.
    EXPECT_GT(tile->GetTransform().LocalScale().x, rest.x);
    EXPECT_GT(tile->GetTransform().LocalScale().y, rest.y);
    // A landing during the pulse replaces it and still ends at rest.
    tile->AnimateLand();
    // The landing starts from a swollen tile. It must end at the natural scale, since taking the
    // current scale as its rest would leave the tile too large for good.
    h.StepUntilSettled();
    EXPECT_EQ(tile->GetTransform().LocalScale(), rest);
}

TEST_F(TileViewTest, KillAllTweensStopsMovementAndRestoresTheRestScale) {
    auto tile = NewTile();
    Show(tile, CellType::Red);
    const Vec3 rest = tile->NaturalScale();
    const auto fall = tile->AnimateFall({0, -3, 0}, 0.08f, 0.18f);
    tile->AnimateLand();
    // This fade is started on the renderer from outside the tile, so KillAllTweens must also reach
    // tweens the tile did not start itself.
    auto fade = h.Tweens().Alpha(tile->GetSpriteRenderer(), 0.0f, 1.0f);
    // After 0.067 s all three animations are still running: the fall takes 0.24 s, the landing
    // 0.16 s and the fade 1 s.
    h.Step(4);
    tile->KillAllTweens();
    EXPECT_FALSE(fall->IsActive());
    EXPECT_FALSE(fade->IsActive());
    EXPECT_EQ(tile->ActiveSequence(), nullptr);
    EXPECT_EQ(tile->GetTransform().LocalScale(), rest);
    // Scale is restored but position is not: the tile stays where the fall was cut off, and
    // whoever stopped it has to place it.
    const Vec3 stopped = tile->GetTransform().Position();
    h.Step(10);
    EXPECT_EQ(tile->GetTransform().Position(), stopped);
}

TEST_F(TileViewTest, ResetToDefaultsRestoresAlphaAndKeepsTheTint) {
    auto tile = NewTile();
    Show(tile, CellType::Ice2);
    // The ice tint is written with a low alpha, so the test can tell resetting alpha alone from
    // resetting the whole colour.
    tile->GetSpriteRenderer()->SetColor({0.35f, 1, 1, 0.2f});
    tile->GetTransform().SetLocalScale({0, 0, 0});
    // A zero scale stands for a tile that has shrunk away. Without this reset it would come back
    // invisible.
    tile->ResetToDefaults();
    EXPECT_EQ(tile->GetSpriteRenderer()->GetColor(), (Color{0.35f, 1, 1, 1}));
    EXPECT_EQ(tile->GetTransform().LocalScale(), tile->NaturalScale());
    Show(tile, CellType::Red);
    EXPECT_EQ(tile->GetSpriteRenderer()->GetColor(), (Color{1, 1, 1, 1}));
}

TEST_F(TileViewTest, AnEmptyCellHidesItsTileButKeepsItAssigned) {
    auto view = h.AddGridView(tileTemplate);
    GridModel model;
    model.Resize(1, 1);
    model.SetCellSilent(0, 0, Cell::Make(CellType::Red, 0));
    view->BuildView(model);
    const auto tile = view->TileAt(0, 0);
    // The tile is updated directly, past the view and the model, so hiding the picture must not
    // free the cell.
    tile->UpdateVisual(Cell(CellType::Empty, -1));
    EXPECT_EQ(view->TileAt(0, 0), tile);
    EXPECT_FALSE(tile->GetSpriteRenderer()->Enabled());
    h.Render();
    // Cell (0, 0) is a dark square, so reading its colour at the centre proves that the tile draws
    // nothing over it.
    EXPECT_TRUE(Near(h.AtWorld(view->GridToWorld(0, 0)), {26, 59, 99, 255})) << "the dark square shows through";
}

TEST_F(TileViewTest, ThePackagedTemplateDrawsStandInsForMissingPicturesWithOneWarning) {
    BoardViewHarness::UseBuiltResources();
    const auto packaged = TileTemplate::Packaged();
    EXPECT_EQ(packaged->Pictures.SpriteBox->GetTexture()->Width(), 256) << "the crate picture";
    // The cube picture stays null because the tile sheet supplies it at display time. Code reading
    // the template directly must allow for null here.
    EXPECT_EQ(packaged->Pictures.SpriteRed, nullptr) << "the sheet is there: no stand-in needed";
    EXPECT_TRUE(log.Lines(Platform::LogLevel::Warning).empty());

    Testing::TempDir bare;
    BoardViewHarness::UseResourcesWith(bare, {"Mendrel/Obstacles/Stone"});
    const auto drawn = TileTemplate::Packaged();
    const TilePictures& p = drawn->Pictures;
    // With the sheets missing as well, all twelve fields have to be filled, including those that
    // are left null while a sheet is there.
    for (const SpriteRef& picture : {p.SpriteRed, p.SpriteGreen, p.SpriteBlue, p.SpriteYellow, p.SpriteBox, p.SpriteStone,
                                     p.SpriteVase1, p.SpriteVase2, p.SpriteHRocket, p.SpriteVRocket, p.SpriteTNT,
                                     p.SpriteLightBall}) {
        ASSERT_NE(picture, nullptr);
    }
    EXPECT_EQ(p.SpriteStone->GetTexture()->Width(), 256) << "present pictures are still used";
    const auto warnings = log.Lines(Platform::LogLevel::Warning);
    // The missing pictures are gathered into one warning that names them, and a picture that was
    // found must not appear in it.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Mendrel/Obstacles/Box"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("Mendrel/Boosters"), std::string::npos) << warnings[0];
    EXPECT_EQ(warnings[0].find("Stone"), std::string::npos) << warnings[0];

    // A board built from it shows every kind of cell.
    auto tile = TileView::Instantiate(*drawn, *h.Scene().CreateObject("Tiles"), {0, 0, 0});
    tile->SetCellSize(1.0f);
    for (const CellType type : {CellType::Red, CellType::Box, CellType::Vase2, CellType::TNT, CellType::Lightning}) {
        Show(tile, type);
        EXPECT_NE(tile->GetSpriteRenderer()->GetSprite(), nullptr) << ToString(type);
        // Scale times picture width gives the drawn width, 0.82 of a cell of size 1. This holds
        // where the width is the longer side or the picture is square.
        EXPECT_NEAR(tile->NaturalScale().x * tile->GetSpriteRenderer()->GetSprite()->Size().x, 0.82f, 1e-5f);
    }
}

}  // namespace
}  // namespace Match3::Grid
