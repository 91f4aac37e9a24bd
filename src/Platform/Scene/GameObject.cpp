// Scene objects: components, activation and destruction requests.
#include "Platform/Scene/GameObject.h"

#include "Platform/Scene/Scene.h"

namespace Match3::Platform {

GameObject::GameObject(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)), _transform(*this) {}

GameObject::~GameObject() {
    // Components may outlive their object through shared references; they must not reach it.
    for (const auto& entry : _components) entry.component->_owner = nullptr;
}

Engine& GameObject::GetEngine() const { return _scene->GetEngine(); }

bool GameObject::ActiveInHierarchy() const {
    if (!_active || !IsAlive()) return false;
    auto parent = _transform.Parent();
    return !parent || parent->ActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (_active == active || _destroyed) return;
    const bool wasActive = ActiveInHierarchy();
    _active = active;
    const bool nowActive = ActiveInHierarchy();
    if (wasActive != nowActive) PropagateActivation(nowActive, true);
}

void GameObject::PropagateActivation(bool nowActive, bool isRoot) {
    // An inactive descendant keeps its own subtree inactive whatever happens above it.
    if (!isRoot && !_active) return;
    // Copy: a callback may add components.
    const auto entries = _components;
    for (const auto& entry : entries) {
        if (nowActive) {
            if (entry.component->Enabled()) {
                entry.component->RunAwake();
                entry.component->RunEnable();
            }
        } else {
            entry.component->RunDisable();
        }
    }
    for (const auto& child : _transform.Children()) child->PropagateActivation(nowActive, false);
}

void GameObject::Attach(const std::shared_ptr<Component>& component, std::type_index type) {
    component->_owner = this;
    _components.push_back(Entry{type, component});
    _scene->Index(component, type);
    if (ActiveInHierarchy()) {
        component->RunAwake();
        component->RunEnable();
    }
}

void GameObject::Destroy() {
    if (_destroyRequested || _destroyed) return;
    _destroyRequested = true;
    for (const auto& child : _transform.Children()) child->Destroy();
    _scene->RequestFlush();
}

std::shared_ptr<GameObject> GameObject::CreateChild(std::string name) {
    auto child = _scene->CreateObject(std::move(name));
    child->GetTransform().SetParent(shared_from_this());
    return child;
}

void GameObject::DisableAll() {
    for (const auto& entry : _components) entry.component->RunDisable();
}

void GameObject::DestroyAll() {
    _destroyed = true;
    for (const auto& entry : _components) entry.component->RunDestroy();
    // Release the components now, so weak handles expire even while someone still holds this object.
    for (const auto& entry : _components) entry.component->_owner = nullptr;
    _components.clear();
}

}  // namespace Match3::Platform
