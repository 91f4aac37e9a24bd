// Component lifecycle steps, each inside the engine's error boundary.
#include "Platform/Scene/Component.h"

#include "Platform/Diagnostics/Errors.h"
#include "Platform/Engine/Guard.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Scene/Scene.h"

namespace Match3::Platform {

// Guards each lifecycle callback with flags so that it runs in order and no more often than
// allowed. GameObject and Scene drive the Run methods, while SetEnabled and Destroy turn requests
// into those steps or a pending flush. The flags are set before the callback, so a callback that
// re-enters sees the new state and one that fails is not repeated.
GameObject& Component::Object() const {
    if (_owner == nullptr) throw InvalidOperationError("The component's object has been destroyed.");
    return *_owner;
}

Transform& Component::GetTransform() const { return Object().GetTransform(); }

Engine& Component::GetEngine() const { return Object().GetEngine(); }

// IsAlive is tested first, so a destroyed component's cleared owner is not followed.
bool Component::IsActiveAndEnabled() const { return IsAlive() && _enabled && _owner->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled || _destroyed) return;
    _enabled = enabled;
    if (!_owner->ActiveInHierarchy()) return;
    if (enabled) {
        // A component that was disabled when its object first became active has not been awoken
        // yet.
        RunAwake();
        RunEnable();
    } else {
        RunDisable();
    }
}

void Component::Destroy() {
    if (_destroyRequested || _destroyed) return;
    _destroyRequested = true;
    _owner->GetScene().RequestFlush();
}

void Component::RunAwake() {
    if (_awoken || _destroyed) return;
    _awoken = true;
    Guarded("Awake", [this] { Awake(); });
}

void Component::RunEnable() {
    if (_enabledCalled || !_enabled || _destroyed || _destroyRequested) return;
    _enabledCalled = true;
    Guarded("OnEnable", [this] { OnEnable(); });
}

void Component::RunDisable() {
    if (!_enabledCalled) return;
    _enabledCalled = false;
    Guarded("OnDisable", [this] { OnDisable(); });
}

void Component::RunStart() {
    if (_started) return;
    _started = true;
    Guarded("Start", [this] { Start(); });
}

void Component::RunUpdate() {
    Guarded("Update", [this] { Update(); });
}

void Component::RunDestroy() {
    if (_destroyed) return;
    // Must precede setting _destroyed, so OnDisable still sees an undestroyed component; OnDestroy
    // is skipped if Awake never ran.
    RunDisable();
    _destroyed = true;
    if (_awoken) Guarded("OnDestroy", [this] { OnDestroy(); });
}

}  // namespace Match3::Platform
