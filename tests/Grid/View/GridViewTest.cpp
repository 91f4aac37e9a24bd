// The grid view: fitting to the camera, the checkerboard as drawn, the cell mapping, building with and
// without a pool, and the board animations' bookkeeping, timing and completions.
#include <gtest/gtest.h>

#include "Grid/View/GridView.h"
#include "Support/BoardPicture.h"
#include "Support/BoardViewHarness.h"

namespace Match3::Grid {
namespace {

using Platform::Vec3;
using Testing::BoardViewHarness;


// All cells are empty, for tests that look at the layout and not at tiles.
GridModel Board9x9() {
    GridModel model;
    model.Resize(9, 9);
    return model;
}

// Completion counter attached after the call, as the turn engine does.
struct Completions {
    int count = 0;
    void Watch(const Core::ViewTween& tween) {
        // Leaves Watch on a null tween, so the next line never dereferences it; the count then
        // stays 0.
        ASSERT_NE(tween, nullptr);
        // Captures this, so the counter has to outlive the tween it watches.
        tween->OnComplete([this] { ++count; });
    }
};

class GridViewTest : public ::testing::Test {
protected:
    // A fixed layout: cell size 1, cell (0, 0) at (-4, -5).
    std::shared_ptr<GridView> FixedView(const GridModel& model) {
        auto view = h.AddGridView();
        // Turned off before building, because the build would otherwise replace cell size and
        // origin with values fitted to the camera.
        view->SetAutoFit(false);
        view->BuildView(model);
        return view;
    }

    // Declared before the harness, so it is there while the harness is set up and torn down.
    Testing::LogCapture log;
    BoardViewHarness h;  // 500 x 1000 pixels, half-height 5: aspect 0.5
};

TEST_F(GridViewTest, AutoFitSizesAndCentresTheBoardFrameAndSurfaceToTheCamera) {
    auto frameObject = h.Scene().CreateObject("Frame");
    auto frame = frameObject->AddComponent<Platform::SpriteRenderer>();
    // The sprite has borders of 32 pixels, so it can be drawn sliced and stretched without
    // distorting its corners.
    frame->SetSprite(Platform::Sprite::Create(BoardViewHarness::Solid(128, 128, {1, 1, 1, 1}), {0, 0, 128, 128},
                                              {0.5f, 0.5f}, 100.0f, {32, 32, 32, 32}));
    // A scale the view has to undo: the frame's size is set in units, and a scale of 3 left in
    // place would triple it.
    frameObject->GetTransform().SetLocalScale({3, 3, 1});
    auto view = h.AddGridView();
    // Offset and frame are given before BuildView, which is where the fitting is done.
    view->SetVerticalOffset(0.5f);
    view->SetGridBackground(frame);
    view->BuildView(Board9x9());

    // H = 10, W = 5: min(10/9, 5/9) x 0.98.
    const float cell = 5.0f / 9.0f * 0.98f;
    // The width is the tighter side: 5 / 9 x 0.98 = 0.5444, against 10 / 9 for the height.
    EXPECT_NEAR(view->CellSize(), 0.5444f, 1e-4f);
    // The origin is the centre of cell (0, 0), not the board's corner. On nine columns it lies
    // four cells left of the middle: -4 x 0.5444 = -2.1778.
    EXPECT_NEAR(view->GridOrigin().x, -2.1778f, 1e-4f);
    EXPECT_NEAR(view->GridOrigin().y, 0.5f - 2.1778f, 1e-4f);
    EXPECT_NEAR(view->GridToWorld(8, 8).x, 2.1778f, 1e-4f);

    EXPECT_EQ(frame->DrawMode(), Platform::SpriteDrawMode::Sliced);
    // Nine cells plus 0.3 in all, which leaves 0.15 of padding on each side.
    EXPECT_NEAR(frame->Size().x, cell * 9 + 0.3f, 1e-4f);
    EXPECT_NEAR(frame->Size().y, cell * 9 + 0.3f, 1e-4f);
    EXPECT_EQ(frameObject->GetTransform().Position(), (Vec3{0, 0.5f, 0}));
    EXPECT_EQ(frameObject->GetTransform().LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(frame->SortingOrder(), GridView::BackgroundOrder);

    const auto surface = view->BoardSurface();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->Object().Name(), "Blue board surface");
    EXPECT_EQ(surface->SortingOrder(), -2);
    const Vec3 centre = surface->GetTransform().Position();
    EXPECT_NEAR(centre.x, 0.0f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.5f, 1e-5f);
    EXPECT_NEAR(centre.z, 0.01f, 1e-6f);
    // The picture has one texel per cell, so scaling by the cell size makes each texel exactly as
    // large as its square.
    EXPECT_NEAR(surface->GetTransform().LocalScale().x, cell, 1e-6f);
}

TEST_F(GridViewTest, WithoutACameraTheConfiguredLayoutStays) {
    h.camera->Object().Destroy();
    // The tick lets the destruction take effect before the view looks for a camera.
    h.Step();
    auto view = h.AddGridView();
    view->SetCellSize(0.75f);
    view->SetGridOrigin({1, 2, 0});
    view->BuildView(Board9x9());
    EXPECT_EQ(view->CellSize(), 0.75f);
    // Row 2, column 4 from origin (1, 2): x = 1 + 4 x 0.75 = 4 and y = 2 + 2 x 0.75 = 3.5.
    EXPECT_EQ(view->GridToWorld(2, 4), (Vec3{4, 3.5f, 0}));
    EXPECT_NE(view->BoardSurface(), nullptr);
}

TEST_F(GridViewTest, CheckerboardIsOneTexelPerCellDarkerAtTheOrigin) {
    GridModel model;
    model.Resize(3, 4);  // every cell empty, so nothing covers the squares
    auto view = h.AddGridView();
    view->BuildView(model);
    const auto& texture = view->BoardTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 4);
    EXPECT_EQ(texture->Height(), 3);
    // Point filtering keeps the squares' edges hard; blending between texels would tint the
    // samples taken near the corners.
    EXPECT_EQ(texture->Filter(), Platform::FilterMode::Point);

    h.Render();
    // Channels are the fractions times 255, rounded: 0.23 x 255 = 58.65 gives 59.
    const Testing::Rgba dark{26, 59, 99, 255};     // (0.10, 0.23, 0.39)
    const Testing::Rgba light{31, 69, 112, 255};   // (0.12, 0.27, 0.44)
    // A cell reaches 0.5 of its size from the centre, so 0.4 stays inside while coming close to
    // the corner.
    const float quarter = view->CellSize() * 0.4f;  // off the centre, toward a corner: still inside the cell
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            const Vec3 centre = view->GridToWorld(row, col);
            // Cell (0, 0) has the even sum 0 and is dark; each step along a row or column changes
            // the shade.
            const auto expected = (row + col) % 2 == 0 ? dark : light;
            EXPECT_TRUE(Near(h.AtWorld(centre), expected)) << "cell (" << col << ", " << row << ")";
            EXPECT_TRUE(Near(h.AtWorld(centre + Vec3{quarter, -quarter, 0}), expected)) << "corner of (" << col << ", " << row << ")";
        }
    }
    // Above and below the board: the camera's clear colour.
    EXPECT_TRUE(Near(h.AtWorld(view->GridToWorld(3, 0)), Testing::Black));
    // GridToWorld does not check bounds, so rows 3 and -1 give points just outside the board.
    EXPECT_TRUE(Near(h.AtWorld(view->GridToWorld(-1, 3)), Testing::Black));
}

TEST_F(GridViewTest, RebuildKeepsTheSurfaceAndRemakesItsTextureOnlyForANewSize) {
    auto view = h.AddGridView();
    view->BuildView(Board9x9());
    const auto surface = view->BoardSurface();
    const auto texture = view->BoardTexture();
    view->BuildView(Board9x9());
    EXPECT_EQ(view->BoardSurface(), surface);
    // The same texture object, not merely an equal one: a rebuild at the same size makes no new
    // picture.
    EXPECT_EQ(view->BoardTexture(), texture);

    GridModel tall;
    // Rows first: ten rows and seven columns make a texture 7 wide and 10 high.
    tall.Resize(10, 7);
    view->BuildView(tall);
    EXPECT_EQ(view->BoardSurface(), surface);
    EXPECT_EQ(view->BoardTexture()->Width(), 7);
    EXPECT_EQ(view->BoardTexture()->Height(), 10);
    // The sprite has to follow the new texture; its old rectangle of 9 x 9 would not fit a picture
    // 7 texels wide.
    EXPECT_EQ(surface->GetSprite()->Rect(), (Platform::PixelRect{0, 0, 7, 10}));
}

// The column is (x - origin x) / cell size, rounded to the nearest whole number with halves going
// to the even one; rows work alike. At x = -1.5 that is 2.5, giving 2, and at x = -0.5 it is 3.5,
// giving 4.
TEST_F(GridViewTest, TryWorldToGridRoundsHalvesToEvenAndReportsOffBoard) {
    GridModel model;
    model.Resize(5, 5);
    auto view = h.AddGridView();
    view->SetAutoFit(false);  // origin (-4, -5), cell size 1

    // Starts at a value no result could have, which shows that the output is overwritten even when
    // the call returns false.
    CellPos before{9, 9};
    EXPECT_FALSE(view->TryWorldToGrid({-4, -5, 0}, before)) << "no board yet";
    EXPECT_EQ(before, (CellPos{0, 0}));
    view->BuildView(model);

    struct Case {
        float x, y;
        CellPos cell;
        bool onBoard;
    };
    // Off the board the rounded cell is still written and only the return value tells: x = 1.6 is
    // column 5.6, reported as 6 with false. Callers must not use the cell without looking at the
    // result.
    const Case cases[] = {
        {-4.0f, -5.0f, {0, 0}, true},
        {-1.5f, -5.0f, {2, 0}, true},   // column 2.5 -> 2
        {-0.5f, -5.0f, {4, 0}, true},   // column 3.5 -> 4
        {-4.5f, -5.0f, {0, 0}, true},   // column -0.5 -> 0
        {-4.0f, -2.5f, {0, 2}, true},   // row 2.5 -> 2
        {-4.0f, -1.5f, {0, 4}, true},   // row 3.5 -> 4
        {-3.49f, -4.51f, {1, 0}, true},
        {-4.6f, -3.0f, {-1, 2}, false},  // just left of the board
        {0.5f, -3.0f, {4, 2}, true},     // column 4.5 -> 4, the last one
        {1.6f, -3.0f, {6, 2}, false},
        {-2.0f, 0.0f, {2, 5}, false},    // a row above the top
        {-2.0f, -5.6f, {2, -1}, false},
    };
    for (const Case& c : cases) {
        CellPos cell{99, 99};
        EXPECT_EQ(view->TryWorldToGrid({c.x, c.y, 0}, cell), c.onBoard) << c.x << ", " << c.y;
        EXPECT_EQ(cell, c.cell) << c.x << ", " << c.y;
    }
}

TEST_F(GridViewTest, BuildPlacesOneFittedTilePerOccupiedCellFromTheTemplate) {
    auto view = FixedView(Testing::MakeBoard(R"(
        r  .  bo
        g  b  hro
    )"));
    // An empty cell has no tile, so callers have to expect null here.
    EXPECT_EQ(view->GetTileView(1, 1), nullptr);
    // The picture's upper line is row 1, so its third code is the box at row 1, column 2.
    const auto box = view->TileAt(1, 2);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Shown(), CellType::Box);
    EXPECT_EQ(box->GetTransform().Position(), view->GridToWorld(1, 2));
    EXPECT_EQ(box->CellSize(), 1.0f);
    // No pool: a clone under the view.
    EXPECT_EQ(box->GetTransform().Parent().get(), &view->Object());
    EXPECT_EQ(view->TileAt(0, 2)->Shown(), CellType::HorizontalRocket);
    // Positions outside the board give null, unlike the model's GetCell, which throws.
    EXPECT_EQ(view->GetTileView(-1, 0), nullptr);
    EXPECT_EQ(view->GetTileView(0, 3), nullptr);
}

TEST_F(GridViewTest, WithAPoolTilesComeFromItAndARebuildReturnsThemAll) {
    // The pool is there before the build, which takes its tiles from it.
    auto pool = h.AddTilePool();
    auto view = FixedView(Testing::MakeBoard(R"(
        r  g  b
        y  .  bo
    )"));
    // Five of the six cells are occupied, and the empty one takes no tile from the pool.
    EXPECT_EQ(pool->CountAll(), 5);
    EXPECT_EQ(view->TileAt(0, 0)->GetTransform().Parent().get(), &pool->Object());
    view->BuildView(Testing::MakeBoard("r"));
    EXPECT_EQ(pool->CountAll(), 5) << "the rebuild reuses an idle tile";
    // All five tiles go back before the new board takes one, which leaves four idle and makes no
    // sixth.
    EXPECT_EQ(pool->CountInactive(), 4);
    EXPECT_EQ(view->TileAt(0, 0)->Shown(), CellType::Red);
}

TEST_F(GridViewTest, SwapExchangesReferencesAtOnceAndSlidesForAFifteenthOfASecondAndAHalf) {
    auto view = FixedView(Testing::MakeBoard("r g ."));
    const auto red = view->TileAt(0, 0);
    const auto green = view->TileAt(0, 1);
    Completions done;
    done.Watch(view->AnimateSwap({0, 0}, {1, 0}));
    // The references change inside the call while the drawing lags behind, so code that looks up a
    // cell during the slide already gets the tile that belongs there.
    EXPECT_EQ(view->TileAt(0, 0), green);
    EXPECT_EQ(view->TileAt(0, 1), red);
    EXPECT_EQ(red->GetTransform().Position(), view->GridToWorld(0, 0)) << "drawn where it was until the tick";
    // The slide lasts 0.15 s: after 8 ticks of 1/60 s it is still running, after 10 (0.167 s) it
    // is over.
    h.Step(8);  // 0.133 s
    EXPECT_EQ(done.count, 0);
    h.Step(2);
    EXPECT_EQ(done.count, 1);
    EXPECT_EQ(red->GetTransform().Position(), view->GridToWorld(0, 1));
    EXPECT_EQ(green->GetTransform().Position(), view->GridToWorld(0, 0));

    // With an empty cell the one tile moves.
    Completions one;
    // Red now stands at column 1 after the first swap, and column 2 is empty.
    one.Watch(view->AnimateSwap({1, 0}, {2, 0}));
    EXPECT_EQ(view->TileAt(0, 1), nullptr);
    EXPECT_EQ(view->TileAt(0, 2), red);
    h.StepUntilSettled();
    EXPECT_EQ(one.count, 1);
    EXPECT_EQ(red->GetTransform().Position(), view->GridToWorld(0, 2));

    // Two empty cells: an empty sequence, completing on the next tick.
    GridModel empty;
    empty.Resize(1, 2);
    view->BuildView(empty);
    Completions none;
    none.Watch(view->AnimateSwap({0, 0}, {1, 0}));
    // Not complete on return, so a callback attached after the call is still heard. Finishing at
    // once would leave the turn engine waiting for a completion it had missed.
    EXPECT_EQ(none.count, 0);
    h.Step();
    EXPECT_EQ(none.count, 1);
}

TEST_F(GridViewTest, RefusedSwapBumpsBothTilesAndCallsBackOnceWithReferencesUnchanged) {
    auto view = FixedView(Testing::MakeBoard("r g . ."));
    const auto red = view->TileAt(0, 0);
    const auto green = view->TileAt(0, 1);
    int calls = 0;
    // The callback is the caller's only signal that the bump is over, and it has to come exactly
    // once although two tiles move.
    view->AnimateInvalidSwap({0, 0}, {1, 0}, [&calls] { ++calls; });
    EXPECT_EQ(view->TileAt(0, 0), red);
    EXPECT_EQ(view->TileAt(0, 1), green);
    h.Step(8);  // 0.133 s: out and on the way back
    EXPECT_EQ(calls, 0);
    // Red is pushed to the right, toward green, and has not yet come back.
    EXPECT_GT(red->GetTransform().Position().x, view->GridToWorld(0, 0).x);
    h.Step(7);  // 0.25 s
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(red->GetTransform().Position(), view->GridToWorld(0, 0));
    EXPECT_EQ(green->GetTransform().Position(), view->GridToWorld(0, 1));
    // Lets anything still running finish, to catch a second callback from the other tile.
    h.StepUntilSettled();
    EXPECT_EQ(calls, 1);

    // A later animation of one tile kills its bump; the callback still comes, once.
    int interrupted = 0;
    view->AnimateInvalidSwap({0, 0}, {1, 0}, [&interrupted] { ++interrupted; });
    h.Step(3);
    // Takes green away three ticks into the bump. Counting only bumps that finished would lose the
    // callback, counting each tile's end could give two.
    view->AnimateSwap({1, 0}, {2, 0});
    h.StepUntilSettled();
    EXPECT_EQ(interrupted, 1);

    // Neither cell has a tile (green moved on to (2, 0)): called back at once, inside the call.
    ASSERT_EQ(view->TileAt(0, 1), nullptr);
    int empty = 0;
    view->AnimateInvalidSwap({3, 0}, {1, 0}, [&empty] { ++empty; });
    // With no tile there is no tween to wait for, so the callback runs before the call returns.
    // Callers must have their state ready beforehand.
    EXPECT_EQ(empty, 1);
}

// The duration is distance x 0.08 s, but at least 0.18 s. It depends on world units and not on
// rows, so the cell size matters.
TEST_F(GridViewTest, FallsLastEightHundredthsPerUnitAndAtLeastEighteenHundredths) {
    GridModel model;
    model.Resize(7, 2);
    model.SetCellSilent(1, 0, Cell::Make(CellType::Red, 0));
    model.SetCellSilent(6, 1, Cell::Make(CellType::Blue, 2));
    auto view = h.AddGridView();
    view->SetAutoFit(false);
    view->SetCellSize(0.5f);
    view->BuildView(model);
    const auto red = view->TileAt(1, 0);

    // Arguments are from row, from column, to row, to column.
    const auto shortFall = view->MoveTileView(1, 0, 0, 0);  // 0.5 units: 0.04 s is below the minimum
    EXPECT_NEAR(shortFall->Duration(), 0.18f, 1e-6f);
    EXPECT_EQ(view->TileAt(0, 0), red);
    EXPECT_EQ(view->TileAt(1, 0), nullptr);
    view->SetCellSize(1.0f);
    // Moving tiles in the view leaves the model untouched, so building from it again puts red back
    // in row 1.
    view->BuildView(model);
    // Row 6 to row 1 at cell size 1 is five units: 5 x 0.08 = 0.4 s, above the minimum.
    const auto fiveUnits = view->MoveTileView(6, 1, 1, 1);
    EXPECT_NEAR(fiveUnits->Duration(), 0.4f, 1e-6f);
    Completions done;
    done.Watch(fiveUnits);
    // 23 ticks are 0.383 s, just short of the end; two more make 0.417 s.
    h.Step(23);  // 0.383 s
    EXPECT_EQ(done.count, 0);
    EXPECT_GT(view->TileAt(1, 1)->GetTransform().Position().y, view->GridToWorld(1, 1).y);
    h.Step(2);
    EXPECT_EQ(done.count, 1);
    EXPECT_EQ(view->TileAt(1, 1)->GetTransform().Position(), view->GridToWorld(1, 1));
}

TEST_F(GridViewTest, MoveFromAnEmptyCellClearsTheTargetAndReturnsAnEmptySequence) {
    auto pool = h.AddTilePool();
    auto view = FixedView(Testing::MakeBoard(R"(
        .
        r
    )"));
    Completions done;
    // The source in row 1 is empty, so the emptiness is moved: the red tile below loses its cell.
    done.Watch(view->MoveTileView(1, 0, 0, 0));
    EXPECT_EQ(view->TileAt(0, 0), nullptr);
    // Already idle before any tick, as this tile is released without an animation.
    EXPECT_EQ(pool->CountInactive(), 1) << "the tile that lost its cell goes back to the pool";
    h.Step();
    EXPECT_EQ(done.count, 1);
}

TEST_F(GridViewTest, SpawnRegistersANewTileAtOnceAndDropsItFromAbove) {
    GridModel model;
    model.Resize(3, 1);
    auto view = h.AddGridView();
    view->SetAutoFit(false);
    view->BuildView(model);
    // Row 3 is one above the top row of a board of three.
    const Vec3 above = view->GridToWorld(3, 0);
    const auto drop = view->SpawnTileAt(0, 0, Cell::Make(CellType::Yellow, 3), above);
    const auto tile = view->TileAt(0, 0);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->Shown(), CellType::Yellow);
    // Placed at the start point inside the call, so it is never drawn in its cell before the drop
    // begins.
    EXPECT_EQ(tile->GetTransform().Position(), above);
    // Three units at 0.08 s each are 0.24 s, above the minimum of 0.18 s.
    EXPECT_NEAR(drop->Duration(), 3 * 0.08f, 1e-6f);
    // While it falls in from above it is cut at the board's top (the top row's upper edge and the
    // frame's padding), never drawn over the bars above the board.
    const auto renderer = tile->GetSpriteRenderer();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->ClipAbove().has_value());
    // With the origin at y = -5, row 2 is centred at -3; half a cell and 0.15 of padding put the
    // cut at -2.35.
    EXPECT_NEAR(*renderer->ClipAbove(), view->GridToWorld(2, 0).y + 0.5f * view->CellSize() + 0.15f, 1e-5f);
    h.StepUntilSettled();
    EXPECT_EQ(tile->GetTransform().Position(), view->GridToWorld(0, 0));
}

TEST_F(GridViewTest, MergeFliesAndShrinksThenReturnsTheTileToThePool) {
    auto pool = h.AddTilePool();
    auto view = FixedView(Testing::MakeBoard("r r r"));
    const auto tile = view->TileAt(0, 0);
    const Vec3 natural = tile->NaturalScale();
    const Vec3 destination = view->GridToWorld(0, 2);
    view->MergeCell(0, 0, destination);
    // The cell is free at once while the tile still flies, so a new tile can take its place during
    // the merge.
    EXPECT_EQ(view->TileAt(0, 0), nullptr);
    h.Step(5);  // 0.083 s of 0.18: quadratic-in has covered about a fifth of the way; back-in still swells
    const float along = (tile->GetTransform().Position().x - view->GridToWorld(0, 0).x) / (destination.x - view->GridToWorld(0, 0).x);
    // Five ticks are 0.0833 s, or 0.463 of the duration; squared, that is 0.214 of the way.
    EXPECT_NEAR(along, (5.0f / 60 / 0.18f) * (5.0f / 60 / 0.18f), 0.01f);
    // Back-in easing first moves away from its target, so a shrinking tile is briefly larger than
    // normal.
    EXPECT_GT(tile->GetTransform().LocalScale().x, natural.x);
    EXPECT_EQ(pool->CountInactive(), 0);
    // Eleven ticks in all, 0.183 s, just past the end at 0.18 s.
    h.Step(6);  // 0.183 s
    EXPECT_EQ(pool->CountInactive(), 1);
    EXPECT_FALSE(tile->Object().ActiveSelf());
    // Without the reset the next cell to get this tile would show it shrunk to nothing.
    EXPECT_EQ(tile->GetTransform().LocalScale(), natural) << "released tiles rest at their natural scale";

    view->MergeCell(0, 0, destination);  // no tile: nothing happens
    // No tween was started for the empty cell, so there is nothing to wait for.
    EXPECT_EQ(h.Tweens().ActiveCount(), 0u);
}

TEST_F(GridViewTest, ClearShrinksAwayWithBackInAndWithoutAPoolDestroysTheTile) {
    auto view = FixedView(Testing::MakeBoard("r g"));
    const auto tile = view->TileAt(0, 1);
    const Vec3 natural = tile->NaturalScale();
    view->ClearCell(0, 1);
    EXPECT_EQ(view->TileAt(0, 1), nullptr);
    h.Step(5);  // 0.083 s of 0.15: back-in first swells
    EXPECT_GT(tile->GetTransform().LocalScale().x, natural.x);
    // Nine ticks in all, exactly the 0.15 s the clearing lasts.
    h.Step(4);  // 0.15 s
    // The test still holds a pointer, so it asks whether the tile is alive; with no pool to return
    // to, the clone is destroyed.
    EXPECT_FALSE(tile->IsAlive());
    view->ClearCell(0, 1);  // no tile: nothing
    EXPECT_EQ(h.Tweens().ActiveCount(), 0u);
}

TEST_F(GridViewTest, AWarmPoolMakesNoSceneObjectsForAClearAndRefillCycle) {
    auto pool = h.AddTilePool();
    auto view = FixedView(Testing::MakeBoard(R"(
        r g b y r
        g b y r g
        b y r g b
    )"));
    const auto cycle = [&] {
        for (int col = 0; col < 5; ++col) {
            for (int row = 0; row < 3; ++row) view->ClearCell(row, col);
        }
        for (int col = 0; col < 5; ++col) {
            for (int row = 0; row < 3; ++row) {
                // Each tile starts three rows above its own cell, so the whole refill falls the
                // same distance.
                view->SpawnTileAt(row, col, Cell::Make(CellType::Green, 1), view->GridToWorld(row + 3, col));
            }
        }
        h.StepUntilSettled();
    };
    cycle();  // warms the pool: the cleared tiles are still shrinking while the new ones drop
    // Measured only after the first cycle, which is the one allowed to make new tiles.
    const std::size_t objects = h.Scene().ObjectCount();
    const int made = pool->CountAll();
    for (int i = 0; i < 3; ++i) cycle();
    EXPECT_EQ(h.Scene().ObjectCount(), objects);
    EXPECT_EQ(pool->CountAll(), made);
    // Fifteen cleared tiles are still shrinking when fifteen new ones are needed, so the pool
    // grows to 30. Each later cycle finds fifteen idle ones, enough for its refill.
    EXPECT_EQ(made, 30);
}

TEST_F(GridViewTest, DestroyingTheViewDropsTheCheckerboardPicture) {
    auto view = FixedView(Board9x9());
    // A weak pointer, since a shared one would itself keep the texture alive.
    const std::weak_ptr<Platform::Texture> texture = view->BoardTexture();
    // The surface is held on purpose: the view has to take the sprite off it, or this renderer
    // would keep the texture alive after the view is gone.
    const auto surface = view->BoardSurface();
    view->Object().Destroy();
    h.Step();
    EXPECT_TRUE(texture.expired());
    EXPECT_EQ(surface->GetSprite(), nullptr);
}

}  // namespace
}  // namespace Match3::Grid
