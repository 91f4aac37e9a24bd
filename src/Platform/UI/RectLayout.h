// Interface layout as plain arithmetic: where an anchored rectangle lands inside its parent, and how
// far a canvas scales its reference units to fit the screen. No engine state, so it is tested by table.
#pragma once

#include "Platform/Math/Vector.h"

namespace Match3::Platform {

// A rectangle in screen pixels, origin at the bottom-left corner, y up (as the camera's screen points).
struct LayoutRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    friend constexpr bool operator==(LayoutRect, LayoutRect) = default;
};

// How an element sits in its parent. Anchors and pivot are fractions of the parent (0, 0 = bottom-left);
// size and position are in reference units. Each edge follows one formula: the anchored edge of the
// parent plus the reference offset times the canvas scale.
struct RectPlacement {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    // Added to the distance between the anchors (with one-point anchors it is the size).
    Vec2 sizeDelta{100.0f, 100.0f};
    // Offset of the pivot from its anchored point.
    Vec2 anchoredPosition{};
    // At 0 or more: the element and everything below it shrink evenly (never grow) until its rectangle
    // and this margin in reference units around it fit the parent's size. Negative: never shrinks.
    float fitMargin = -1.0f;
};

// The element's rectangle inside `parent`, at `scale` screen pixels per reference unit.
LayoutRect PlaceRect(const LayoutRect& parent, const RectPlacement& placement, float scale);

// The even shrink (at most 1) that makes `placed`, placed by `placement` at `scale`, fit `parent` with the
// placement's fit margin around it; 1 without a fit margin.
float FitFactor(const LayoutRect& parent, const LayoutRect& placed, const RectPlacement& placement, float scale);

// Pixels per reference unit of a canvas scaled with the screen size: the geometric blend of the width
// and height ratios, weighted by `match` (0 = width only, 1 = height only). Non-positive sizes give 1.
float ScreenMatchScale(Vec2 screen, Vec2 reference, float match);

}  // namespace Match3::Platform
