// Line layout with SDL_ttf metrics, per-line glyph rendering, and the fill-over-outline composite.
#include "Platform/Text/TextRasterizer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "Platform/Text/FontCache.h"
#include "Platform/Text/TextLayout.h"
#include "Platform/Text/Utf8.h"

namespace Match3::Platform {
namespace {

// One glyph line rendered as white coverage; null for an empty line.
struct Coverage {
    SDL_Surface* surface = nullptr;
    Coverage() = default;
    // Takes ownership of `rendered` and frees it once converted. RGBA32 fixes the byte order in
    // memory as R, G, B, A on every platform, which is why Stamp can read alpha at offset 3. A
    // failed conversion leaves `surface` null, and Stamp then adds nothing.
    explicit Coverage(SDL_Surface* rendered) {
        if (rendered == nullptr) return;
        surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
    }
    // A copy would free the same surface twice.
    Coverage(const Coverage&) = delete;
    Coverage& operator=(const Coverage&) = delete;
    ~Coverage() {
        if (surface != nullptr) SDL_FreeSurface(surface);
    }
};

SDL_Surface* RenderLine(TTF_Font* font, const std::string& line) {
    if (line.empty()) return nullptr;
    return TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
}

// Adds a line's coverage into a plane of the block at (x, y), keeping the larger value where lines meet.
void Stamp(const Coverage& line, std::vector<std::uint8_t>& plane, int width, int height, int x, int y) {
    if (line.surface == nullptr) return;
    const auto* pixels = static_cast<const std::uint8_t*>(line.surface->pixels);
    for (int row = 0; row < line.surface->h; ++row) {
        const int ty = y + row;
        // Pixels outside the plane are dropped, which matters when the block was cut to the
        // largest texture size.
        if (ty < 0 || ty >= height) continue;
        for (int col = 0; col < line.surface->w; ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= width) continue;
            // Rows are stepped by `pitch`, since SDL may pad a row beyond its width x 4 bytes.
            const std::uint8_t alpha = pixels[row * line.surface->pitch + col * 4 + 3];
            std::uint8_t& cell = plane[static_cast<std::size_t>(ty) * static_cast<std::size_t>(width) + static_cast<std::size_t>(tx)];
            cell = std::max(cell, alpha);
        }
    }
}

int MeasureWidth(TTF_Font* font, std::string_view piece) {
    if (piece.empty()) return 0;
    // SDL_ttf needs a terminating zero, which a string_view into a longer text does not have.
    const std::string copy(piece);
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font, copy.c_str(), &w, &h) != 0) return 0;
    return w;
}

}  // namespace

int FontPixels(const TextStyle& style, float pixelScale) {
    const float pixels = style.fontSize * pixelScale;
    // Zero tells the caller to draw nothing; it covers negative, infinite and NaN sizes. From 0.5
    // up, rounding gives at least one pixel: a 36 unit font at scale 1.5 gives 54.
    if (!std::isfinite(pixels) || pixels < 0.5f) return 0;
    return std::min(static_cast<int>(std::lround(pixels)), FontCache::MaxPixelSize);
}

int OutlinePixels(const TextStyle& style, int fontPixels) {
    // Written as a negated comparison so that a NaN width also means no outline.
    if (!(style.outlineWidth > 0.0f) || style.outlineColor.a <= 0.0f || fontPixels <= 0) return 0;
    const float pixels = style.outlineWidth * static_cast<float>(fontPixels) * 0.25f;
    // A wanted outline never rounds away to nothing, and never exceeds the font size. Width 1 at
    // 40 pixels gives 10; width 0.01 would give 0.1 and is raised to 1.
    return std::clamp(static_cast<int>(std::lround(pixels)), 1, fontPixels);
}

RenderedText RasterizeText(std::string_view text, const TextStyle& style, float pixelScale) {
    return RasterizeText(text, style, pixelScale, FontCache::Shared());
}

RenderedText RasterizeText(std::string_view text, const TextStyle& style, float pixelScale, FontCache& fonts) {
    RenderedText result;
    const int fontPixels = FontPixels(style, pixelScale);
    if (text.empty() || fontPixels == 0) return result;
    // Taken from the rounded size, so wrapping and the caller's placement match the glyphs really
    // drawn: 36 units at 1.03 gives 37 pixels and a scale of 37/36. `fontSize` cannot be zero
    // here, because FontPixels would have returned 0.
    result.scale = static_cast<float>(fontPixels) / style.fontSize;

    FontFace face = style.bold ? FontFace::Bold : FontFace::Regular;
    if (style.display) {
        const std::u32string points = Utf8::CodePoints(text);
        // One missing character moves the whole text to the bold face, so a text never mixes
        // faces. Codes below 0x20, such as line breaks, need no glyph and are not tested.
        const bool covered = std::all_of(points.begin(), points.end(), [&fonts](char32_t point) {
            return point < 0x20u || fonts.HasGlyph(FontFace::Display, point);
        });
        face = covered ? FontFace::Display : FontFace::Bold;
    }
    // Holding the pointer keeps the fill font open even if the next Get empties the cache to make
    // room.
    const auto fill = fonts.Get(face, fontPixels);
    if (!fill) return result;
    const int pad = OutlinePixels(style, fontPixels);
    const auto outline = pad > 0 ? fonts.Get(face, fontPixels, pad) : nullptr;

    TTF_Font* fillFont = fill.get();
    // The wrap width is turned into texture pixels because MeasureWidth answers in pixels. A width
    // of 0 stays 0 and leaves only the explicit breaks.
    result.lines = BreakLines(text, style.wrapWidth * result.scale,
                              [fillFont](std::string_view piece) { return static_cast<float>(MeasureWidth(fillFont, piece)); });
    const auto& lines = result.lines;
    // A text of nothing but line breaks gives no picture, the same as an empty text.
    if (std::all_of(lines.begin(), lines.end(), [](const std::string& l) { return l.empty(); })) {
        result.lines.clear();
        return result;
    }

    const int count = static_cast<int>(lines.size());
    const float spacing = std::isfinite(style.lineSpacing) ? std::max(0.0f, style.lineSpacing) : 1.0f;
    const int lineStep = static_cast<int>(std::lround(static_cast<float>(TTF_FontLineSkip(fillFont)) * spacing));
    std::vector<int> widths;
    int contentWidth = 0;
    for (const auto& line : lines) {
        widths.push_back(MeasureWidth(fillFont, line));
        contentWidth = std::max(contentWidth, widths.back());
    }
    // Each line but the last takes one step, and the last takes the full font height: three lines
    // with step 40 and height 38 need 2 x 40 + 38 = 118 pixels.
    const int contentHeight = (count - 1) * lineStep + TTF_FontHeight(fillFont);
    const int width = std::clamp(contentWidth + 2 * pad, 1, Texture::MaxSize);
    const int height = std::clamp(contentHeight + 2 * pad, 1, Texture::MaxSize);

    std::vector<std::uint8_t> fillPlane(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    // Empty when there is no outline font, so every later read of this plane is guarded by
    // `outline`.
    std::vector<std::uint8_t> outlinePlane(outline ? fillPlane.size() : 0, 0);
    for (int i = 0; i < count; ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i)];
        // The room this line leaves beside the widest one. For a 60 pixel line in a 100 pixel
        // block it is 40: centred text moves right by 20, right-aligned text by 40.
        const int slack = contentWidth - widths[static_cast<std::size_t>(i)];
        int x = pad;
        if (style.align == TextAlign::Center) x += slack / 2;
        if (style.align == TextAlign::Right) x += slack;
        const int y = pad + i * lineStep;
        // An outlined glyph line is 2 x pad larger than the plain one, centred on it.
        if (outline) Stamp(Coverage(RenderLine(outline.get(), line)), outlinePlane, width, height, x - pad, y - pad);
        Stamp(Coverage(RenderLine(fillFont, line)), fillPlane, width, height, x, y);
    }

    // Fill over outline with straight alpha. Transparent pixels carry the colour nearest to them, so
    // filtering at the edges does not darken the text. A pixel depends only on its two coverages, and a
    // picture holds few different pairs: each pair's bytes are worked out once.
    const Color fillColor = style.color;
    const Color edgeColor = outline ? style.outlineColor : fillColor;
    // The outline shows only through what the fill leaves open. With opaque colours, a
    // half-covered fill over a full outline gives fa = 0.5, oa = 1 and a = 1, so each colour
    // weighs one half. Dividing by `a` makes the weights sum to 1, as straight alpha requires.
    const auto composite = [&](std::uint8_t fillCoverage, std::uint8_t outlineCoverage) {
        const float fa = static_cast<float>(fillCoverage) / 255.0f * fillColor.a;
        const float oa = outline ? static_cast<float>(outlineCoverage) / 255.0f * style.outlineColor.a : 0.0f;
        const float a = fa + oa * (1.0f - fa);
        Color pixel{edgeColor.r, edgeColor.g, edgeColor.b, 0.0f};
        // Where neither plane covers the pixel, `a` is 0 and the division must be skipped; the
        // pixel keeps the edge colour at zero alpha.
        if (a > 0.0f) {
            const float wf = fa / a;
            const float wo = oa * (1.0f - fa) / a;
            const Color& o = style.outlineColor;
            pixel = {fillColor.r * wf + o.r * wo, fillColor.g * wf + o.g * wo, fillColor.b * wf + o.b * wo, a};
        }
        return pixel;
    };
    // Each pair's bytes once known; left unset until then.
    const std::unique_ptr<std::uint8_t[]> bytesOf(new std::uint8_t[256 * 256 * 4]);
    std::vector<bool> known(256 * 256, false);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t at = 0; at < fillPlane.size(); ++at) {
        // Two bytes make one index: fill 255 with outline 3 is 65283, and the largest is 65535,
        // the table's last entry.
        const std::size_t pair = static_cast<std::size_t>(fillPlane[at]) * 256 + (outline ? outlinePlane[at] : 0);
        if (!known[pair]) {
            Texture::ToRgba(composite(fillPlane[at], outline ? outlinePlane[at] : 0), bytesOf.get() + pair * 4);
            known[pair] = true;
        }
        std::memcpy(rgba.data() + at * 4, bytesOf.get() + pair * 4, 4);
    }
    // The planes' rows run top first, as the picture stores them.
    auto texture = Texture::Create(width, height);
    texture->SetRgba(std::move(rgba));
    texture->Apply();
    result.texture = std::move(texture);
    result.padding = pad;
    return result;
}

}  // namespace Match3::Platform
