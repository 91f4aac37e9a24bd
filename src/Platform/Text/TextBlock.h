// A text with its style and the picture last made of it, drawn into a pixel rectangle. The picture is
// remade only when the text, the style or the pixel sizes change; the colour's alpha is applied when
// drawing, so fading a label costs nothing.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "Platform/Math/Vector.h"
#include "Platform/Text/TextRasterizer.h"
#include "Platform/Text/TextStyle.h"

namespace Match3::Platform {

class DrawContext;

class TextBlock {
public:
    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    const TextStyle& Style() const { return _style; }
    void SetStyle(const TextStyle& style) { _style = style; }
    void SetColor(Color color) { _style.color = color; }

    // The picture at `pixelScale` pixels per style unit, wrapped to `wrapWidth` style units (0: the
    // style's own wrap width). Null texture when nothing is drawn.
    const RenderedText& Rendered(float pixelScale, float wrapWidth = 0.0f);
    // The size of the text's box (without the outline) in style units, as it would be drawn.
    Vec2 PreferredSize(float pixelScale, float wrapWidth = 0.0f);

    // Draws into `rect` (screen pixels, y down) by the style's alignment, at `pixelScale` screen pixels
    // per style unit, its alpha multiplied by `alpha`. With `wrapToRect`, lines wrap at the rectangle's
    // width. The text may overflow the rectangle; the outline always lies around the aligned box.
    void Draw(DrawContext& context, const SDL_FRect& rect, float pixelScale, float alpha = 1.0f,
              bool wrapToRect = true);

    // How many times a picture was made (the cache at work).
    int RasterCount() const { return _rasterCount; }
    // Pictures made by every text block of the process (for measurements).
    static std::int64_t TotalRasterCount();

private:
    std::string _text;
    TextStyle _style;

    RenderedText _rendered;
    bool _cached = false;
    std::string _cachedText;
    TextStyle _cachedStyle;  // alpha and wrap width excluded
    int _cachedPixels = 0;
    int _cachedWrap = 0;
    int _rasterCount = 0;
};

}  // namespace Match3::Platform
