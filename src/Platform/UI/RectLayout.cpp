// Anchored rectangles and the screen-size scale of a canvas.
#include "Platform/UI/RectLayout.h"

#include <algorithm>
#include <cmath>

namespace Match3::Platform {

// The pivot point is found first and the rectangle is hung around it. With a parent of 200 by 100
// at the origin, the default placement and scale 2, width and height are 200, the pivot lands at
// (100, 50) and the result is {0, -50, 200, 200}.
LayoutRect PlaceRect(const LayoutRect& parent, const RectPlacement& placement, float scale) {
    const float minX = parent.x + placement.anchorMin.x * parent.width;
    const float minY = parent.y + placement.anchorMin.y * parent.height;
    const float spanX = (placement.anchorMax.x - placement.anchorMin.x) * parent.width;
    const float spanY = (placement.anchorMax.y - placement.anchorMin.y) * parent.height;
    const float width = spanX + placement.sizeDelta.x * scale;
    const float height = spanY + placement.sizeDelta.y * scale;
    const float pivotX = minX + spanX * placement.pivot.x + placement.anchoredPosition.x * scale;
    const float pivotY = minY + spanY * placement.pivot.y + placement.anchoredPosition.y * scale;
    return {pivotX - width * placement.pivot.x, pivotY - height * placement.pivot.y, width, height};
}

float FitFactor(const LayoutRect& parent, const LayoutRect& placed, const RectPlacement& placement, float scale) {
    // The negated comparisons also catch NaN, and a zero-sized rectangle leaves here before it
    // could divide.
    if (!(placement.fitMargin >= 0.0f) || !(placed.width > 0.0f) || !(placed.height > 0.0f)) return 1.0f;
    const float margin = 2.0f * placement.fitMargin * scale;
    // A margin wider than the parent gives a factor of 0, not a negative one.
    const float across = std::max(0.0f, parent.width - margin) / placed.width;
    const float down = std::max(0.0f, parent.height - margin) / placed.height;
    return std::min({1.0f, across, down});
}

float ScreenMatchScale(Vec2 screen, Vec2 reference, float match) {
    if (!(screen.x > 0.0f && screen.y > 0.0f && reference.x > 0.0f && reference.y > 0.0f)) return 1.0f;
    // std::clamp would pass NaN through, so a non-finite match counts as 0, width only.
    const float weight = std::clamp(std::isfinite(match) ? match : 0.0f, 0.0f, 1.0f);
    // Blending the logarithms keeps the scale between the two ratios for any aspect.
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // Width ratio 4 and height ratio 1 at weight 0.5 blend logarithms 2 and 0 into 1, a scale of
    // 2.
    return std::exp2(Lerp(logWidth, logHeight, weight));
}

}  // namespace Match3::Platform
