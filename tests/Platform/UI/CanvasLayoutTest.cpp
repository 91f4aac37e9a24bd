// Interface layout: anchored rectangles inside their parent and the canvas's screen-size scale.
#include <gtest/gtest.h>

#include "Platform/UI/Canvas.h"
#include "Platform/UI/RectLayout.h"

namespace Match3::Platform {
namespace {

// Checks the interface arithmetic in tables of worked examples, without an engine or a window. A
// screen size first becomes one scale factor, that factor sizes a rectangle placed by anchors
// inside its parent, and the result is finally flipped for drawing. Layout rectangles have their
// origin at the bottom left with y upwards, while screen rectangles count y from the top, so the
// flip has to come last.
TEST(CanvasLayout, TheScreenScaleBlendsWidthAndHeight) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    };
    const Vec2 reference{1080.0f, 1920.0f};
    // The blend multiplies the two ratios, each raised to its share. On a 1080 x 1080 screen they
    // are 1 and 0.5625, which gives 0.75 at an even match; a plain average would give 0.78125.
    const Case cases[] = {
        {{1080.0f, 1920.0f}, 0.5f, 1.0f},
        {{540.0f, 960.0f}, 0.5f, 0.5f},     // the default window
        {{2160.0f, 3840.0f}, 0.0f, 2.0f},
        {{1080.0f, 1080.0f}, 0.5f, 0.75f},  // sqrt(1 x 0.5625)
        {{1080.0f, 1080.0f}, 0.0f, 1.0f},   // width only
        {{1080.0f, 1080.0f}, 1.0f, 0.5625f},
        {{1080.0f, 1080.0f}, 7.0f, 0.5625f},  // clamped to height only
        {{0.0f, 1920.0f}, 0.5f, 1.0f},        // no screen yet
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ScreenMatchScale(c.screen, reference, c.match), c.scale, 1e-5f)
            << c.screen.x << " x " << c.screen.y << " match " << c.match;
    }
}

TEST(CanvasLayout, RectanglesFollowAnchorsPivotSizeAndOffset) {
    struct Case {
        const char* what;
        LayoutRect parent;
        // The rows list the lower anchor, the upper anchor, the pivot, the size and the offset, in
        // that order.
        RectPlacement placement;
        float scale;
        LayoutRect expected;
    };
    const LayoutRect screen{0.0f, 0.0f, 540.0f, 960.0f};
    // For the heading, 1000 x 340 at scale 0.5 is 500 x 170. The anchor lies at (270, 787.2), and
    // half the size back from it gives (20, 702.2). With spread anchors the size is added to the
    // stretched area, so -40 at scale 0.5 shrinks 540 to 520.
    const Case cases[] = {
        {"the title heading on the default window", screen, {{0.5f, 0.82f}, {0.5f, 0.82f}, {0.5f, 0.5f}, {1000.0f, 340.0f}, {}},
         0.5f, {20.0f, 702.2f, 500.0f, 170.0f}},
        {"the level line at full size", {0.0f, 0.0f, 1080.0f, 1920.0f},
         {{0.5f, 0.69f}, {0.5f, 0.69f}, {0.5f, 0.5f}, {1000.0f, 90.0f}, {}}, 1.0f, {40.0f, 1279.8f, 1000.0f, 90.0f}},
        {"pivot at the bottom-left corner", screen, {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {100.0f, 50.0f}, {}}, 1.0f,
         {0.0f, 0.0f, 100.0f, 50.0f}},
        {"top-right corner with an offset", screen,
         {{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {100.0f, 50.0f}, {-10.0f, -20.0f}}, 2.0f,
         {320.0f, 820.0f, 200.0f, 100.0f}},
        {"stretched over the parent", screen, {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {}}, 0.5f, screen},
        {"stretched with a margin", screen, {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-40.0f, -40.0f}, {}}, 0.5f,
         {10.0f, 10.0f, 520.0f, 940.0f}},
        {"inside an offset parent", {100.0f, 200.0f, 200.0f, 100.0f},
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {20.0f, 10.0f}, {}}, 1.0f, {190.0f, 245.0f, 20.0f, 10.0f}},
    };
    for (const Case& c : cases) {
        // The scale applies to size and offset only, because the parent is already in pixels: the
        // top-right row gets x = 540 - 10 * 2 - 100 * 2 = 320.
        const LayoutRect r = PlaceRect(c.parent, c.placement, c.scale);
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f) << c.what;
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f) << c.what;
        EXPECT_NEAR(r.width, c.expected.width, 1e-3f) << c.what;
        EXPECT_NEAR(r.height, c.expected.height, 1e-3f) << c.what;
    }
}

TEST(CanvasLayout, LayoutRectanglesTurnIntoTopDownScreenRectangles) {
    // The new y is the distance from the top of the screen to the rectangle's upper edge: 960 -
    // 702.2 - 170 = 87.8. The other three values pass through.
    const SDL_FRect r = Canvas::ToScreen({20.0f, 702.2f, 500.0f, 170.0f}, 960.0f);
    EXPECT_FLOAT_EQ(r.x, 20.0f);
    EXPECT_NEAR(r.y, 87.8f, 1e-3f);
    EXPECT_FLOAT_EQ(r.w, 500.0f);
    EXPECT_FLOAT_EQ(r.h, 170.0f);
}

}  // namespace
}  // namespace Match3::Platform
