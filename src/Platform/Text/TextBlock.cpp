// Picture caching and placement of a text block.
#include "Platform/Text/TextBlock.h"

#include <cmath>

#include "Platform/Render/DrawContext.h"

namespace Match3::Platform {
namespace {

// Keeps the picture last made of a block's text and places it in a rectangle. Draw and
// PreferredSize both go through Rendered, which compares the text, the normalized style and the
// pixel sizes with those of the last picture and calls RasterizeText only when one of them
// differs. Draw then scales, aligns and fades that picture without remaking it. Each new picture
// raises both the block's own count and one counter shared by the whole process.
std::int64_t& Rasters() {
    static std::int64_t count = 0;
    return count;
}

}  // namespace

std::int64_t TextBlock::TotalRasterCount() { return Rasters(); }

const RenderedText& TextBlock::Rendered(float pixelScale, float wrapWidth) {
    TextStyle key = _style;
    key.color.a = 1.0f;
    if (wrapWidth > 0.0f) key.wrapWidth = wrapWidth;
    const int pixels = FontPixels(key, pixelScale);
    // Line breaks depend on the wrap width in the pixels the text is drawn at, not on the float scale.
    const float rasterScale = pixels > 0 ? static_cast<float>(pixels) / key.fontSize : 0.0f;
    // With font size 10, pixel scales 1.2 and 1.24 both give 12 pixels and a raster scale of 1.2,
    // so a wrap width of 100 becomes 120 in both cases and the picture is reused.
    const int wrap = key.wrapWidth > 0.0f ? static_cast<int>(std::lround(key.wrapWidth * rasterScale)) : 0;
    // The rounded pixel wrap stands in for this float in the comparison, so tiny changes of width
    // do not force a new picture.
    key.wrapWidth = 0.0f;
    if (_cached && _cachedPixels == pixels && _cachedWrap == wrap && _cachedText == _text && _cachedStyle == key) {
        return _rendered;
    }
    TextStyle raster = key;
    // Turned back into style units from the rounded value, so the lines are broken at the width
    // the cache is keyed on.
    raster.wrapWidth = rasterScale > 0.0f ? static_cast<float>(wrap) / rasterScale : 0.0f;
    _rendered = RasterizeText(_text, raster, pixelScale);
    _cached = true;
    _cachedText = _text;
    _cachedStyle = key;
    _cachedPixels = pixels;
    _cachedWrap = wrap;
    ++_rasterCount;
    ++Rasters();
    return _rendered;
}

Vec2 TextBlock::PreferredSize(float pixelScale, float wrapWidth) {
    const RenderedText& rendered = Rendered(pixelScale, wrapWidth);
    if (!rendered.texture) return {};
    const auto pad = static_cast<float>(2 * rendered.padding);
    return {(static_cast<float>(rendered.texture->Width()) - pad) / rendered.scale,
            (static_cast<float>(rendered.texture->Height()) - pad) / rendered.scale};
}

void TextBlock::Draw(DrawContext& context, const SDL_FRect& rect, float pixelScale, float alpha, bool wrapToRect) {
    const float opacity = _style.color.a * alpha;
    if (opacity <= 0.0f || pixelScale <= 0.0f) return;
    // From screen pixels to style units: 240 pixels at scale 2 wrap at 120. A result of 0 leaves
    // the style's own wrap width in force.
    const float wrap = wrapToRect && rect.w > 0.0f ? rect.w / pixelScale : 0.0f;
    const RenderedText& rendered = Rendered(pixelScale, wrap);
    if (!rendered.texture) return;
    SDL_Texture* gpu = context.Bind(*rendered.texture);
    if (gpu == nullptr) return;

    // Screen pixels per texture pixel: 1 unless the font size was rounded.
    const float k = pixelScale / rendered.scale;
    const float pad = static_cast<float>(rendered.padding) * k;
    const float w = static_cast<float>(rendered.texture->Width()) * k;
    const float h = static_cast<float>(rendered.texture->Height()) * k;
    const float boxW = w - 2.0f * pad;
    const float boxH = h - 2.0f * pad;
    float x = rect.x;
    if (_style.align == TextAlign::Center) x += (rect.w - boxW) * 0.5f;
    if (_style.align == TextAlign::Right) x += rect.w - boxW;
    float y = rect.y;
    if (_style.verticalAlign == TextVerticalAlign::Middle) y += (rect.h - boxH) * 0.5f;
    if (_style.verticalAlign == TextVerticalAlign::Bottom) y += rect.h - boxH;
    // Whole pixels keep glyphs sharp.
    const SDL_FRect target{std::round(x - pad), std::round(y - pad), w, h};

    // The colours are already in the picture, so the modulation is white and only the alpha
    // carries the fade.
    SDL_SetTextureColorMod(gpu, 255, 255, 255);
    SDL_SetTextureAlphaMod(gpu, ToSdlColor(Color{1.0f, 1.0f, 1.0f, opacity}).a);
    SDL_SetTextureBlendMode(gpu, SDL_BLENDMODE_BLEND);
    SDL_RenderCopyF(context.Renderer(), gpu, nullptr, &target);
}

}  // namespace Match3::Platform
