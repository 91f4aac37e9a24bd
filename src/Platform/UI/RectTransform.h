// The layout of an interface element: where its rectangle sits in its parent's, in reference units.
// The canvas above it works the pixels out when it draws.
#pragma once

#include "Platform/Scene/Component.h"
#include "Platform/UI/RectLayout.h"

namespace Match3::Platform {

class RectTransform : public Component {
public:
    const RectPlacement& Placement() const { return _placement; }
    void SetPlacement(const RectPlacement& placement) { _placement = placement; }

    // Both anchors at one point of the parent.
    void SetAnchor(Vec2 point) { _placement.anchorMin = _placement.anchorMax = point; }
    void SetAnchors(Vec2 min, Vec2 max) {
        _placement.anchorMin = min;
        _placement.anchorMax = max;
    }
    void SetPivot(Vec2 pivot) { _placement.pivot = pivot; }
    // With one-point anchors this is the element's size.
    void SetSizeDelta(Vec2 size) { _placement.sizeDelta = size; }
    void SetAnchoredPosition(Vec2 position) { _placement.anchoredPosition = position; }
    // Shrinks to fit the parent with `margin` reference units around it (see RectPlacement::fitMargin).
    void SetFitMargin(float margin) { _placement.fitMargin = margin; }

private:
    RectPlacement _placement;
};

}  // namespace Match3::Platform
