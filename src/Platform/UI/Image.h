// An image of a screen-overlay canvas: a sprite drawn into the element's rectangle (stretched, nine-sliced,
// or fitted with its aspect kept), or a flat colour without one. An image that is a pointer target
// takes the pointer in its rectangle even without a button, so a full-screen dimmer swallows every
// touch meant for what lies below it.
#pragma once

#include <SDL.h>

#include "Platform/Math/Vector.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Scene/Component.h"

namespace Match3::Platform {

class DrawContext;

enum class ImageType { Simple, Sliced };

class Image : public Component {
public:
    const SpriteRef& GetSprite() const { return _sprite; }
    void SetSprite(SpriteRef sprite) { _sprite = std::move(sprite); }
    // Multiplies the sprite (the flat colour without one).
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }

    ImageType Type() const { return _type; }
    // Sliced keeps the sprite's border at its size (100 sprite pixels per unit are one reference unit
    // per pixel), shrinking it only when the rectangle is too small; without a border it draws as Simple.
    void SetType(ImageType type) { _type = type; }
    // Simple only: the sprite is fitted inside the rectangle, centred, its aspect kept.
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }
    // A pointer target takes the pointer in its rectangle (on a hit-testing canvas). On by default.
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    // Draws into `rect` (screen pixels, y down) at `pixelScale` screen pixels per reference unit,
    // mirrored left to right when asked; nothing when disabled, inactive or fully transparent.
    void Draw(DrawContext& context, const SDL_FRect& rect, float pixelScale, bool mirrorX = false);

    // The rectangle a preserve-aspect sprite of `size` takes inside `rect`: as large as fits, centred.
    static SDL_FRect Fit(const SDL_FRect& rect, Vec2 size);

private:
    SpriteRef _sprite;
    Color _color{1.0f, 1.0f, 1.0f, 1.0f};
    ImageType _type = ImageType::Simple;
    bool _preserveAspect = false;
    bool _raycastTarget = true;
};

}  // namespace Match3::Platform
