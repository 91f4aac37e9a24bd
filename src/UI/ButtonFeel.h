// The press feel of every built button: the button shrinks a little while held and springs back when
// released or left. It runs on real time, so buttons keep their feel while the game is paused.
#pragma once

#include "Platform/Scene/Component.h"

namespace Match3::UI {

class ButtonFeel : public Platform::Component {
public:
    static constexpr float PressedScale = 0.94f;
    static constexpr float PressSeconds = 0.08f;
    static constexpr float ReleaseSeconds = 0.16f;

    // Pointer events of the button on the same object.
    void PointerDown();
    void PointerUp();
    void PointerExit();

protected:
    // Listens to the button on its object (add the button first).
    void Awake() override;
    void OnDisable() override;

private:
    void ScaleTo(float scale, float seconds, bool overshoot);
    void Stop();
};

}  // namespace Match3::UI
