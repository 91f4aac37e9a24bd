// A sprite: a rectangle of a texture with a pivot, a pixels-per-unit factor and a nine-slice border.
#pragma once

#include <memory>
#include <string>

#include "Platform/Math/Vector.h"
#include "Platform/Render/Texture.h"

namespace Match3::Platform {

// A rectangle in texture pixels, origin at the texture's bottom-left corner.
struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    friend constexpr bool operator==(PixelRect a, PixelRect b) = default;
};

// Nine-slice border widths in texture pixels.
struct SpriteBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;

    friend constexpr bool operator==(SpriteBorder a, SpriteBorder b) = default;
};

class Sprite {
public:
    // Throws std::invalid_argument for a null texture, a rectangle that is empty or leaves the texture,
    // pixels per unit that are not positive, or a negative border.
    Sprite(TextureRef texture, PixelRect rect, Vec2 pivot, float pixelsPerUnit, SpriteBorder border = {});

    static std::shared_ptr<Sprite> Create(TextureRef texture, PixelRect rect, Vec2 pivot, float pixelsPerUnit,
                                          SpriteBorder border = {});
    // The whole texture, pivot at the centre.
    static std::shared_ptr<Sprite> Whole(TextureRef texture, float pixelsPerUnit = DefaultPixelsPerUnit);
    // The packaged picture "<path>.png" as a whole-texture sprite at 100 pixels per unit; null when missing.
    static std::shared_ptr<Sprite> Load(const std::string& path);

    static constexpr float DefaultPixelsPerUnit = 100.0f;

    const TextureRef& GetTexture() const { return _texture; }
    PixelRect Rect() const { return _rect; }
    // (0, 0) is the rectangle's bottom-left corner, (1, 1) its top-right.
    Vec2 Pivot() const { return _pivot; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    SpriteBorder Border() const { return _border; }
    // Width and height in world units at scale 1.
    Vec2 Size() const { return {_rect.width / _pixelsPerUnit, _rect.height / _pixelsPerUnit}; }

private:
    TextureRef _texture;
    PixelRect _rect;
    Vec2 _pivot;
    float _pixelsPerUnit;
    SpriteBorder _border;
};

using SpriteRef = std::shared_ptr<Sprite>;

}  // namespace Match3::Platform
