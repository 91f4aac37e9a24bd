// Press feel tweens on the unscaled clock.
#include "UI/ButtonFeel.h"

#include "Platform/Diagnostics/Log.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Tween/TweenManager.h"
#include "Platform/UI/Button.h"

namespace Match3::UI {

void ButtonFeel::Awake() {
    const auto button = Object().GetComponent<Platform::Button>();
    if (!button) {
        Platform::Log::Warning("[ButtonFeel] No button on " + Object().Name() + ".");
        return;
    }
    // The listener holds a weak handle, not `this`, so a pointer event that arrives after the
    // component is gone does nothing. A disabled one ignores events too, which keeps a hidden
    // button from starting a tween.
    button->AddPointerListener([self = Handle<ButtonFeel>()](Platform::PointerPhase phase) {
        const auto feel = self.lock();
        if (!feel || !feel->IsActiveAndEnabled()) return;
        switch (phase) {
            case Platform::PointerPhase::Down: feel->PointerDown(); break;
            case Platform::PointerPhase::Up: feel->PointerUp(); break;
            case Platform::PointerPhase::Exit: feel->PointerExit(); break;
        }
    });
}

void ButtonFeel::PointerDown() { ScaleTo(PressedScale, PressSeconds, false); }
void ButtonFeel::PointerUp() { ScaleTo(1.0f, ReleaseSeconds, true); }
void ButtonFeel::PointerExit() { ScaleTo(1.0f, ReleaseSeconds, true); }

// The tween is killed before the scale is reset; the other way round it could write its own scale
// over the reset. A button disabled while held at 0.94 therefore comes back at full size.
void ButtonFeel::OnDisable() {
    Stop();
    GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

// The object's address is the key here, and ScaleTo tweens that same object.
void ButtonFeel::Stop() { GetEngine().Tweens().Kill(static_cast<const void*>(&Object())); }

void ButtonFeel::ScaleTo(float scale, float seconds, bool overshoot) {
    // From wherever the running tween left the scale.
    Stop();
    const Platform::ObjectHandle object = Object().weak_from_this();
    GetEngine()
        .Tweens()
        .Scale(object, scale, seconds)
        ->SetEase(overshoot ? Platform::Ease::OutBack : Platform::Ease::Default)
        .SetUnscaled();
}

}  // namespace Match3::UI
