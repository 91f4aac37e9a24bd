// Text in the world: a renderer drawing a text block in a rectangle centred on its object, sized in
// world units (the style's font size too), sorted with the other world renderers. Rotation is not applied.
#pragma once

#include <string>

#include "Platform/Math/Vector.h"
#include "Platform/Render/Renderer.h"
#include "Platform/Text/TextBlock.h"

namespace Match3::Platform {

class WorldText : public Renderer {
public:
    const std::string& Text() const { return _block.Text(); }
    void SetText(std::string text) { _block.SetText(std::move(text)); }
    const TextStyle& Style() const { return _block.Style(); }
    void SetStyle(const TextStyle& style) { _block.SetStyle(style); }
    void SetColor(Color color) { _block.SetColor(color); }

    // The rectangle in world units before the object's scale; lines wrap at its width when it is positive.
    Vec2 Size() const { return _size; }
    // Throws std::invalid_argument for a negative or non-finite size.
    void SetSize(Vec2 size);

    void Draw(DrawContext& context) override;

    TextBlock& Block() { return _block; }

private:
    TextBlock _block;
    Vec2 _size{};
};

}  // namespace Match3::Platform
