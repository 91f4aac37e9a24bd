// Pointer hit-testing of screen-overlay canvases and delivery of pointer-down, pointer-up, pointer-exit
// and click to the button under the pointer, topmost first (canvas sort order, then last drawn).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "Platform/Math/Vector.h"
#include "Platform/Scene/Component.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/RectLayout.h"

namespace Match3::Platform {

class Button;
class Engine;
class GameObject;

// One pointer target as the hit test sees it: its canvas's sort order, its place in the drawing order
// and its rectangle in screen pixels (origin bottom-left, y up, as the pointer position).
struct PointerHitCandidate {
    int sortOrder = 0;
    int drawIndex = 0;
    LayoutRect rect;
};

// The index of the topmost candidate whose rectangle holds `point`: the highest sort order, then the
// highest draw index (drawn last); rectangles include their lower and left edges, not the upper and
// right ones, so two touching buttons never both take a point. Empty rectangles are never hit.
std::optional<std::size_t> TopmostHit(std::span<const PointerHitCandidate> candidates, Vec2 point);

// The pointer hit-testing of one canvas: on the canvas's object, it lets that canvas's buttons take
// pointer input. A canvas without it is only drawn (a title, a display).
class PointerEvents : public Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Delivers the pointer to the buttons of every hit-testing canvas, once a frame before the scene's own
// components update. One lives per engine, on a persistent object made when the first hit-testing
// canvas is enabled.
class PointerDispatcher : public Component {
public:
    static constexpr const char* ObjectName = "Pointer Events";

    // The engine's dispatcher, made on first use.
    static std::shared_ptr<PointerDispatcher> Of(Engine& engine);

    void Add(const std::weak_ptr<PointerEvents>& canvas);
    void Remove(const PointerEvents& canvas);

    // The topmost button under a screen point (pixels, origin bottom-left), or null; null too when an
    // image that swallows the pointer lies above every button there.
    std::shared_ptr<Button> ButtonAt(Vec2 point) const;
    // Whether any pointer target (a button or a swallowing image) lies under the point.
    bool OverButton(Vec2 point) const;
    // The element of the topmost pointer target (a button or a swallowing image) under the point, or null.
    std::shared_ptr<GameObject> TargetAt(Vec2 point) const;
    // Every pointer target of the hit-testing canvases, in drawing order (the last drawn is topmost).
    std::vector<CanvasButton> Targets() const;
    // The button that took the current press, while the pointer is held.
    std::shared_ptr<Button> Pressed() const;
    // Ends the current press without a click (a scroll view took the drag): the button sees its
    // pointer-up now and nothing when the pointer is released.
    void CancelPress();

protected:
    void Update() override;

private:
    std::vector<std::weak_ptr<PointerEvents>> _canvases;  // registration order breaks sort-order ties
    std::weak_ptr<Button> _pressed;
    bool _over = false;  // the pointer is over the pressed button
};

}  // namespace Match3::Platform
