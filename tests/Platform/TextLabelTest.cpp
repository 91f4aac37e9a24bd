// Text blocks keep their picture until something that shows changes; labels and world text land
// where their rectangle and alignment put them on the screen.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "Platform/Engine/Engine.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/DrawContext.h"
#include "Platform/Render/Graphics.h"
#include "Platform/Text/FontCache.h"
#include "Platform/Text/FontLocator.h"
#include "Platform/Text/TextLabel.h"
#include "Platform/Text/WorldText.h"

namespace Match3::Platform {
namespace {

// Bounding box of bright pixels on the screen, in SDL pixels (y down).
struct ScreenBox {
    // The extremes start reversed, so the first bright pixel sets all four edges through min and
    // max. A right edge still at -1 means no pixel was found.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};

ScreenBox BrightPixels(Graphics& graphics) {
    const int w = graphics.Width();
    const int h = graphics.Height();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w * h * 4));
    // RGBA32 stores red in the first byte of each pixel whatever the machine's byte order, and the
    // pitch of w * 4 matches the tightly packed vector.
    SDL_RenderReadPixels(graphics.Renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4);
    ScreenBox box;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Only the red byte is compared, which is enough for light text on black. The
            // threshold of 128 leaves out the faint antialiased rim.
            if (pixels[static_cast<std::size_t>((y * w + x) * 4)] < 128) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

class TextLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also skips the test body, so no test runs with an engine that was not
        // booted.
        if (!FindFontFile(FontCache::RegularFile)) GTEST_SKIP() << "DejaVu fonts are not installed";
        engine.RegisterScene("A", [](Scene&) {});
        engine.Boot("A");
    }

    // Clears the screen and draws one label into `rect` as a canvas would.
    ScreenBox DrawLabel(TextLabel& label, SDL_FRect rect, float scale = 1.0f) {
        Graphics& graphics = engine.GetGraphics();
        // Clearing first keeps the pixels of an earlier draw out of the returned box, so one test
        // can draw the same label several times.
        SDL_SetRenderDrawColor(graphics.Renderer(), 0, 0, 0, 255);
        SDL_RenderClear(graphics.Renderer());
        DrawContext context(graphics.Device(), graphics.Width(), graphics.Height(), std::nullopt);
        label.Draw(context, rect, scale);
        return BrightPixels(graphics);
    }

    // The framework builds a new fixture for each test, so each has its own engine and no scene
    // objects carry over.
    Engine engine{EngineOptions{.headless = true, .renderEveryFrame = false}};
};

TEST_F(TextLabelTest, ThePictureIsRemadeOnlyWhenWhatShowsChanges) {
    TextBlock block;
    block.SetText("HAMLE\n12");
    TextStyle style;
    style.fontSize = 36.0f;
    block.SetStyle(style);
    // The first call makes the picture and the second, with nothing changed, must return it again,
    // so the count stays at 1.
    ASSERT_TRUE(block.Rendered(1.0f).texture);
    block.Rendered(1.0f);
    EXPECT_EQ(block.RasterCount(), 1);

    block.SetColor({1.0f, 1.0f, 1.0f, 0.3f});
    block.Rendered(1.0f);
    // 36 px times 1.005 is 36.18, which rounds back to 36, so the existing picture still fits.
    block.Rendered(1.005f);  // still 36 px
    EXPECT_EQ(block.RasterCount(), 1) << "fading and a tiny scale change reuse the picture";

    // One digit changes while the length stays the same, so comparing lengths alone would not
    // notice it.
    block.SetText("HAMLE\n11");
    block.Rendered(1.0f);
    EXPECT_EQ(block.RasterCount(), 2);
    style.bold = true;
    block.SetStyle(style);
    block.Rendered(1.0f);
    EXPECT_EQ(block.RasterCount(), 3);
    // 36 px times 1.5 is 54 px, a real change of size that needs a new picture.
    block.Rendered(1.5f);
    EXPECT_EQ(block.RasterCount(), 4);
    // Unlike the fade above, this changes the colour channels themselves, so the picture is made
    // again.
    block.SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    block.Rendered(1.5f);
    EXPECT_EQ(block.RasterCount(), 5);
}

TEST_F(TextLabelTest, AlignmentPlacesTheTextInItsRectangle) {
    auto label = engine.ActiveScene().CreateObject("label")->AddComponent<TextLabel>();
    label->SetText("OYNA");
    const SDL_FRect rect{100.0f, 200.0f, 300.0f, 100.0f};
    struct Case {
        TextAlign align;
        TextVerticalAlign vertical;
        bool touchesLeft, touchesRight, touchesTop, touchesBottom;
    };
    const Case cases[] = {
        {TextAlign::Left, TextVerticalAlign::Top, true, false, true, false},
        {TextAlign::Right, TextVerticalAlign::Bottom, false, true, false, true},
        {TextAlign::Center, TextVerticalAlign::Middle, false, false, false, false},
    };
    for (const Case& c : cases) {
        TextStyle style;
        style.fontSize = 40.0f;
        style.align = c.align;
        style.verticalAlign = c.vertical;
        label->SetStyle(style);
        const ScreenBox box = DrawLabel(*label, rect);
        ASSERT_FALSE(box.Empty());
        // The rectangle spans x from 100 to 400 and y from 200 to 300 on the screen, and the text
        // must stay inside it for all three alignments.
        EXPECT_GE(box.left, 100);
        EXPECT_LE(box.right, 400);
        EXPECT_GE(box.top, 200);
        EXPECT_LE(box.bottom, 300);
        // Glyph side bearings and the line's ascent leave a few pixels free at the edges.
        EXPECT_EQ(box.left < 100 + 8, c.touchesLeft);
        // Comparing with the flag checks both directions: right-aligned text must end beyond 392,
        // and the other two cases must end at or before it.
        EXPECT_EQ(box.right > 400 - 8, c.touchesRight);
        EXPECT_EQ(box.top < 200 + 12, c.touchesTop);
        EXPECT_EQ(box.bottom > 300 - 14, c.touchesBottom);
        if (c.align == TextAlign::Center) {
            // The rectangle's middle is 100 + 300 / 2 = 250; whole-pixel placement and uneven
            // glyph edges need the small tolerance.
            EXPECT_NEAR((box.left + box.right) / 2, 250, 3);
        }
    }
}

TEST_F(TextLabelTest, LabelsWrapToTheirRectangleAndDrawNothingWhenDisabledOrTransparent) {
    auto label = engine.ActiveScene().CreateObject("label")->AddComponent<TextLabel>();
    label->SetText("Hedefleri temizle ve kazan");
    TextStyle style;
    style.fontSize = 30.0f;
    style.align = TextAlign::Left;
    label->SetStyle(style);
    const ScreenBox narrow = DrawLabel(*label, {20.0f, 20.0f, 200.0f, 300.0f});
    EXPECT_LE(narrow.right, 220);
    // The block is asked with the scale and wrap width of the rectangle just drawn, so its lines
    // are the ones on the screen.
    EXPECT_EQ(label->Block().Rendered(1.0f, 200.0f).lines.size(), 3u);
    label->SetWrapToRect(false);
    const ScreenBox wide = DrawLabel(*label, {20.0f, 20.0f, 200.0f, 300.0f});
    // The rectangle ends at 20 + 200 = 220, so passing 300 means the single line runs at least 80
    // px beyond it.
    EXPECT_GT(wide.right, 300) << "without wrapping the line overflows its rectangle";

    label->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    EXPECT_TRUE(DrawLabel(*label, {20.0f, 20.0f, 200.0f, 300.0f}).Empty());
    // Full alpha is restored before disabling, so the empty screen that follows can only come from
    // the disabled state.
    label->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    label->SetEnabled(false);
    EXPECT_TRUE(DrawLabel(*label, {20.0f, 20.0f, 200.0f, 300.0f}).Empty());
}

TEST_F(TextLabelTest, WorldTextIsDrawnAroundItsObjectThroughTheCamera) {
    auto camera = engine.ActiveScene().CreateObject("Main Camera")->AddComponent<Camera>();
    camera->SetOrthographicSize(5.0f);  // 960 px high: 96 px per unit
    auto object = engine.ActiveScene().CreateObject("floating");
    object->GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    auto text = object->AddComponent<WorldText>();
    text->SetText("+5");
    TextStyle style;
    style.fontSize = 0.5f;  // 48 px
    text->SetStyle(style);
    text->SetSize({3.0f, 1.0f});
    // This draws the scene through its camera, whereas DrawLabel calls a label's Draw directly.
    engine.RenderNow();
    const ScreenBox box = BrightPixels(engine.GetGraphics());
    ASSERT_FALSE(box.Empty());
    // World x = 0 falls on screen column 270, and the object stands one unit to the right, which
    // is 96 px.
    EXPECT_NEAR((box.left + box.right) / 2, 270 + 96, 4);
    // World y = 0 is half of 960 px. The tolerance is wider than for x because digits do not fill
    // the line's height evenly above and below its middle.
    EXPECT_NEAR((box.top + box.bottom) / 2, 480, 8);
    EXPECT_GT(box.bottom - box.top, 24) << "48 px digits";
    EXPECT_LT(box.bottom - box.top, 48);

    object->SetActive(false);
    // The screen keeps the last frame until it is drawn again, so hiding the object shows only
    // after another render.
    engine.RenderNow();
    EXPECT_TRUE(BrightPixels(engine.GetGraphics()).Empty());
}

}  // namespace
}  // namespace Match3::Platform
