// Choosing an element's place by the window's shape.
#include "UI/ShapeLayout.h"

#include "Platform/Engine/Engine.h"
#include "Platform/Render/Graphics.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/UI/RectTransform.h"

namespace Match3::UI {

Platform::RectPlacement PlaceAt(Platform::Vec2 anchor, Platform::Vec2 offset, Platform::Vec2 size) {
    Platform::RectPlacement placement;
    // Both corners on one point make the size delta the real size. Callers that want a stretched
    // element overwrite the corners and the pivot afterwards.
    placement.anchorMin = placement.anchorMax = anchor;
    placement.sizeDelta = size;
    placement.anchoredPosition = offset;
    return placement;
}

void PlaceByShape(Platform::GameObject& element, const Platform::RectPlacement& tall, const Platform::RectPlacement& wide,
                  std::optional<float> wideScale) {
    // An element keeps a single layout, so placing it again replaces its places instead of adding
    // a second component that would compete for the same rectangle.
    auto layout = element.GetComponent<ShapeLayout>();
    if (!layout) layout = element.AddComponent<ShapeLayout>();
    layout->SetPlaces(tall, wide, wideScale);
    layout->ApplyToWindow();
}

void ShapeLayout::SetPlaces(const Platform::RectPlacement& tall, const Platform::RectPlacement& wide,
                            std::optional<float> wideScale) {
    _tall = tall;
    _wide = wide;
    _wideScale = wideScale;
    // Forgetting the last shape forces the next Apply to write. Otherwise new places would wait
    // until the window changed shape.
    _applied.reset();
}

void ShapeLayout::Apply(Platform::Vec2 screen) {
    const bool beside = Beside(screen);
    // Update calls this repeatedly, but the rectangle is written only when the shape flips. An
    // empty _applied equals neither value, so the first call passes. A square window, such as 1000
    // x 1000, counts as tall.
    if (_applied == beside) return;
    _applied = beside;
    const auto rect = Object().GetComponent<Platform::RectTransform>();
    if (rect) {
        // The fit margin belongs to the element, not to either place.
        const float fit = rect->Placement().fitMargin;
        Platform::RectPlacement placement = beside ? _wide : _tall;
        placement.fitMargin = fit;
        rect->SetPlacement(placement);
    }
    if (_wideScale) {
        // The tall shape sets 1 again, which undoes an earlier wide scale.
        const float scale = beside ? *_wideScale : 1.0f;
        GetTransform().SetLocalScale({scale, scale, 1.0f});
    }
}

void ShapeLayout::ApplyToWindow() {
    const auto& graphics = GetEngine().GetGraphics();
    Apply({static_cast<float>(graphics.Width()), static_cast<float>(graphics.Height())});
}

void ShapeLayout::Start() { ApplyToWindow(); }

void ShapeLayout::Update() { ApplyToWindow(); }

}  // namespace Match3::UI
