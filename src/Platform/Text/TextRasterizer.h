// Text to texture: UTF-8 text in a style becomes a picture with its outline drawn behind the fill.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Platform/Render/Texture.h"
#include "Platform/Text/TextStyle.h"

namespace Match3::Platform {

class FontCache;

struct RenderedText {
    // Null when there is nothing to draw: empty text, a size below one pixel, or no font.
    TextureRef texture;
    // Texture pixels per style unit the text was drawn at (the pixel size over the style's font size).
    float scale = 1.0f;
    // Outline pixels on every side of the fill's box.
    int padding = 0;
    std::vector<std::string> lines;
};

// Draws `text` at `pixelScale` texture pixels per style unit. The font size is rounded to whole pixels
// (`scale` says the size actually used), the wrap width scales with it. Lines are aligned among
// themselves; the texture is as wide as the widest line plus the outline.
RenderedText RasterizeText(std::string_view text, const TextStyle& style, float pixelScale = 1.0f);
RenderedText RasterizeText(std::string_view text, const TextStyle& style, float pixelScale, FontCache& fonts);

// The font pixel size and outline pixels a style gets at a scale; 0 pixels means it is not drawn.
int FontPixels(const TextStyle& style, float pixelScale);
int OutlinePixels(const TextStyle& style, int fontPixels);

}  // namespace Match3::Platform
