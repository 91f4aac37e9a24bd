// A scene object: a name, an active flag, a transform and components. Owned by its scene;
// everything else refers to it through std::weak_ptr.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "Platform/Scene/Component.h"
#include "Platform/Scene/Transform.h"

namespace Match3::Platform {

class Engine;
class Scene;

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(Scene& scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene& GetScene() const { return *_scene; }
    Engine& GetEngine() const;

    // Adds a component; Awake and OnEnable run at once when the object is active in the hierarchy.
    template <class T, class... Args>
    std::shared_ptr<T> AddComponent(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        Attach(component, typeid(T));
        return component;
    }

    // The first live component of exactly type T on this object, or null.
    template <class T>
    std::shared_ptr<T> GetComponent() const {
        for (const auto& entry : _components) {
            if (entry.type == typeid(T) && entry.component->IsAlive()) {
                return std::static_pointer_cast<T>(entry.component);
            }
        }
        return nullptr;
    }

    bool ActiveSelf() const { return _active; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    bool IsAlive() const { return !_destroyRequested && !_destroyed; }
    // Requests destruction of this object, its children and their components at the end of the frame.
    void Destroy();

    // Creates a child object in the same scene.
    std::shared_ptr<GameObject> CreateChild(std::string name);

private:
    friend class Scene;
    friend class Transform;

    struct Entry {
        std::type_index type;
        std::shared_ptr<Component> component;
    };

    void Attach(const std::shared_ptr<Component>& component, std::type_index type);
    // Calls OnEnable/OnDisable on the subtree after an activation change.
    void PropagateActivation(bool nowActive, bool isRoot);
    void DisableAll();
    void DestroyAll();

    Scene* _scene;  // the scene that owns this object; updated when the object moves to the persistent scene
    std::string _name;
    Transform _transform;
    bool _active = true;
    bool _destroyRequested = false;
    bool _destroyed = false;
    std::vector<Entry> _components;
};

using ObjectHandle = std::weak_ptr<GameObject>;

}  // namespace Match3::Platform
