// A loaded scene: owns its scene objects, indexes components by exact type, runs their frame callbacks
// and applies deferred destruction at one point of the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "Platform/Scene/GameObject.h"

namespace Match3::Platform {

class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return _name; }
    Engine& GetEngine() const { return _engine; }

    std::shared_ptr<GameObject> CreateObject(std::string name);
    // The first live object with this name, or null.
    std::shared_ptr<GameObject> FindObject(const std::string& name) const;
    // The first live component of exactly type T, or null.
    template <class T>
    std::shared_ptr<T> FindFirst() const {
        auto it = _byType.find(typeid(T));
        if (it == _byType.end()) return nullptr;
        for (const auto& weak : it->second) {
            if (auto component = weak.lock(); component && component->IsAlive()) {
                return std::static_pointer_cast<T>(component);
            }
        }
        return nullptr;
    }
    std::size_t ObjectCount() const { return _objects.size(); }

    // Frame phases, called by the engine.
    void RunStartAndUpdate();
    // Destroys what was requested this frame; returns true when anything was destroyed.
    bool FlushDestroyed();
    // Destroys every object (scene unload).
    void DestroyEverything();

private:
    friend class GameObject;
    friend class Component;
    friend class Engine;

    void Index(const std::shared_ptr<Component>& component, std::type_index type);
    void Adopt(std::shared_ptr<GameObject> object);  // moves an object into this scene (persistent objects)
    std::shared_ptr<GameObject> Release(const GameObject& object);
    void RequestFlush() { _flushPending = true; }

    Engine& _engine;
    std::string _name;
    std::vector<std::shared_ptr<GameObject>> _objects;
    std::vector<std::weak_ptr<Component>> _components;  // creation order, for the frame callbacks
    // RunStartAndUpdate's snapshot, kept between frames and walked again while the component list is
    // unchanged; dropped before anything is destroyed, so weak handles still expire at once.
    std::vector<std::shared_ptr<Component>> _snapshotMemory;
    std::uint64_t _componentsVersion = 0;  // bumped whenever _components changes
    std::uint64_t _snapshotVersion = ~std::uint64_t{0};
    int _walkDepth = 0;
    std::unordered_map<std::type_index, std::vector<std::weak_ptr<Component>>> _byType;
    bool _flushPending = false;
};

}  // namespace Match3::Platform
