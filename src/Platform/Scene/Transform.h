// Position, z rotation and scale of a scene object relative to its parent; world values are composed on demand.
#pragma once

#include <memory>
#include <vector>

#include "Platform/Math/Vector.h"

namespace Match3::Platform {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(owner) {}

    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 position) { _localPosition = position; }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 scale) { _localScale = scale; }
    // Degrees, counter-clockwise.
    float LocalRotation() const { return _localRotation; }
    void SetLocalRotation(float degrees) { _localRotation = degrees; }

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    float Rotation() const;
    // The product of the scales up the hierarchy (rotation ignored).
    Vec3 LossyScale() const;

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // Re-parents; with worldPositionStays the world position is kept, otherwise the local values are.
    void SetParent(const std::shared_ptr<GameObject>& parent, bool worldPositionStays = false);
    std::shared_ptr<GameObject> Parent() const { return _parent.lock(); }
    // Live children in the order they were attached.
    std::vector<std::shared_ptr<GameObject>> Children() const;
    // Moves this object to the front of its parent's children (drawn first, behind its siblings).
    void SetAsFirstSibling();

    GameObject& Object() const { return _owner; }

private:
    friend class GameObject;
    friend class Scene;
    void DetachChild(const GameObject& child);

    GameObject& _owner;
    Vec3 _localPosition{};
    Vec3 _localScale{1.0f, 1.0f, 1.0f};
    float _localRotation = 0.0f;
    std::weak_ptr<GameObject> _parent;
    std::vector<std::weak_ptr<GameObject>> _children;
};

}  // namespace Match3::Platform
