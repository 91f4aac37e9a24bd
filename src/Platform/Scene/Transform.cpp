// Transform composition: world = parent world * translate * rotate(z) * scale.
#include "Platform/Scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Platform/Scene/GameObject.h"

namespace Match3::Platform {
namespace {

// Turns the local position, z rotation and scale of a transform into world values by walking the
// weak parent links up to the root. Nothing is cached, so a change to an ancestor shows in the
// next query. Points go through the composed matrix or its inverse, while rotation and scale are
// gathered by separate walks. Re-parenting has to keep the child's parent link and the parent's
// child list in step.
struct Affine {
    // x' = a*x + b*y + tx ; y' = c*x + d*y + ty ; z' = z + tz
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0;

    // Scales first, then rotates, then moves. With 90 degrees and scale (2, 3) the matrix is about
    // a=0, b=-3, c=2, d=0, so point (1, 0) lands at (0, 2) plus the position.
    static Affine Local(Vec3 position, float degrees, Vec3 scale) {
        const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        const float cs = std::cos(radians);
        const float sn = std::sin(radians);
        return {cs * scale.x, -sn * scale.y, sn * scale.x, cs * scale.y, position.x, position.y, position.z};
    }
    // The result applies `local` first and this one second, so the parent must be the left
    // operand.
    Affine Then(const Affine& local) const {
        return {a * local.a + b * local.c, a * local.b + b * local.d, c * local.a + d * local.c,
                c * local.b + d * local.d, a * local.tx + b * local.ty + tx, c * local.tx + d * local.ty + ty,
                local.tz + tz};
    }
    Vec3 Apply(Vec3 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty, p.z + tz}; }
    Vec3 ApplyInverse(Vec3 p) const {
        const float det = a * d - b * c;
        // A zero x or y scale flattens the plane and has no inverse; x and y become 0 instead of
        // being divided by zero.
        if (std::fabs(det) < 1e-12f) return {0, 0, p.z - tz};
        const float x = p.x - tx;
        const float y = p.y - ty;
        return {(d * x - b * y) / det, (-c * x + a * y) / det, p.z - tz};
    }
};

Affine WorldOf(const Transform& transform) {
    const Affine local = Affine::Local(transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale());
    if (auto parent = transform.Parent()) return WorldOf(parent->GetTransform()).Then(local);
    return local;
}

}  // namespace

Vec3 Transform::Position() const {
    // The local position is expressed in the parent's space, so this object's own rotation and
    // scale play no part.
    if (auto parent = Parent()) return parent->GetTransform().TransformPoint(_localPosition);
    return _localPosition;
}

void Transform::SetPosition(Vec3 world) {
    if (auto parent = Parent()) {
        _localPosition = parent->GetTransform().InverseTransformPoint(world);
    } else {
        _localPosition = world;
    }
}

float Transform::Rotation() const {
    // The sum is not wrapped: 350 under a parent at 20 gives 370.
    float total = _localRotation;
    for (auto parent = Parent(); parent; parent = parent->GetTransform().Parent()) {
        total += parent->GetTransform()._localRotation;
    }
    return total;
}

Vec3 Transform::LossyScale() const {
    Vec3 scale = _localScale;
    for (auto parent = Parent(); parent; parent = parent->GetTransform().Parent()) {
        const Vec3 s = parent->GetTransform()._localScale;
        scale = {scale.x * s.x, scale.y * s.y, scale.z * s.z};
    }
    return scale;
}

Vec3 Transform::TransformPoint(Vec3 local) const { return WorldOf(*this).Apply(local); }

Vec3 Transform::InverseTransformPoint(Vec3 world) const { return WorldOf(*this).ApplyInverse(world); }

void Transform::SetParent(const std::shared_ptr<GameObject>& parent, bool worldPositionStays) {
    // Must be read before the parent changes, since it depends on the old chain.
    const Vec3 world = Position();
    // Detaching first keeps the child listed once when the same parent is given again; it then
    // moves to the end.
    if (auto old = Parent()) old->GetTransform().DetachChild(_owner);
    _parent = parent;
    if (parent) parent->GetTransform()._children.push_back(_owner.weak_from_this());
    if (worldPositionStays) SetPosition(world);
}

void Transform::SetAsFirstSibling() {
    const auto parent = Parent();
    if (!parent) return;
    auto& siblings = parent->GetTransform()._children;
    const auto self = std::find_if(siblings.begin(), siblings.end(),
                                   [&](const std::weak_ptr<GameObject>& weak) { return weak.lock().get() == &_owner; });
    // Moves one entry and keeps the order of the rest: [A, B, C] with C as self becomes [C, A, B].
    if (self != siblings.end()) std::rotate(siblings.begin(), self, self + 1);
}

std::vector<std::shared_ptr<GameObject>> Transform::Children() const {
    std::vector<std::shared_ptr<GameObject>> result;
    for (const auto& weak : _children) {
        if (auto child = weak.lock(); child && child->IsAlive()) result.push_back(child);
    }
    return result;
}

void Transform::DetachChild(const GameObject& child) {
    std::erase_if(_children, [&](const std::weak_ptr<GameObject>& weak) {
        auto locked = weak.lock();
        // Entries whose object is gone are dropped along the way.
        return !locked || locked.get() == &child;
    });
}

}  // namespace Match3::Platform
