// Base of every behaviour attached to a scene object.
//
// Lifecycle, in this fixed order:
//   Awake      once, when added to an object that is active in the hierarchy (else when it first becomes so)
//   OnEnable   after Awake, and whenever the component or its object becomes enabled and active again
//   Start      once, before the component's first Update (components added during a frame start next frame)
//   Update     every frame while enabled and active
//   OnDisable  when the component or its object is disabled, and before OnDestroy
//   OnDestroy  once, at the end of the frame in which Destroy was requested (or when its scene unloads)
// Every callback runs inside the engine's error boundary: an error is logged and the frame goes on.
#pragma once

#include <memory>

namespace Match3::Platform {

class Engine;
class GameObject;
class Transform;

class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // The owning object; throws once the component is destroyed and its object is gone.
    GameObject& Object() const;
    Transform& GetTransform() const;
    Engine& GetEngine() const;

    // False once the component (or its object) has been destroyed; a destroyed component is never called again.
    bool IsAlive() const { return !_destroyed && !_destroyRequested; }
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Requests destruction at the end of the frame.
    void Destroy();

    // A shared reference to this component as its own type (for registering and weak handles).
    template <class T>
    std::shared_ptr<T> Self() {
        return std::static_pointer_cast<T>(shared_from_this());
    }
    template <class T>
    std::weak_ptr<T> Handle() {
        return Self<T>();
    }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Does nothing; having run once, it takes the component out of the frame walk's updates.
    virtual void Update() { _updates = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;

    void RunAwake();
    void RunEnable();
    void RunDisable();
    void RunStart();
    void RunUpdate();
    void RunDestroy();

    GameObject* _owner = nullptr;  // the owning object outlives its components
    bool _enabled = true;
    bool _awoken = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not yet
    bool _started = false;
    bool _updates = true;  // cleared by the base Update: nothing to call each frame
    bool _destroyRequested = false;
    bool _destroyed = false;
};

}  // namespace Match3::Platform
