// Dragging, wheel scrolling and the limits of a vertical scroll view.
#include "Platform/UI/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "Platform/Engine/Engine.h"
#include "Platform/Render/Graphics.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/PointerEvents.h"
#include "Platform/UI/RectMask.h"
#include "Platform/UI/RectTransform.h"

namespace Match3::Platform {
namespace {

bool Holds(const LayoutRect& rect, Vec2 point) {
    return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y && point.y < rect.y + rect.height;
}

// The walk starts at the parent, so a node is not below itself; Update tests for the view's own
// object separately.
bool Below(const GameObject& node, const GameObject& ancestor) {
    for (auto parent = node.GetTransform().Parent(); parent; parent = parent->GetTransform().Parent()) {
        if (parent.get() == &ancestor) return true;
    }
    return false;
}

}  // namespace

void ScrollView::Awake() {
    if (!Object().GetComponent<RectMask>()) Object().AddComponent<RectMask>();
}

// New content keeps the current scroll position, clamped to its own range. Null just drops the old
// content and leaves the position alone.
void ScrollView::SetContent(const std::shared_ptr<GameObject>& content) {
    _content = content;
    if (!content) return;
    auto layout = content->GetComponent<RectTransform>();
    if (!layout) layout = content->AddComponent<RectTransform>();
    // Pinned to the viewport's top edge, as wide as the content's own size says.
    layout->SetAnchor({0.5f, 1.0f});
    // With anchor and pivot both on the top edge, an offset of 0 shows the top of the content, and
    // the scroll position can serve directly as the upward offset.
    layout->SetPivot({0.5f, 1.0f});
    SetPosition(_position);
}

// Works in reference units, like the content's size: 600 pixels at scale 1.5 are 400 units. When
// the view has no place on a canvas, its own sizeDelta stands in.
float ScrollView::ViewportHeight() const {
    const Graphics& graphics = GetEngine().GetGraphics();
    const Vec2 screen{static_cast<float>(graphics.Width()), static_cast<float>(graphics.Height())};
    const auto located = Canvas::Locate(Object(), screen);
    if (located && located->scale > 0.0f) return located->rect.height / located->scale;
    const auto layout = Object().GetComponent<RectTransform>();
    return layout ? layout->Placement().sizeDelta.y : 0.0f;
}

float ScrollView::MaxPosition() const {
    const auto content = _content.lock();
    const auto layout = content ? content->GetComponent<RectTransform>() : nullptr;
    if (!layout) return 0.0f;
    // Content 1000 high in a 400 viewport scrolls up to 600; shorter content gives 0, which also
    // keeps the clamp bounds in SetPosition in order.
    return std::max(0.0f, layout->Placement().sizeDelta.y - ViewportHeight());
}

void ScrollView::SetPosition(float position) {
    // Non-finite input is replaced first, since clamp would let NaN through.
    _position = std::clamp(std::isfinite(position) ? position : 0.0f, 0.0f, MaxPosition());
    Place();
}

void ScrollView::Place() {
    const auto content = _content.lock();
    if (!content) return;
    if (const auto layout = content->GetComponent<RectTransform>()) layout->SetAnchoredPosition({0.0f, _position});
}

void ScrollView::Update() {
    Engine& engine = GetEngine();
    const Input& input = engine.GetInput();
    const Graphics& graphics = engine.GetGraphics();
    const Vec2 screen{static_cast<float>(graphics.Width()), static_cast<float>(graphics.Height())};
    const auto located = Canvas::Locate(Object(), screen);
    if (!located || located->scale <= 0.0f) return;
    const Vec2 point = input.PointerPosition();
    const bool over = Holds(located->rect, point);

    if (input.PointerPressedThisFrame()) {
        _tracking = false;
        _dragging = false;
        // Not when something drawn over the view (a dialog, its dimmer) takes the press.
        const auto dispatcher = engine.FindFirst<PointerDispatcher>();
        const auto under = dispatcher ? dispatcher->TargetAt(point) : nullptr;
        // A press on empty space, on the view or on one of its descendants may start a drag, so
        // buttons inside the content do not block scrolling.
        if (over && (!under || under.get() == &Object() || Below(*under, Object()))) {
            _tracking = true;
            _pressY = point.y;
            // The drag is measured from the press rather than frame by frame, so a pull past the
            // limit has to be retraced before the content moves back.
            _pressPosition = _position;
        }
    }
    // The release frame is included so that the last movement still counts; tracking is cleared
    // further down for the same reason.
    if (_tracking && (input.PointerHeld() || input.PointerReleasedThisFrame())) {
        const float moved = point.y - _pressY;  // y up: a finger moving up pulls the content up
        // The threshold is compared in screen pixels, before any division by the scale.
        if (!_dragging && std::fabs(moved) >= DragThreshold) {
            _dragging = true;
            // Runs once per drag, and a button still pressed is released without a click, so
            // dragging a list by one of its buttons does not activate it.
            if (const auto dispatcher = engine.FindFirst<PointerDispatcher>()) dispatcher->CancelPress();
        }
        // From position 50, a move of 60 pixels at scale 2 gives 80.
        if (_dragging) SetPosition(_pressPosition + moved / located->scale);
    }
    if (!input.PointerHeld()) {
        _tracking = false;
        _dragging = false;
    }
    // Positive wheel values lower the position, towards the top of the content.
    if (input.WheelThisFrame() != 0.0f && over) SetPosition(_position - input.WheelThisFrame() * WheelStep);
    // The content may have grown or shrunk since.
    if (_position > MaxPosition()) SetPosition(_position);
}

}  // namespace Match3::Platform
