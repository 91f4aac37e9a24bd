// Screen label drawing.
#include "Platform/Text/TextLabel.h"

namespace Match3::Platform {

// Passes a label's drawing on to its text block while the component is active and enabled, and
// changes the outline by editing a copy of the whole style and setting it back.
void TextLabel::SetOutline(Color color, float width) {
    TextStyle style = _block.Style();
    style.outlineColor = color;
    style.outlineWidth = width;
    _block.SetStyle(style);
}

void TextLabel::Draw(DrawContext& context, const SDL_FRect& rect, float pixelScale, float alpha) {
    if (!IsActiveAndEnabled()) return;
    _block.Draw(context, rect, pixelScale, alpha, _wrapToRect);
}

}  // namespace Match3::Platform
