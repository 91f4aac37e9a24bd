// World text placement through the camera's mapping.
#include "Platform/Text/WorldText.h"

#include <cmath>
#include <stdexcept>

#include "Platform/Render/DrawContext.h"
#include "Platform/Scene/Transform.h"

namespace Match3::Platform {

// Turns an object's position and scale into a pixel rectangle and has the text block draw in it.
// SetSize refuses negative and non-finite sizes before storing them, so a failed call keeps the
// old size.
void WorldText::SetSize(Vec2 size) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x < 0.0f || size.y < 0.0f) {
        throw std::invalid_argument("A world text's size must be zero or positive.");
    }
    _size = size;
}

void WorldText::Draw(DrawContext& context) {
    const Transform& transform = GetTransform();
    const Vec3 scale = transform.LossyScale();
    // Only the magnitude counts, so a mirrored object still shows readable text.
    const float sx = std::fabs(scale.x);
    const float sy = std::fabs(scale.y);
    if (sx == 0.0f || sy == 0.0f) return;
    // Glyphs keep their proportions; the vertical scale sets their size.
    const float pixelScale = context.PixelsPerUnit() * sy;
    const Vec2 centre = context.ToPixels(transform.Position());
    const float w = _size.x * context.PixelsPerUnit() * sx;
    const float h = _size.y * pixelScale;
    const SDL_FRect rect{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    // Without a width there is nothing to wrap at, and the style's own wrap width applies.
    _block.Draw(context, rect, pixelScale, 1.0f, w > 0.0f);
}

}  // namespace Match3::Platform
