// Draws a sprite at its object's world position, z rotation and lossy scale, tinted by a colour,
// either stretched whole (Simple) or as a nine-slice of a given world size (Sliced).
#pragma once

#include <optional>

#include "Platform/Math/Vector.h"
#include "Platform/Render/Renderer.h"
#include "Platform/Render/Sprite.h"

namespace Match3::Platform {

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer : public Renderer {
public:
    const SpriteRef& GetSprite() const { return _sprite; }
    void SetSprite(SpriteRef sprite) { _sprite = std::move(sprite); }

    // Multiplies the sprite's pixels.
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }

    SpriteDrawMode DrawMode() const { return _drawMode; }
    void SetDrawMode(SpriteDrawMode mode) { _drawMode = mode; }
    // The sliced size in world units (before the object's scale); the sprite's own size until set.
    Vec2 Size() const;
    // Throws std::invalid_argument for a negative or non-finite size.
    void SetSize(Vec2 size);

    bool FlipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    bool FlipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }

    // A world height above which nothing of the sprite is drawn (a board cuts off what enters it from
    // above); unset: no cut. It cuts an unturned sprite exactly and a turned one by its pieces' boxes.
    std::optional<float> ClipAbove() const { return _clipAbove; }
    void SetClipAbove(std::optional<float> worldY) { _clipAbove = worldY; }

    void Draw(DrawContext& context) override;

private:
    SpriteRef _sprite;
    Color _color{};
    SpriteDrawMode _drawMode = SpriteDrawMode::Simple;
    std::optional<Vec2> _size;
    std::optional<float> _clipAbove;
    bool _flipX = false;
    bool _flipY = false;
};

}  // namespace Match3::Platform
