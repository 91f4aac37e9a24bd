// Sprites on screen: texel placement, pivot and pixels per unit, sorting, tint, nine-slice, rotation and flips.
#include <SDL_image.h>
#include <optional>
#include <gtest/gtest.h>

#include "Platform/Render/RenderList.h"
#include "Support/RenderHarness.h"
#include "Support/TestSupport.h"

namespace Match3::Testing {
namespace {

using Platform::Color;
using Platform::FilterMode;
using Platform::Sprite;
using Platform::SpriteBorder;
using Platform::SpriteDrawMode;
using Platform::Texture;
using Platform::Vec2;
using Platform::Vec3;

// 100 x 100 screen, half-height 5: ten pixels per world unit, world (0, 0) at screen (50, 50).

TEST(RenderSprite, TexelsWrittenPixelByPixelLandWhereExpected) {
    RenderHarness h;
    auto texture = Texture::Create(2, 2);
    // Point filtering makes each texel a flat block, so a sample anywhere inside a block reads one
    // pure colour.
    texture->SetFilter(FilterMode::Point);
    texture->SetPixel(0, 0, {1, 0, 0, 1});  // bottom-left
    texture->SetPixel(1, 0, {0, 1, 0, 1});
    texture->SetPixel(0, 1, {0, 0, 1, 1});  // top-left
    texture->SetPixel(1, 1, {1, 1, 1, 1});
    texture->Apply();
    // One pixel per unit makes the 2 x 2 texture two units wide. With the pivot at the bottom-left
    // corner on world (0, 0), it covers screen 50..69 on both axes, and texel (1, 0) covers x
    // 60..69, y 50..59.
    h.AddSprite("Quad", texture, 1.0f, {0, 0, 0}, {0, 0});
    h.Render();
    EXPECT_TRUE(Near(h.At(55, 55), Red));
    EXPECT_TRUE(Near(h.At(65, 55), Green));
    EXPECT_TRUE(Near(h.At(55, 65), Blue));
    EXPECT_TRUE(Near(h.At(65, 65), White));
    // These two points lie just outside the quad, one to its left and one above its last row 69,
    // so they show the clear colour.
    EXPECT_TRUE(Near(h.At(45, 55), Black));
    EXPECT_TRUE(Near(h.At(55, 71), Black));

    // Writes show only once applied.
    texture->SetPixel(0, 0, {0, 1, 0, 1});
    // The texture has already been drawn once, so this frame must still show the old red texel
    // although SetPixel has changed the stored one.
    h.Render();
    EXPECT_TRUE(Near(h.At(55, 55), Red));
    texture->Apply();
    h.Render();
    EXPECT_TRUE(Near(h.At(55, 55), Green));
}

TEST(RenderSprite, ScreenshotHoldsTheDrawnPicture) {
    RenderHarness h(64, 32);
    // A blue background lets the check at (5, 5) tell a real cleared picture from an empty black
    // one.
    h.camera->SetClearColor({0, 0, 1, 1});
    h.AddSprite("Red", RenderHarness::Solid(1, 1, {1, 0, 0, 1}), 1.0f, {0, 0, 0}, {0, 0});  // 3.2 px per unit: x 32..35, y 16..19
    TempDir dir;
    const auto file = dir / "shot.png";
    // The screenshot holds the frame drawn last, so a frame has to be drawn before it is saved.
    h.engine->RenderNow();
    ASSERT_TRUE(h.engine->GetGraphics().SaveScreenshot(file));

    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The PNG may load in another pixel layout. RGBA32 fixes the byte order in memory as red,
    // green, blue, alpha, which the pixel lambda relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // The converted surface is a separate copy. The loaded one is freed before the next assert,
    // which may leave the test early.
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 64);
    EXPECT_EQ(rgba->h, 32);
    // SDL surfaces store the top row first, so y counts from the top here, unlike the harness
    // coordinates. Rows are stepped by pitch because a row may be longer than width * 4 bytes.
    const auto pixel = [&](int x, int yFromTop) {
        const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + yFromTop * rgba->pitch + x * 4;
        return Rgba{p[0], p[1], p[2], p[3]};
    };
    // Row 17 from the bottom is row 32 - 1 - 17 = 14 from the top. A picture saved upside down
    // would show row 14 from the bottom here, which is below the red square, and so blue.
    EXPECT_TRUE(Near(pixel(33, 32 - 1 - 17), Red));  // screen y 17 from the bottom
    EXPECT_TRUE(Near(pixel(5, 5), Blue));
    SDL_FreeSurface(rgba);
}

TEST(RenderSprite, ScreenshotToAnUnwritablePathFailsWithAnError) {
    RenderHarness h(8, 8);
    LogCapture log;
    h.engine->RenderNow();
    EXPECT_FALSE(h.engine->GetGraphics().SaveScreenshot("/nonexistent-folder/shot.png"));
    // The failure has to be reported twice over: by the false result for the caller, and by
    // exactly one error line in the log.
    EXPECT_EQ(log.Lines(Platform::LogLevel::Error).size(), 1u);
}

// One quad placement and the rectangle it should cover. The cases are brace-initialised by
// position, so a field that is moved or inserted changes the meaning of every case below.
struct PlacementCase {
    const char* name;
    // GoogleTest finds this by argument-dependent lookup and prints the case name in failures
    // instead of the raw bytes of the struct.
    friend void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }
    Vec2 pivot;
    float pixelsPerUnit;
    Vec3 position;
    // Expected covered screen rectangle [left, right) x [bottom, top).
    int left, right, bottom, top;
};

class RenderSpritePlacement : public ::testing::TestWithParam<PlacementCase> {};

// Draws a white 4 x 4 texture and probes around the expected edges. The quad's side in world units
// is 4 / pixelsPerUnit, and the pivot is the point of the quad that lands on the position.
TEST_P(RenderSpritePlacement, PivotAndPixelsPerUnitPlaceTheQuad) {
    const auto& c = GetParam();
    RenderHarness h;
    h.AddSprite("Quad", RenderHarness::Solid(4, 4, {1, 1, 1, 1}), c.pixelsPerUnit, c.position, c.pivot);
    h.Render();
    // Two points just inside opposite corners must be covered. For CentredTwoUnits they are (41,
    // 41) and (58, 58) in the rectangle 40..59.
    EXPECT_TRUE(Near(h.At(c.left + 1, c.bottom + 1), White));
    EXPECT_TRUE(Near(h.At(c.right - 2, c.top - 2), White));
    // One point just outside each of the four edges must stay clear: for CentredTwoUnits x 38 and
    // 61, then y 38 and 61. Together with the inner points this pins every edge to within about a
    // pixel without depending on exact edge rounding.
    EXPECT_TRUE(Near(h.At(c.left - 2, c.bottom + 1), Black));
    EXPECT_TRUE(Near(h.At(c.right + 1, c.top - 2), Black));
    EXPECT_TRUE(Near(h.At(c.left + 1, c.bottom - 2), Black));
    EXPECT_TRUE(Near(h.At(c.right - 2, c.top + 1), Black));
}

// In FourUnits the side is 4 / 1 = 4 units, or 40 pixels. The pivot is the middle of the bottom
// edge and lands on world (-1, -3), screen (40, 20), so the quad spans x 20..60 and y 20..60. The
// lambda turns each name into a test name suffix, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderSpritePlacement,
    ::testing::Values(PlacementCase{"CentredTwoUnits", {0.5f, 0.5f}, 2.0f, {0, 0, 0}, 40, 60, 40, 60},
                      PlacementCase{"BottomLeftPivot", {0.0f, 0.0f}, 2.0f, {1, -1, 0}, 60, 80, 40, 60},
                      PlacementCase{"TopRightPivot", {1.0f, 1.0f}, 4.0f, {0, 0, 0}, 40, 50, 40, 50},
                      PlacementCase{"FourUnits", {0.5f, 0.0f}, 1.0f, {-1, -3, 0}, 20, 60, 20, 60}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(RenderSprite, HigherSortingOrderIsOnTop) {
    RenderHarness h;
    // One texel at 0.5 pixels per unit is 2 units, or 20 pixels, wide. Red covers x 40..59 and
    // blue x 45..64, so x 52 lies under both and x 62 under blue alone.
    auto red = h.AddSprite("Red", RenderHarness::Solid(1, 1, {1, 0, 0, 1}), 0.5f, {0, 0, 0});
    auto blue = h.AddSprite("Blue", RenderHarness::Solid(1, 1, {0, 0, 1, 1}), 0.5f, {0.5f, 0, 0});
    // Blue was added later and would win a tie, so red on top here can come only from its higher
    // order.
    red->SetSortingOrder(1);
    h.Render();
    EXPECT_TRUE(Near(h.At(52, 50), Red));
    EXPECT_TRUE(Near(h.At(62, 50), Blue));  // only blue covers here

    // Below blue's untouched default order, red now has to go underneath.
    red->SetSortingOrder(-1);
    h.Render();
    EXPECT_TRUE(Near(h.At(52, 50), Blue));

    // Equal orders: the later registration is drawn later; re-enabling registers anew.
    red->SetSortingOrder(0);
    blue->SetSortingOrder(0);
    h.Render();
    EXPECT_TRUE(Near(h.At(52, 50), Blue));
    // Disabling blue must uncover red in the overlap and leave the clear colour where blue alone
    // was drawn.
    blue->SetEnabled(false);
    h.Render();
    EXPECT_TRUE(Near(h.At(52, 50), Red));
    EXPECT_TRUE(Near(h.At(62, 50), Black));
    // Blue registers again first and red after it, so red is now the latest registration and ends
    // up on top, the reverse of the order in which they were created.
    blue->SetEnabled(true);
    red->SetEnabled(false);
    red->SetEnabled(true);
    h.Render();
    EXPECT_TRUE(Near(h.At(52, 50), Red));
}

TEST(RenderSprite, EqualOrdersDrawFartherFirst) {
    RenderHarness h;
    auto near = h.AddSprite("Near", RenderHarness::Solid(1, 1, {1, 0, 0, 1}), 0.5f, {0, 0, 0});
    // Far is registered last and would cover Near if registration decided. Its greater z puts it
    // farther from the camera, so at equal sorting orders depth counts before registration.
    auto far = h.AddSprite("Far", RenderHarness::Solid(1, 1, {0, 0, 1, 1}), 0.5f, {0, 0, 10});
    h.Render();
    EXPECT_TRUE(Near(h.At(50, 50), Red));
}

TEST(RenderSprite, InactiveAndDestroyedRenderersLeaveTheList) {
    RenderHarness h;
    auto red = h.AddSprite("Red", RenderHarness::Solid(1, 1, {1, 0, 0, 1}), 0.5f, {0, 0, 0});
    // The list is held by reference, so the counts below follow one and the same list as the
    // sprite comes and goes.
    auto& list = *h.engine->GetGraphics().WorldRenderers();
    EXPECT_EQ(list.Count(), 1u);
    // Activation changes the list at once; no step is needed between the call and the count.
    red->Object().SetActive(false);
    EXPECT_EQ(list.Count(), 0u);
    red->Object().SetActive(true);
    EXPECT_EQ(list.Count(), 1u);
    red->Object().Destroy();
    // Destruction is deferred, unlike deactivation, so a frame has to pass before the renderer is
    // gone from the list.
    h.engine->Step(Platform::FixedStep);
    EXPECT_EQ(list.Count(), 0u);
    h.Render();
    EXPECT_TRUE(Near(h.At(50, 50), Black));
}

// A texel, the tint laid over it and the 8-bit colour expected on screen once the result is
// blended over opaque black.
struct TintCase {
    const char* name;
    friend void PrintTo(const TintCase& c, std::ostream* out) { *out << c.name; }
    Color texel;
    Color tint;
    Rgba expected;
};

class RenderSpriteTint : public ::testing::TestWithParam<TintCase> {};

// Each channel of the texel is multiplied by the same channel of the tint, and the resulting alpha
// then blends the sprite over the background. ColouredTexel gives red 0.5 * 1 and green 1 * 0.5,
// both about 128, and blue 1 * 1, which is 255.
TEST_P(RenderSpriteTint, ColourMultipliesTheTexels) {
    const auto& c = GetParam();
    RenderHarness h;
    // The background is set here because the expected colours of the transparent cases depend on
    // it.
    h.camera->SetClearColor({0, 0, 0, 1});
    auto sprite = h.AddSprite("Tinted", RenderHarness::Solid(1, 1, c.texel), 0.5f, {0, 0, 0});
    sprite->SetColor(c.tint);
    EXPECT_EQ(sprite->GetColor(), c.tint);
    h.Render();
    // The tolerance of 3 absorbs rounding: 0.5 * 255 is 127.5 and may come out as 127 or 128.
    EXPECT_TRUE(Near(h.At(50, 50), c.expected, 3));
}

// HalfAlphaOverBlack is 1 * 0.5 + 0 * 0.5 = 0.5, so about 128, while the screen itself stays
// opaque at 255. With tint alpha 0 nothing of the sprite remains and the black background shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderSpriteTint,
    ::testing::Values(TintCase{"WhiteTexel", {1, 1, 1, 1}, {1, 0.5f, 0.25f, 1}, {255, 128, 64, 255}},
                      TintCase{"ColouredTexel", {0.5f, 1, 1, 1}, {1, 0.5f, 1, 1}, {128, 128, 255, 255}},
                      TintCase{"HalfAlphaOverBlack", {1, 1, 1, 1}, {1, 1, 1, 0.5f}, {128, 128, 128, 255}},
                      TintCase{"Invisible", {1, 1, 1, 1}, {1, 1, 1, 0}, {0, 0, 0, 255}}),
    [](const auto& p) { return std::string(p.param.name); });

// An 8 x 8 texture with a 2-pixel border: red corners, green edges, blue centre.
Platform::TextureRef NineSliceTexture() {
    auto texture = Texture::Create(8, 8);
    texture->SetFilter(FilterMode::Point);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Columns 0, 1, 6 and 7 are border; columns 2 to 5 are the middle. Rows divide in the
            // same way.
            const bool edgeX = x < 2 || x >= 6;
            const bool edgeY = y < 2 || y >= 6;
            // The test for both edges has to come first, since a corner texel also satisfies the
            // looser test for either edge and would turn green.
            texture->SetPixel(x, y, edgeX && edgeY ? Color{1, 0, 0, 1} : (edgeX || edgeY) ? Color{0, 1, 0, 1} : Color{0, 0, 1, 1});
        }
    }
    // Apply is not called: the tests draw this texture for the first time after the writes, and
    // its texels must show all the same.
    return texture;
}

// Checks the pixels on both sides of the slice borders. Plain stretching to 60 x 40 pixels would
// make a corner 15 x 10 pixels, and (26, 32) would then be red instead of green.
TEST(RenderSprite, NineSliceKeepsCornersUnscaled) {
    RenderHarness h;
    // 4 pixels per unit: the 2-pixel border is 0.5 units, 5 screen pixels, whatever the size.
    auto sliced = h.AddSprite("Panel", NineSliceTexture(), 4.0f, {0, 0, 0}, {0.5f, 0.5f}, {2, 2, 2, 2});
    sliced->SetDrawMode(SpriteDrawMode::Sliced);
    sliced->SetSize({6, 4});  // screen x 20..80, y 30..70
    h.Render();
    EXPECT_TRUE(Near(h.At(22, 32), Red));
    // The bottom-left corner covers x 20..24 and y 30..34, so this is its last pixel.
    EXPECT_TRUE(Near(h.At(24, 34), Red));
    EXPECT_TRUE(Near(h.At(26, 32), Green));  // bottom edge starts 5 px in
    EXPECT_TRUE(Near(h.At(22, 36), Green));  // left edge
    // The top-right corner covers x 75..79 and y 65..69; x 74 in the next line is the first column
    // to its left.
    EXPECT_TRUE(Near(h.At(77, 67), Red));    // top-right corner
    EXPECT_TRUE(Near(h.At(74, 67), Green));
    EXPECT_TRUE(Near(h.At(50, 50), Blue));
    // The centre piece starts at (25, 35), so this point is one pixel inside it.
    EXPECT_TRUE(Near(h.At(26, 36), Blue));
    EXPECT_TRUE(Near(h.At(18, 50), Black));
    EXPECT_TRUE(Near(h.At(50, 72), Black));

    // Simple mode stretches nothing beyond the sprite's own 2 x 2 units and ignores the size.
    sliced->SetDrawMode(SpriteDrawMode::Simple);
    h.Render();
    // The sprite's own size is 8 / 4 = 2 units, screen 40..59, so x 30 is now outside. Each texel
    // is 2.5 pixels wide and a corner covers 40..44, which makes (42, 42) red.
    EXPECT_TRUE(Near(h.At(30, 50), Black));
    EXPECT_TRUE(Near(h.At(42, 42), Red));
}

// A nine-slice at fractional places and sizes: no screen column or row inside it is left undrawn
// between two of its pieces.
TEST(RenderSprite, NineSlicePiecesMeetWithoutSeams) {
    for (int step = 0; step < 20; ++step) {
        // Each step gets a harness of its own, so no sprite from an earlier shift can cover a gap.
        RenderHarness h;
        // The shift runs from 0 to 0.703 units, about 7 pixels, so the slice borders fall at many
        // different fractions of a pixel.
        const float shift = 0.037f * static_cast<float>(step);
        auto sliced = h.AddSprite("Frame", NineSliceTexture(), 4.0f, {shift, -shift, 0}, {0.5f, 0.5f}, {2, 2, 2, 2});
        sliced->SetDrawMode(SpriteDrawMode::Sliced);
        sliced->SetSize({5.13f + shift, 3.71f + shift});
        h.Render();
        // Two opposite points inside the sprite. At shift 0 its half-size is 2.565 x 1.855 units,
        // so the lines through them run about 1.6 pixels inside the outer edges; the size grows
        // with the shift, so they stay inside.
        const Vec3 low = h.camera->WorldToScreen({shift - 2.4f, -shift - 1.7f, 0.0f});
        const Vec3 high = h.camera->WorldToScreen({shift + 2.4f, -shift + 1.7f, 0.0f});
        int gaps = 0;
        for (int x = static_cast<int>(low.x); x <= static_cast<int>(high.x); ++x) {
            // Every texel of the texture has one channel at full strength, so a pixel near black
            // can only be background showing between two pieces. The wide tolerance of 40 also
            // counts a gap that is not quite black.
            gaps += Near(h.At(x, static_cast<int>(low.y)), Black, 40) ? 1 : 0;  // along the bottom edge
        }
        for (int y = static_cast<int>(low.y); y <= static_cast<int>(high.y); ++y) {
            gaps += Near(h.At(static_cast<int>(low.x), y), Black, 40) ? 1 : 0;  // along the left edge
        }
        EXPECT_EQ(gaps, 0) << "shift " << shift;
    }
}

TEST(RenderSprite, NineSliceSmallerThanItsBordersShrinksThemAlike) {
    RenderHarness h;
    auto sliced = h.AddSprite("Tiny", NineSliceTexture(), 4.0f, {0, 0, 0}, {0.5f, 0.5f}, {2, 2, 2, 2});
    sliced->SetDrawMode(SpriteDrawMode::Sliced);
    sliced->SetSize({0.6f, 0.6f});  // 6 screen pixels: two 3-pixel corners, no middle
    h.Render();
    EXPECT_TRUE(Near(h.At(48, 48), Red));
    EXPECT_TRUE(Near(h.At(51, 51), Red));
    EXPECT_TRUE(Near(h.At(46, 50), Black));
}

// A 2 x 1 texture: red left, blue right; each texel one world unit (10 px), pivot at the centre.
struct OrientationCase {
    const char* name;
    friend void PrintTo(const OrientationCase& c, std::ostream* out) { *out << c.name; }
    // In degrees, counterclockwise when positive: 90 takes the red texel from (-0.5, 0) to (0,
    // -0.5).
    float rotation;
    bool flipX;
    Vec3 scale;
    // World points that must show red and blue, after flip, scale and rotation together.
    Vec3 redAt;
    Vec3 blueAt;
};

class RenderSpriteOrientation : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(RenderSpriteOrientation, RotationFlipAndNegativeScaleTurnThePicture) {
    const auto& c = GetParam();
    RenderHarness h;
    auto texture = Texture::Create(2, 1);
    texture->SetFilter(FilterMode::Point);
    texture->SetPixel(0, 0, {1, 0, 0, 1});
    texture->SetPixel(1, 0, {0, 0, 1, 1});
    auto sprite = h.AddSprite("Arrow", texture, 1.0f, {0, 0, 0});
    // The flip mirrors the picture in the sprite's own space, before the transform turns it.
    sprite->SetFlipX(c.flipX);
    sprite->GetTransform().SetLocalRotation(c.rotation);
    // A negative x scale reverses the winding of the quad's corners; the sprite must still be
    // drawn, only mirrored.
    sprite->GetTransform().SetLocalScale(c.scale);
    h.Render();
    EXPECT_TRUE(Near(h.AtWorld(c.redAt), Red));
    EXPECT_TRUE(Near(h.AtWorld(c.blueAt), Blue));
}

// FlipThenTurn tells the two orders apart. The flip takes red to (0.5, 0) and the quarter turn
// then to (0, 0.5); turning first and flipping across world x afterwards would leave red at (0,
// -0.5). DoubleScale probes at 1.5 units, beyond the unscaled picture, which ends at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderSpriteOrientation,
    ::testing::Values(OrientationCase{"Plain", 0, false, {1, 1, 1}, {-0.5f, 0, 0}, {0.5f, 0, 0}},
                      OrientationCase{"QuarterTurnCounterClockwise", 90, false, {1, 1, 1}, {0, -0.5f, 0}, {0, 0.5f, 0}},
                      OrientationCase{"FlipX", 0, true, {1, 1, 1}, {0.5f, 0, 0}, {-0.5f, 0, 0}},
                      OrientationCase{"NegativeScale", 0, false, {-1, 1, 1}, {0.5f, 0, 0}, {-0.5f, 0, 0}},
                      OrientationCase{"DoubleScale", 0, false, {2, 1, 1}, {-1.5f, 0, 0}, {1.5f, 0, 0}},
                      OrientationCase{"FlipThenTurn", 90, true, {1, 1, 1}, {0, 0.5f, 0}, {0, -0.5f, 0}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(RenderSprite, ChildSpriteFollowsItsParent) {
    RenderHarness h;
    auto parent = h.Scene().CreateObject("Board");
    parent->GetTransform().SetPosition({2, 1, 0});
    parent->GetTransform().SetLocalScale({2, 2, 1});
    auto sprite = h.AddSprite("Tile", RenderHarness::Solid(1, 1, {0, 1, 0, 1}), 1.0f, {0, 0, 0});
    sprite->GetTransform().SetParent(parent);
    // The local offset is scaled by the parent: x = 2 + 2 * 1 = 4. It is set after SetParent so
    // that it counts in the parent's space.
    sprite->GetTransform().SetLocalPosition({1, 0, 0});  // world (4, 1), 2 x 2 units
    h.Render();
    // The tile spans x 3..5 and y 0..2, and these points sit just inside two opposite corners. If
    // the parent's scale were left out of the size, the second would miss the tile; if left out of
    // the offset, the tile would start at x 2 and cover the black point at 2.8.
    EXPECT_TRUE(Near(h.AtWorld({3.1f, 0.1f, 0}), Green));
    EXPECT_TRUE(Near(h.AtWorld({4.9f, 1.9f, 0}), Green));
    EXPECT_TRUE(Near(h.AtWorld({2.8f, 1, 0}), Black));
}

TEST(RenderSprite, NoCameraDrawsOnlyTheClearAndLogsNothing) {
    RenderHarness h;
    h.AddSprite("Orphan", RenderHarness::Solid(1, 1, {1, 0, 0, 1}), 0.5f, {0, 0, 0});
    h.camera->Object().Destroy();
    // The camera is really gone only after this step, since destruction waits for the end of a
    // frame.
    h.engine->Step(Platform::FixedStep);
    // Capturing starts after the camera is gone, so the empty log speaks for the two frames below
    // alone.
    LogCapture log;
    h.Render();
    h.Render();
    EXPECT_TRUE(Near(h.At(50, 50), Black));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(RenderSprite, BadSpriteArgumentsAreRefused) {
    auto texture = Texture::Create(4, 4);
    EXPECT_THROW(Sprite(nullptr, {0, 0, 1, 1}, {0.5f, 0.5f}, 100), std::invalid_argument);
    // Each call spoils one argument. The rectangle is x, y, width, height, so here 2 + 3 = 5 runs
    // past the texture's width of 4; the calls after it try a zero width, zero pixels per unit and
    // a negative border.
    EXPECT_THROW(Sprite(texture, {2, 0, 3, 4}, {0.5f, 0.5f}, 100), std::invalid_argument);
    EXPECT_THROW(Sprite(texture, {0, 0, 0, 4}, {0.5f, 0.5f}, 100), std::invalid_argument);
    EXPECT_THROW(Sprite(texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 0), std::invalid_argument);
    EXPECT_THROW(Sprite(texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 100, {-1, 0, 0, 0}), std::invalid_argument);
    // The size in units is the rectangle's width and height over pixels per unit: 2 / 2 = 1 and 3
    // / 2 = 1.5.
    const Sprite ok(texture, {1, 1, 2, 3}, {0.5f, 0.5f}, 2);
    EXPECT_EQ(ok.Size(), (Vec2{1.0f, 1.5f}));
    Platform::SpriteRenderer renderer;
    EXPECT_THROW(renderer.SetSize({-1, 1}), std::invalid_argument);
}

// A two-unit sprite at the centre, red above blue, cut at world heights: only what lies below the cut
// is drawn, the kept rows of the picture in their places.
TEST(RenderSprite, ClipAboveLeavesOutWhatLiesAboveTheCut) {
    const Rgba red{255, 0, 0, 255};
    const Rgba blue{0, 0, 255, 255};
    const Rgba black{0, 0, 0, 255};
    struct Case {
        const char* name;
        // A world height, or no value for no cut at all.
        std::optional<float> cut;
        Rgba high;   // y 57: the red half's upper part
        Rgba low;    // y 52: the red half's lower part
        Rgba under;  // y 45: the blue half
    };
    // ThroughTheRedHalf cuts at world 0.5, which is screen y 55: the point at y 57 goes black
    // while y 52 stays red. AtTheMiddle would also catch a picture squeezed into the kept ten
    // rows, because its colour seam would move to y 45 and turn that point red.
    const Case cases[] = {
        {"NoCut", std::nullopt, red, red, blue},
        {"AboveTheSprite", 2.0f, red, red, blue},
        {"ThroughTheRedHalf", 0.5f, black, red, blue},
        {"AtTheMiddle", 0.0f, black, black, blue},
        {"BelowTheSprite", -1.5f, black, black, black},
    };
    for (const Case& c : cases) {
        RenderHarness h;
        auto texture = Texture::Create(2, 4);
        for (int y = 0; y < 4; ++y) {
            // Row 0 is the bottom one, so rows 2 and 3 form the red upper half.
            for (int x = 0; x < 2; ++x) texture->SetPixel(x, y, y >= 2 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1});
        }
        texture->Apply();
        auto sprite = h.AddSprite("Tile", texture, 2.0f, {0, 0, 0});
        // Two texels at 2 pixels per unit are 1 unit wide, doubled here to 2. The height stays 4 /
        // 2 = 2 units, screen y 40..59, so the cut heights need no conversion.
        sprite->GetTransform().SetLocalScale({2.0f, 1.0f, 1.0f});
        sprite->SetClipAbove(c.cut);
        h.Render();
        EXPECT_TRUE(Near(h.At(50, 57), c.high)) << c.name;
        EXPECT_TRUE(Near(h.At(50, 52), c.low)) << c.name;
        EXPECT_TRUE(Near(h.At(50, 45), c.under)) << c.name;
    }
}

}  // namespace
}  // namespace Match3::Testing
