// Text to texture with the packaged-or-system DejaVu fonts: colours, outline, glyph coverage,
// wrapping, alignment, scale, and a missing font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "Platform/Text/FontCache.h"
#include "Platform/Text/FontLocator.h"
#include "Platform/Storage/ResourceStore.h"
#include "Platform/Text/TextRasterizer.h"
#include "Support/TestSupport.h"

namespace Match3::Platform {
namespace {

// Rasterizes short texts and judges the result by its pixels rather than against stored images.
// Find scans a texture with a colour test and returns the number of matches and their bounding
// box, which the tests compare with sizes worked out from the style. Texture rows count upward
// from the bottom, the reverse of screen rows. Tests that need real fonts skip when they are not
// installed, while the missing-font tests give the cache a lookup function of their own. The last
// test replaces the process-wide resource store for a moment and restores it.
struct Box {
    int left = 1 << 30, bottom = 1 << 30, right = -1, top = -1;
    bool Empty() const { return right < 0; }
};

// All four channels must agree, alpha included. The default tolerance of 0.02 is about five steps
// of an 8-bit channel.
bool Near(Color a, Color b, float tolerance = 0.02f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance &&
           std::fabs(a.a - b.a) <= tolerance;
}

// Pixels of the texture for which `match` holds: their count and bounding box (texture coordinates).
std::pair<int, Box> Find(const Texture& texture, const std::function<bool(Color)>& match) {
    int count = 0;
    Box box;
    for (int y = 0; y < texture.Height(); ++y) {
        for (int x = 0; x < texture.Width(); ++x) {
            if (!match(texture.GetPixel(x, y))) continue;
            ++count;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            // Row 0 is the lowest row, so the smallest y is the bottom edge and the largest the
            // top.
            box.bottom = std::min(box.bottom, y);
            box.top = std::max(box.top, y);
        }
    }
    return {count, box};
}

std::pair<int, Box> Opaque(const Texture& texture) {
    // Half alpha counts the body of a glyph and leaves out the faint part of its antialiased edge.
    return Find(texture, [](Color c) { return c.a > 0.5f; });
}

// Both faces are required because several tests draw in bold, and a fallback to the regular face
// would change what they measure.
bool FontsInstalled() { return FindFontFile(FontCache::RegularFile) && FindFontFile(FontCache::BoldFile); }

class TextRasterizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FontsInstalled()) GTEST_SKIP() << "DejaVu fonts are not installed";
    }
};

TEST_F(TextRasterizerTest, FillIsDrawnInItsColourWithTheOutlineAroundIt) {
    const Color red{1.0f, 0.0f, 0.0f, 1.0f};
    const Color blue{0.0f, 0.0f, 1.0f, 1.0f};
    TextStyle style;
    style.fontSize = 48.0f;
    style.bold = true;
    style.color = red;
    style.outlineColor = blue;
    style.outlineWidth = 0.5f;  // a quarter of 48 px times 0.5: 6 px
    const RenderedText text = RasterizeText("H", style);
    ASSERT_TRUE(text.texture);
    // The texture is padded by the outline's width, 48 / 4 * 0.5 = 6 px, so the outline is not cut
    // off at its border.
    EXPECT_EQ(text.padding, 6);

    // Pixels where red blends into blue match neither colour, which is why the distances below may
    // be off by one.
    const auto [fillCount, fill] = Find(*text.texture, [&](Color c) { return Near(c, red); });
    const auto [outlineCount, outline] = Find(*text.texture, [&](Color c) { return Near(c, blue); });
    // These must stop the test on failure: an empty box still holds its starting extremes, and
    // differences between them would mean nothing.
    ASSERT_GT(fillCount, 100);
    ASSERT_GT(outlineCount, 100);
    // The outline surrounds the fill by its width on every side.
    EXPECT_NEAR(fill.left - outline.left, 6, 1);
    EXPECT_NEAR(outline.right - fill.right, 6, 1);
    EXPECT_NEAR(fill.bottom - outline.bottom, 6, 1);
    EXPECT_NEAR(outline.top - fill.top, 6, 1);
    // Beside the left stem of the H, at half height, lies outline and then nothing.
    const int mid = (fill.bottom + fill.top) / 2;
    // Three pixels left of the fill is the middle of the 6 px outline, and one pixel right of its
    // edge is inside the stem, so both samples avoid blended borders.
    EXPECT_TRUE(Near(text.texture->GetPixel(fill.left - 3, mid), blue));
    EXPECT_TRUE(Near(text.texture->GetPixel(fill.left + 1, mid), red));
    EXPECT_LT(text.texture->GetPixel(outline.left - 3, mid).a, 0.05f);
}

TEST_F(TextRasterizerTest, WithoutOutlineEveryVisiblePixelHasTheFillColour) {
    TextStyle style;
    style.fontSize = 30.0f;
    style.color = {0.2f, 0.8f, 0.4f, 1.0f};
    const RenderedText text = RasterizeText("Kaydin silinmedi.", style);
    ASSERT_TRUE(text.texture);
    EXPECT_EQ(text.padding, 0);
    // The threshold is zero here, unlike in Opaque, so that even the faintest edge pixels are
    // checked for colour.
    const auto [visible, box] = Find(*text.texture, [](Color c) { return c.a > 0.0f; });
    const auto [tinted, tintedBox] = Find(*text.texture, [&](Color c) {
        // Alpha is replaced by 1 before comparing, so a half-transparent edge pixel passes if its
        // red, green and blue are right.
        return c.a > 0.0f && Near({c.r, c.g, c.b, 1.0f}, {0.2f, 0.8f, 0.4f, 1.0f});
    });
    EXPECT_GT(visible, 200);
    EXPECT_EQ(tinted, visible) << "edges fade in alpha, never in colour";
    EXPECT_FALSE(box.Empty());
}

TEST_F(TextRasterizerTest, TheMiddleDotAndTheCheckMarkHaveRealGlyphs) {
    FontCache& fonts = FontCache::Shared();
    for (FontFace face : {FontFace::Regular, FontFace::Bold}) {
        EXPECT_TRUE(fonts.HasGlyph(face, U'\u00B7'));
        EXPECT_TRUE(fonts.HasGlyph(face, U'\u2713'));
        // A character the fonts lack serves as the control; without it, a HasGlyph that always
        // returned true would pass.
        EXPECT_FALSE(fonts.HasGlyph(face, U'\u4E00')) << "the check can tell a missing glyph";
    }
    TextStyle style;
    style.fontSize = 40.0f;
    style.bold = true;
    // A character without a glyph still gives a picture, the placeholder box, and the two real
    // marks are compared with it.
    const RenderedText missing = RasterizeText("\u4E00", style);
    const RenderedText check = RasterizeText("\u2713", style);
    const RenderedText dot = RasterizeText("\u00B7", style);
    ASSERT_TRUE(missing.texture && check.texture && dot.texture);
    const auto [missingCount, missingBox] = Opaque(*missing.texture);
    const auto [checkCount, checkBox] = Opaque(*check.texture);
    const auto [dotCount, dotBox] = Opaque(*dot.texture);
    ASSERT_GT(checkCount, 0);
    ASSERT_GT(dotCount, 0);
    // If the check mark were drawn as the placeholder, both counts would be equal.
    EXPECT_NE(checkCount, missingCount);
    // The dot is a small mark at mid height, unlike the tall missing-glyph box.
    EXPECT_LT(dotBox.top - dotBox.bottom, (missingBox.top - missingBox.bottom) / 3);
    EXPECT_LT(dotCount, missingCount / 2);
}

TEST_F(TextRasterizerTest, WrappingSplitsIntoLinesThatStackDownward) {
    TextStyle style;
    style.fontSize = 32.0f;
    const RenderedText one = RasterizeText("BOLUM", style);
    ASSERT_TRUE(one.texture);
    // The limit is one word's width plus 4 px, too little for a space and a second word, so each
    // word gets its own line.
    style.wrapWidth = static_cast<float>(one.texture->Width()) + 4.0f;
    const RenderedText three = RasterizeText("BOLUM BOLUM BOLUM", style);
    ASSERT_TRUE(three.texture);
    EXPECT_EQ(three.lines, (std::vector<std::string>{"BOLUM", "BOLUM", "BOLUM"}));
    // The space at each break is dropped; had it been kept, the wrapped picture would be wider
    // than the single word.
    EXPECT_EQ(three.texture->Width(), one.texture->Width());
    EXPECT_GT(three.texture->Height(), 2 * one.texture->Height());

    const RenderedText explicitBreaks = RasterizeText("MENDREL\nMATCH", TextStyle{.fontSize = 32.0f});
    EXPECT_EQ(explicitBreaks.lines, (std::vector<std::string>{"MENDREL", "MATCH"}));
}

TEST_F(TextRasterizerTest, LinesAlignAmongThemselves) {
    struct Case {
        TextAlign align;
        float expectedCentre;  // of the short line, as a fraction of the texture's width
    };
    for (const Case c : {Case{TextAlign::Left, 0.0f}, Case{TextAlign::Center, 0.5f}, Case{TextAlign::Right, 1.0f}}) {
        TextStyle style;
        style.fontSize = 40.0f;
        style.align = c.align;
        const RenderedText text = RasterizeText("WWWWWW\nI", style);
        ASSERT_TRUE(text.texture);
        const int width = text.texture->Width();
        // The short line is the lower half of the texture.
        const auto [count, box] = Find(*text.texture, [](Color p) { return p.a > 0.5f; });
        ASSERT_GT(count, 0);
        Box lower;
        // Rows count up from the bottom, so the second line lies in the rows below half the
        // height.
        for (int y = 0; y < text.texture->Height() / 2; ++y) {
            for (int x = 0; x < width; ++x) {
                if (text.texture->GetPixel(x, y).a <= 0.5f) continue;
                lower.left = std::min(lower.left, x);
                lower.right = std::max(lower.right, x);
            }
        }
        ASSERT_FALSE(lower.Empty());
        const float centre = static_cast<float>(lower.left + lower.right) * 0.5f / static_cast<float>(width);
        EXPECT_NEAR(centre, c.expectedCentre, 0.1f) << static_cast<int>(c.align);
    }
}

TEST_F(TextRasterizerTest, TheScaleSetsThePixelSizeAndNothingIsDrawnForNothing) {
    TextStyle style;
    style.fontSize = 36.0f;
    const RenderedText full = RasterizeText("HAMLE", style, 1.0f);
    const RenderedText half = RasterizeText("HAMLE", style, 0.5f);
    ASSERT_TRUE(full.texture && half.texture);
    EXPECT_FLOAT_EQ(half.scale, 0.5f);
    // Half scale draws at 18 px instead of 36. Rounding to whole pixels differs between the two
    // sizes and doubling enlarges the difference, hence the 4 px.
    EXPECT_NEAR(half.texture->Width() * 2, full.texture->Width(), 4);

    EXPECT_FALSE(RasterizeText("", style).texture);
    // Line breaks alone make lines but no visible glyphs, so there is no texture; callers have to
    // test for one before using it.
    EXPECT_FALSE(RasterizeText("\n\n", style).texture);
    EXPECT_FALSE(RasterizeText("HAMLE", style, 0.0f).texture) << "a label scaled to nothing";
}

TEST(TextFontTest, AMissingFontWarnsOnceAndItsTextIsSkipped) {
    Testing::LogCapture logs;
    // A lookup that finds nothing makes this test independent of the fonts installed on the
    // machine.
    FontCache nothing([](const std::string&) { return std::optional<std::filesystem::path>{}; });
    TextStyle style;
    // Three attempts share one cache, so the single warning below shows that it is not repeated
    // for each text drawn.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(RasterizeText("BOLUM 1", style, 1.0f, nothing).texture);
    const auto warnings = logs.Lines(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "[Text] Font DejaVuSans.ttf not found; its text is not drawn.");
}

TEST(TextFontTest, AMissingBoldFaceFallsBackToTheRegularOne) {
    const auto regular = FindFontFile(FontCache::RegularFile);
    if (!regular) GTEST_SKIP() << "DejaVu fonts are not installed";
    Testing::LogCapture logs;
    // Only the regular file is found, so asking for bold has to warn and then draw with the
    // regular face.
    FontCache regularOnly([&](const std::string& name) {
        return name == FontCache::RegularFile ? regular : std::optional<std::filesystem::path>{};
    });
    TextStyle style;
    style.bold = true;
    EXPECT_TRUE(RasterizeText("ZOR", style, 1.0f, regularOnly).texture);
    EXPECT_TRUE(RasterizeText("ZOR", style, 1.0f, regularOnly).texture);
    EXPECT_EQ(logs.Lines(LogLevel::Warning).size(), 1u);
}

TEST(TextFontTest, PackagedFontsComeBeforeSystemOnes) {
    // The system font is located before the resource store is replaced, because it is the file
    // copied into the package directory.
    const auto system = FindFontFile(FontCache::RegularFile);
    if (!system) GTEST_SKIP() << "DejaVu fonts are not installed";
    Testing::TempDir resources;
    // The directory has to exist first, as copy_file does not create it.
    std::filesystem::create_directories(resources / "Fonts");
    std::filesystem::copy_file(*system, resources / "Fonts" / FontCache::RegularFile);
    ResourceStore::SetCurrent(std::make_shared<ResourceStore>(resources.Path()));
    const auto found = FindFontFile(FontCache::RegularFile);
    // The store is restored before the assertion, since a failed ASSERT leaves the test at once
    // and later tests would keep a store whose temporary directory is gone.
    ResourceStore::SetCurrent(nullptr);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, resources / "Fonts" / FontCache::RegularFile);
    EXPECT_FALSE(FindFontFile("NoSuchFont-Regular.ttf"));
}

}  // namespace
}  // namespace Match3::Platform
