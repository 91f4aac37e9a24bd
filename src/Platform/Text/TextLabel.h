// A text label component for screen overlays: the canvas that holds it works out the label's pixel
// rectangle and scale and calls Draw during its own draw.
#pragma once

#include <SDL.h>

#include <string>

#include "Platform/Scene/Component.h"
#include "Platform/Text/TextBlock.h"

namespace Match3::Platform {

class DrawContext;

class TextLabel : public Component {
public:
    const std::string& Text() const { return _block.Text(); }
    void SetText(std::string text) { _block.SetText(std::move(text)); }
    const TextStyle& Style() const { return _block.Style(); }
    void SetStyle(const TextStyle& style) { _block.SetStyle(style); }
    Color GetColor() const { return _block.Style().color; }
    void SetColor(Color color) { _block.SetColor(color); }
    // `width` is relative to the font size (see TextStyle::outlineWidth).
    void SetOutline(Color color, float width);

    // Lines wrap at the rectangle's width (on by default).
    bool WrapToRect() const { return _wrapToRect; }
    void SetWrapToRect(bool wrap) { _wrapToRect = wrap; }

    // Draws into `rect` (screen pixels, y down) at `pixelScale` screen pixels per reference unit,
    // with the canvas's alpha; nothing when the label is disabled or inactive.
    void Draw(DrawContext& context, const SDL_FRect& rect, float pixelScale, float alpha = 1.0f);

    TextBlock& Block() { return _block; }

private:
    TextBlock _block;
    bool _wrapToRect = true;
};

}  // namespace Match3::Platform
