// Tells the board's swipe input whether a canvas button lies under a screen point, so a press on a
// button never becomes a board swipe. It sits beside the engine's pointer dispatcher and lives as long
// as the engine.
#pragma once

#include "Input/BoardInputGate.h"
#include "Platform/Scene/Component.h"

namespace Match3::Platform {
class Engine;
}

namespace Match3::UI {

class CanvasPointerTargets : public Platform::Component, public Input::IPointerTargets {
public:
    // Adds it (once per engine) and registers it with the board input gate.
    static void Install(Platform::Engine& engine);

    bool OverButton(Platform::Vec2 screenPoint) const override;

protected:
    void OnEnable() override;
};

}  // namespace Match3::UI
