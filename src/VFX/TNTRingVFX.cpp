// The ring's flight: scale out (cubic-out) and alpha to zero (quadratic-in) together.
#include "VFX/TNTRingVFX.h"

#include <cmath>
#include <stdexcept>

#include "Platform/Diagnostics/Log.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Render/SpriteRenderer.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Tween/TweenManager.h"

namespace Match3::VFX {

// Play and Hide switch the ring object on and off. Build leaves it inactive, so a freshly built
// ring stays hidden until its first Play. SetRing keeps a weak reference, so the component does
// not keep its renderer alive.
std::shared_ptr<TNTRingVFX> TNTRingVFX::Build(const std::shared_ptr<Platform::GameObject>& parent,
                                              Platform::SpriteRef ring, int sortingOrder) {
    auto object = parent->CreateChild("TNTRing");
    auto component = object->AddComponent<TNTRingVFX>();
    auto renderer = object->AddComponent<Platform::SpriteRenderer>();
    renderer->SetSprite(std::move(ring));
    renderer->SetSortingOrder(sortingOrder);
    component->SetRing(renderer);
    object->SetActive(false);
    return component;
}

void TNTRingVFX::SetDuration(float seconds) {
    // The isfinite test is needed for NaN, which compares false with everything and would pass the
    // sign test.
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        throw std::invalid_argument("A ring's duration must be zero or positive.");
    }
    _duration = seconds;
}

Core::ViewTween TNTRingVFX::Play(Platform::Vec3 worldPos) {
    // Checked before anything is touched, so a missing renderer leaves the object's active state,
    // position and scale as they were.
    auto ring = Platform::LockAlive(_ring);
    if (!ring) {
        Platform::Log::Warning("[TNTRingVFX] Missing SpriteRenderer reference — skipping ring animation.");
        return nullptr;
    }
    Object().SetActive(true);
    Platform::Transform& transform = GetTransform();
    transform.SetPosition(worldPos);
    // A reused ring still has the end scale and zero alpha of its last flight, so both are reset
    // before the tweens start.
    transform.SetLocalScale({_startScale, _startScale, _startScale});
    Platform::Color colour = ring->GetColor();
    colour.a = 1.0f;
    ring->SetColor(colour);

    auto& tweens = GetEngine().Tweens();
    auto grow = tweens.Scale(Object().weak_from_this(), _endScale, _duration);
    grow->SetEase(Platform::Ease::OutCubic);
    auto fade = tweens.Alpha(ring, 0.0f, _duration);
    fade->SetEase(Platform::Ease::InQuad);
    // Join runs the fade alongside the growth, so the sequence lasts one duration. With the
    // defaults, half-way at 0.2 s the scale is 0.2 + 2.8 * 0.875 = 2.65 and alpha is 0.75. Nothing
    // here deactivates the object at the end; that takes a call to Hide.
    auto sequence = tweens.CreateSequence();
    sequence->Append(grow).Join(fade);
    return sequence;
}

void TNTRingVFX::Hide() {
    if (IsAlive()) Object().SetActive(false);
}

}  // namespace Match3::VFX
