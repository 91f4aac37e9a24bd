// Image drawing: one textured quad (Simple, preserve aspect) or up to nine (Sliced).
#include "Platform/UI/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Platform/Render/DrawContext.h"

namespace Match3::Platform {
namespace {

// Edges of up to three cells along one axis, in screen pixels and in texture pixels.
struct Slices {
    std::array<float, 4> screen{};
    std::array<float, 4> texture{};
    int cells = 1;
};

Slices MakeSlices(float start, float extent, float texStart, float texLength, float low, float high, float pixelsPerBorder) {
    Slices s;
    if (low <= 0.0f && high <= 0.0f) {
        s.screen = {start, start + extent, 0.0f, 0.0f};
        s.texture = {texStart, texStart + texLength, 0.0f, 0.0f};
        return s;
    }
    float a = low * pixelsPerBorder;
    float b = high * pixelsPerBorder;
    // Too small a rectangle shrinks both borders alike.
    if (a + b > extent) {
        const float shrink = extent / (a + b);
        a *= shrink;
        b *= shrink;
    }
    s.cells = 3;
    s.screen = {start, start + a, start + extent - b, start + extent};
    s.texture = {texStart, texStart + low, texStart + texLength - high, texStart + texLength};
    return s;
}

}  // namespace

SDL_FRect Image::Fit(const SDL_FRect& rect, Vec2 size) {
    if (!(size.x > 0.0f && size.y > 0.0f) || rect.w <= 0.0f || rect.h <= 0.0f) return rect;
    const float k = std::min(rect.w / size.x, rect.h / size.y);
    const float w = size.x * k;
    const float h = size.y * k;
    return {rect.x + (rect.w - w) * 0.5f, rect.y + (rect.h - h) * 0.5f, w, h};
}

void Image::Draw(DrawContext& context, const SDL_FRect& rect, float pixelScale, bool mirrorX) {
    if (!IsActiveAndEnabled() || _color.a <= 0.0f || rect.w <= 0.0f || rect.h <= 0.0f) return;
    const SDL_Color tint = ToSdlColor(_color);
    if (!_sprite) {
        context.FillRect(rect, tint);
        return;
    }
    Texture& texture = *_sprite->GetTexture();

    const PixelRect source = _sprite->Rect();
    const float textureHeight = static_cast<float>(texture.Height());
    const SpriteBorder border = _type == ImageType::Sliced ? _sprite->Border() : SpriteBorder{};
    // A sprite pixel at 100 per unit is one reference unit.
    const float pixelsPerBorder = pixelScale * Sprite::DefaultPixelsPerUnit / _sprite->PixelsPerUnit();
    const SDL_FRect target = _type == ImageType::Simple && _preserveAspect
                                 ? Fit(rect, {source.width, source.height})
                                 : rect;
    // Mirroring swaps the horizontal borders and flips every piece.
    const float left = mirrorX ? border.right : border.left;
    const float right = mirrorX ? border.left : border.right;
    const Slices xs = MakeSlices(target.x, target.w, 0.0f, source.width, left, right, pixelsPerBorder);
    // Screen rows run down, texture rows of the sprite rectangle up: slice from the top.
    const Slices ys = MakeSlices(target.y, target.h, 0.0f, source.height, border.top, border.bottom, pixelsPerBorder);
    const auto flip = mirrorX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;

    for (int j = 0; j < ys.cells; ++j) {
        const auto jj = static_cast<std::size_t>(j);
        const float screenTop = ys.screen[jj];
        const float screenBottom = ys.screen[jj + 1];
        // Distances from the sprite rectangle's top edge.
        const float fromTop0 = ys.texture[jj];
        const float fromTop1 = ys.texture[jj + 1];
        if (screenBottom - screenTop <= 0.0f || fromTop1 - fromTop0 <= 0.0f) continue;
        for (int i = 0; i < xs.cells; ++i) {
            const auto ii = static_cast<std::size_t>(i);
            const float screenLeft = xs.screen[ii];
            const float screenRight = xs.screen[ii + 1];
            float tex0 = xs.texture[ii];
            float tex1 = xs.texture[ii + 1];
            if (screenRight - screenLeft <= 0.0f || tex1 - tex0 <= 0.0f) continue;
            if (mirrorX) {
                // The piece drawn at the left comes from the sprite's right.
                const float w = source.width;
                std::swap(tex0, tex1);
                tex0 = w - tex0;
                tex1 = w - tex1;
            }
            const long x0 = std::lround(source.x + tex0);
            const long x1 = std::lround(source.x + tex1);
            const long y0 = std::lround(textureHeight - source.y - source.height + fromTop0);
            const long y1 = std::lround(textureHeight - source.y - source.height + fromTop1);
            const SDL_Rect from{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                                static_cast<int>(y1 - y0)};
            if (from.w <= 0 || from.h <= 0) continue;
            const SDL_FRect to{screenLeft, screenTop, screenRight - screenLeft, screenBottom - screenTop};
            context.Copy(texture, from, to, 0.0, SDL_FPoint{}, flip, tint);
        }
    }
}

}  // namespace Match3::Platform
