// The board input gate's view of the canvases' buttons.
#include "UI/CanvasPointerTargets.h"

#include "Platform/Engine/Engine.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/UI/PointerEvents.h"

namespace Match3::UI {

void CanvasPointerTargets::Install(Platform::Engine& engine) {
    const auto dispatcher = Platform::PointerDispatcher::Of(engine);
    auto targets = dispatcher->Object().GetComponent<CanvasPointerTargets>();
    if (!targets) targets = dispatcher->Object().AddComponent<CanvasPointerTargets>();
    // Again for an existing one: a test or another engine may have registered something else since.
    Input::BoardInputGate::RegisterPointerTargets(targets);
}

void CanvasPointerTargets::OnEnable() { Input::BoardInputGate::RegisterPointerTargets(Handle<CanvasPointerTargets>()); }

bool CanvasPointerTargets::OverButton(Platform::Vec2 screenPoint) const {
    if (!IsActiveAndEnabled()) return false;
    const auto dispatcher = Object().GetComponent<Platform::PointerDispatcher>();
    return dispatcher && dispatcher->OverButton(screenPoint);
}

}  // namespace Match3::UI
