// Scene object ownership, frame callbacks by index over a snapshot, and deferred destruction.
#include "Platform/Scene/Scene.h"

#include <algorithm>

namespace Match3::Platform {

// Owns the objects and drives their components through a frame: RunStartAndUpdate walks a snapshot
// of strong references, and FlushDestroyed later carries out the destruction requested meanwhile.
// Two version numbers tie them together: a change to the component list bumps one, and a snapshot
// stamped with a different number is rebuilt. Release and Adopt move an object between scenes, in
// that order, taking its index entries along.
Scene::Scene(Engine& engine, std::string name) : _engine(engine), _name(std::move(name)) {}

Scene::~Scene() { DestroyEverything(); }

std::shared_ptr<GameObject> Scene::CreateObject(std::string name) {
    auto object = std::make_shared<GameObject>(*this, std::move(name));
    _objects.push_back(object);
    return object;
}

std::shared_ptr<GameObject> Scene::FindObject(const std::string& name) const {
    for (const auto& object : _objects) {
        if (object->IsAlive() && object->Name() == name) return object;
    }
    return nullptr;
}

void Scene::Index(const std::shared_ptr<Component>& component, std::type_index type) {
    _components.push_back(component);
    ++_componentsVersion;
    _byType[type].push_back(component);
}

void Scene::RunStartAndUpdate() {
    // Snapshot: components added during this phase start on the next frame. The last frame's is walked
    // again while no component has come or gone since (a nested call always builds its own).
    std::vector<std::shared_ptr<Component>> snapshot = std::move(_snapshotMemory);
    // Read before any callback runs: if one adds a component and the version goes from 5 to 6, the
    // snapshot is still stamped 5 and the next frame rebuilds it.
    const std::uint64_t version = _componentsVersion;
    // A nested call cannot trust a matching version, because the outer call has moved the stored
    // snapshot out and left nothing to walk.
    if (_walkDepth > 0 || _snapshotVersion != version) {
        snapshot.clear();
        snapshot.reserve(_components.size());
        for (const auto& weak : _components) {
            auto component = weak.lock();
            // A started component with nothing to update has no more use for the walk.
            if (component && (!component->_started || component->_updates)) snapshot.push_back(std::move(component));
        }
    }
    ++_walkDepth;
    // All starts come before the first update, so an Update can rely on the Start of other
    // components active in this snapshot. One enabled only during the update pass is still
    // unstarted, is skipped below and starts next frame.
    for (const auto& component : snapshot) {
        if (!component->_started && component->IsActiveAndEnabled()) component->RunStart();
    }
    bool quieted = false;
    for (const auto& component : snapshot) {
        if (component->_updates && component->_started && component->IsActiveAndEnabled()) {
            component->RunUpdate();
            quieted = quieted || !component->_updates;
        }
    }
    --_walkDepth;
    _snapshotMemory = std::move(snapshot);
    // One that has just turned out to have nothing to update leaves the next snapshot.
    _snapshotVersion = quieted ? ~std::uint64_t{0} : version;
}

bool Scene::FlushDestroyed() {
    if (!_flushPending) return false;
    _snapshotMemory.clear();
    _snapshotVersion = ~std::uint64_t{0};
    // Covers a flush made during a walk: the walk puts its old snapshot back afterwards, and the
    // bump marks it as stale.
    ++_componentsVersion;
    bool any = false;
    // Destruction callbacks may request more destruction: repeat until nothing is pending.
    while (_flushPending) {
        // Cleared before the scan, so a request made by a callback in this pass raises it again
        // and brings another pass.
        _flushPending = false;
        // Victims are collected first because their callbacks may create objects, which would
        // invalidate iteration over _objects.
        std::vector<std::shared_ptr<GameObject>> doomed;
        std::vector<std::shared_ptr<Component>> doomedComponents;
        for (const auto& object : _objects) {
            if (object->_destroyRequested && !object->_destroyed) {
                doomed.push_back(object);
            } else if (!object->_destroyed) {
                // Only surviving objects are searched; a doomed object's components go with it in
                // DestroyAll.
                for (const auto& entry : object->_components) {
                    if (entry.component->_destroyRequested && !entry.component->_destroyed) {
                        doomedComponents.push_back(entry.component);
                    }
                }
            }
        }
        for (const auto& component : doomedComponents) component->RunDestroy();
        // Every doomed object is disabled before any is destroyed, so an OnDisable can still reach
        // components on the others. DestroyAll would otherwise have released some of them already.
        for (const auto& object : doomed) object->DisableAll();
        for (const auto& object : doomed) object->DestroyAll();
        for (const auto& object : doomed) {
            // A surviving parent must not keep a destroyed child in its list.
            if (auto parent = object->GetTransform().Parent()) parent->GetTransform().DetachChild(*object);
        }
        std::erase_if(_objects, [](const std::shared_ptr<GameObject>& o) { return o->_destroyed; });
        for (auto& object : _objects) {
            std::erase_if(object->_components, [](const GameObject::Entry& e) { return e.component->_destroyed; });
        }
        any = any || !doomed.empty() || !doomedComponents.empty();
    }
    // Entries are dropped by expiry, so a destroyed component still held elsewhere stays listed
    // until a later flush; the IsAlive checks keep it from being found or run.
    std::erase_if(_components, [](const std::weak_ptr<Component>& w) { return w.expired(); });
    for (auto& [type, list] : _byType) {
        std::erase_if(list, [](const std::weak_ptr<Component>& w) { return w.expired(); });
    }
    return any;
}

void Scene::DestroyEverything() {
    for (const auto& object : _objects) object->_destroyRequested = true;
    // With no objects left there is nothing to flush, so a repeated call, such as the destructor's
    // after an unload, returns at once.
    _flushPending = !_objects.empty();
    FlushDestroyed();
}

void Scene::Adopt(std::shared_ptr<GameObject> object) {
    object->_scene = this;
    for (const auto& entry : object->_components) Index(entry.component, entry.type);
    _objects.push_back(std::move(object));
}

// Hands over a strong reference, since erasing the entry may drop the last other one. The object's
// scene pointer still names this scene until Adopt changes it.
std::shared_ptr<GameObject> Scene::Release(const GameObject& object) {
    auto it = std::find_if(_objects.begin(), _objects.end(),
                           [&](const std::shared_ptr<GameObject>& o) { return o.get() == &object; });
    if (it == _objects.end()) return nullptr;
    auto released = *it;
    _objects.erase(it);
    _snapshotMemory.clear();
    _snapshotVersion = ~std::uint64_t{0};
    ++_componentsVersion;
    for (const auto& entry : released->_components) {
        std::erase_if(_components, [&](const std::weak_ptr<Component>& w) {
            auto locked = w.lock();
            // Expired entries are swept out in the same pass.
            return !locked || locked == entry.component;
        });
        auto& list = _byType[entry.type];
        std::erase_if(list, [&](const std::weak_ptr<Component>& w) {
            auto locked = w.lock();
            return !locked || locked == entry.component;
        });
    }
    return released;
}

}  // namespace Match3::Platform
