// A button of a screen-overlay canvas: a picture (a sprite stretched over the element's rectangle, or
// a flat colour without one) that takes pointer input in that rectangle, click listeners, and pointer
// listeners through which a press feel (the interface's ButtonFeel) follows the press. Its label is a
// child TextLabel.
#pragma once

#include <SDL.h>

#include <functional>
#include <vector>

#include "Platform/Math/Vector.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Scene/Component.h"

namespace Match3::Platform {

class DrawContext;

enum class PointerPhase { Down, Up, Exit };

class Button : public Component {
public:

    const SpriteRef& GetSprite() const { return _sprite; }
    void SetSprite(SpriteRef sprite) { _sprite = std::move(sprite); }
    // Multiplies the sprite (the flat colour without one). A fully transparent button draws nothing
    // and still takes pointer input.
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }

    // Runs on every click (a press and a release both on this button), in the order added.
    void AddClickListener(std::function<void()> listener) { _listeners.push_back(std::move(listener)); }
    // Runs on every pointer-down, pointer-up and pointer-exit of this button, in the order added.
    void AddPointerListener(std::function<void(PointerPhase)> listener) { _pointerListeners.push_back(std::move(listener)); }

    // Pointer events, delivered by the pointer dispatcher.
    void OnPointerDown();
    void OnPointerUp();
    void OnPointerExit();
    void OnPointerClick();
    // Between a pointer-down and the pointer-up that ends it.
    bool IsPressed() const { return _pressed; }

    // Draws the picture into `rect` (screen pixels, y down); the canvas calls it while it draws.
    void Draw(DrawContext& context, const SDL_FRect& rect);

protected:
    void OnDisable() override;

private:
    void Notify(PointerPhase phase);

    SpriteRef _sprite;
    Color _color{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<std::function<void()>> _listeners;
    std::vector<std::function<void(PointerPhase)>> _pointerListeners;
    bool _pressed = false;
};

}  // namespace Match3::Platform
