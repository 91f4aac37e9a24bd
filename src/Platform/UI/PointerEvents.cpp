// The topmost-first hit test and the per-frame delivery of the pointer to buttons.
#include "Platform/UI/PointerEvents.h"

#include <algorithm>

#include "Platform/Engine/Engine.h"
#include "Platform/Render/Graphics.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Image.h"

namespace Match3::Platform {
namespace {

bool Holds(const LayoutRect& rect, Vec2 point) {
    return rect.width > 0.0f && rect.height > 0.0f && point.x >= rect.x && point.x < rect.x + rect.width &&
           point.y >= rect.y && point.y < rect.y + rect.height;
}

}  // namespace

// One pass keeps the best index so far, so the candidates need no sorting. With (sort order, draw
// index) pairs (1, 5), (2, 0) and (2, 3) all holding the point, the best moves from 0 to 1 to 2.
std::optional<std::size_t> TopmostHit(std::span<const PointerHitCandidate> candidates, Vec2 point) {
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const PointerHitCandidate& c = candidates[i];
        if (!Holds(c.rect, point)) continue;
        if (best) {
            const PointerHitCandidate& b = candidates[*best];
            // Sort order decides first and the draw index counts only between equals; on a full
            // tie the later candidate replaces the earlier.
            if (c.sortOrder < b.sortOrder || (c.sortOrder == b.sortOrder && c.drawIndex < b.drawIndex)) continue;
        }
        best = i;
    }
    return best;
}

// Add ignores a canvas it already holds.
void PointerEvents::OnEnable() { PointerDispatcher::Of(GetEngine())->Add(Handle<PointerEvents>()); }

void PointerEvents::OnDisable() {
    // Only an existing dispatcher: while the engine shuts down none may be made.
    if (auto dispatcher = GetEngine().FindFirst<PointerDispatcher>()) dispatcher->Remove(*this);
}

std::shared_ptr<PointerDispatcher> PointerDispatcher::Of(Engine& engine) {
    if (auto found = engine.FindFirst<PointerDispatcher>()) return found;
    return engine.PersistentScene().CreateObject(ObjectName)->AddComponent<PointerDispatcher>();
}

// The list order is the tie-break between canvases of equal sort order, so new ones go to the end;
// a canvas disabled and enabled again therefore moves behind its equals in the list.
void PointerDispatcher::Add(const std::weak_ptr<PointerEvents>& canvas) {
    const auto added = canvas.lock();
    if (!added) return;
    const bool known = std::any_of(_canvases.begin(), _canvases.end(),
                                   [&](const std::weak_ptr<PointerEvents>& c) { return c.lock() == added; });
    if (!known) _canvases.push_back(canvas);
}

// Expired entries are swept out in the same pass.
void PointerDispatcher::Remove(const PointerEvents& canvas) {
    std::erase_if(_canvases, [&](const std::weak_ptr<PointerEvents>& c) {
        const auto locked = c.lock();
        return !locked || locked.get() == &canvas;
    });
}

// The list is built afresh on each call, so a hit test after a callback sees whatever the callback
// changed. Topmost relies on the order returned here.
std::vector<CanvasButton> PointerDispatcher::Targets() const {
    Graphics& graphics = GetEngine().GetGraphics();
    const Vec2 screen{static_cast<float>(graphics.Width()), static_cast<float>(graphics.Height())};

    struct Layer {
        int sortOrder;
        std::shared_ptr<Canvas> canvas;
    };
    std::vector<Layer> layers;
    for (const auto& weak : _canvases) {
        const auto events = weak.lock();
        if (!events || !events->IsActiveAndEnabled()) continue;
        auto canvas = events->Object().GetComponent<Canvas>();
        // Braced initialisers are evaluated left to right, so the sort order is read before the
        // pointer is moved away.
        if (canvas && canvas->Registered()) layers.push_back({canvas->SortOrder(), std::move(canvas)});
    }
    // Drawing order: sort order, then registration.
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.sortOrder < b.sortOrder; });
    std::vector<CanvasButton> targets;
    for (const Layer& layer : layers) layer.canvas->CollectButtons(screen, targets);
    return targets;
}

namespace {

// The topmost target under the point, or none.
std::optional<std::size_t> Topmost(const std::vector<CanvasButton>& targets, Vec2 point) {
    std::vector<PointerHitCandidate> candidates;
    candidates.reserve(targets.size());
    // Targets come in drawing order, so the index alone orders them.
    for (std::size_t i = 0; i < targets.size(); ++i) candidates.push_back({0, static_cast<int>(i), targets[i].rect});
    return TopmostHit(candidates, point);
}

}  // namespace

// The topmost target is chosen first and its button read afterwards; filtering for buttons earlier
// would let a press through a covering image.
std::shared_ptr<Button> PointerDispatcher::ButtonAt(Vec2 point) const {
    const auto targets = Targets();
    const auto hit = Topmost(targets, point);
    return hit ? targets[*hit].button : nullptr;
}

std::shared_ptr<GameObject> PointerDispatcher::TargetAt(Vec2 point) const {
    const auto targets = Targets();
    const auto hit = Topmost(targets, point);
    return hit ? targets[*hit].object.lock() : nullptr;
}

bool PointerDispatcher::OverButton(Vec2 point) const { return Topmost(Targets(), point).has_value(); }

// A button disabled or destroyed during the press counts as none, so it receives no further
// pointer events from here.
std::shared_ptr<Button> PointerDispatcher::Pressed() const {
    auto pressed = _pressed.lock();
    return pressed && pressed->IsActiveAndEnabled() ? pressed : nullptr;
}

// The button is fetched before the reset and told after it, so its handler already finds no press
// in progress. The later release then finds nothing pressed and returns before any click.
void PointerDispatcher::CancelPress() {
    const auto pressed = Pressed();
    _pressed.reset();
    _over = false;
    if (pressed) pressed->OnPointerUp();
}

// Press is handled before release, so a tap that starts and ends within one frame still gives
// down, up and click in this one call.
void PointerDispatcher::Update() {
    const Input& input = GetEngine().GetInput();
    const Vec2 point = input.PointerPosition();

    if (input.PointerPressedThisFrame()) {
        // A press whose release was never seen ends before the next one begins.
        if (auto stale = Pressed()) stale->OnPointerUp();
        const auto hit = ButtonAt(point);
        // The press is recorded before the button hears of it, so a handler that calls Pressed or
        // CancelPress acts on the new press.
        _pressed = hit;
        _over = hit != nullptr;
        if (hit) hit->OnPointerDown();
    } else if (auto pressed = Pressed(); pressed && _over && ButtonAt(point) != pressed) {
        // Clearing the flag makes the exit fire once per press. Moving back does not set it again,
        // yet a release over the button still clicks, because the click depends on a new hit test.
        _over = false;
        pressed->OnPointerExit();
    }

    if (input.PointerReleasedThisFrame()) {
        const auto pressed = Pressed();
        // The state is cleared before the callbacks, so they may cancel or query the press without
        // meeting a stale one.
        _pressed.reset();
        _over = false;
        if (!pressed) return;
        pressed->OnPointerUp();
        // The hit test runs after the pointer-up, so a canvas disabled by that handler no longer
        // yields a click.
        if (ButtonAt(point) == pressed) pressed->OnPointerClick();
    }
}

}  // namespace Match3::Platform
