// Overlay registration, real-time simulation and drawing of the interface's particle bursts.
#include "Platform/Render/Particles/ScreenParticles.h"

#include <algorithm>
#include <functional>

#include "Platform/Engine/Engine.h"
#include "Platform/Render/DrawContext.h"
#include "Platform/Render/Graphics.h"
#include "Platform/Render/OrthoView.h"
#include "Platform/Render/Particles/ParticleEmitter.h"
#include "Platform/Render/RenderList.h"
#include "Platform/Scene/GameObject.h"

namespace Match3::Platform {
namespace {

// Walks depth first, a parent before its children, so the root's emitter comes first and Update
// and Draw keep that order. The pointers are weak: the list keeps no emitter alive, and its users
// must lock each one.
void Collect(GameObject& object, std::vector<std::weak_ptr<ParticleEmitter>>& out) {
    if (auto emitter = object.GetComponent<ParticleEmitter>()) out.push_back(emitter);
    for (const auto& child : object.GetTransform().Children()) Collect(*child, out);
}

}  // namespace

// Draw divides by this value, so zero and negative sizes are raised to 0.001.
void ScreenParticles::SetUnitPixels(float pixels) { _unitPixels = std::max(pixels, 1e-3f); }

std::shared_ptr<ParticleEmitter> ScreenParticles::Play(const EmitterTemplate& recipe, Vec2 position,
                                                       std::uint64_t seed) {
    auto root = ParticleEmitter::Instantiate(recipe, Object().shared_from_this(), seed);
    root->GetTransform().SetLocalPosition({position.x, position.y, 0.0f});
    Burst burst{root, {}};
    Collect(root->Object(), burst.emitters);
    for (const auto& weak : burst.emitters) {
        // Out of the world pass and its game clock: this component draws and advances them.
        if (const auto emitter = weak.lock()) emitter->SetEnabled(false);
    }
    // Comes after the position is set, because bursts at time 0 are emitted at once from where the
    // object then lies. The default argument starts the child emitters too.
    root->Play();
    _bursts.push_back(std::move(burst));
    return root;
}

bool ScreenParticles::Playing() const {
    return std::any_of(_bursts.begin(), _bursts.end(), [](const Burst& burst) {
        // The shared pointer can outlive the component's life in the scene, so a root destroyed
        // elsewhere counts as over.
        return burst.root->IsAlive() && !burst.root->IsFinished();
    });
}

void ScreenParticles::OnEnable() {
    GetEngine().GetGraphics().Overlays()->Add(*this, weak_from_this());
    _registered = true;
}

void ScreenParticles::OnDisable() {
    if (_registered) GetEngine().GetGraphics().Overlays()->Remove(*this);
    _registered = false;
}

void ScreenParticles::Update() {
    const float seconds = GetEngine().GetTime().UnscaledDeltaTime();
    for (const auto& burst : _bursts) {
        for (const auto& weak : burst.emitters) {
            if (const auto emitter = weak.lock(); emitter && emitter->IsAlive()) emitter->Simulate(seconds);
        }
    }
    // Runs after the simulation step, so a burst whose last particle dies in this update goes in
    // the same update. A looping recipe stays until its emitters are stopped.
    std::erase_if(_bursts, [](const Burst& burst) {
        if (burst.root->IsAlive() && !burst.root->IsFinished()) return false;
        if (burst.root->IsAlive()) burst.root->Object().Destroy();
        return true;
    });
}

void ScreenParticles::Draw(DrawContext& context) {
    if (_bursts.empty()) return;
    // A camera whose world unit is one unit of this component, its origin at the screen's bottom-left
    // (shifted by where this object lies, since the emitters sit below it).
    const Vec3 origin = GetTransform().Position();
    OrthoView view;
    view.width = context.Width();
    view.height = context.Height();
    // With a height of 1080 and 2 pixels per unit this gives 270, and the view's PixelsPerUnit is
    // 1080 / 540 = 2 again.
    view.halfHeight = static_cast<float>(view.height) * 0.5f / _unitPixels;
    // For a width of 1920 at 2 pixels per unit the centre lies 480 units right of the origin, so a
    // point at origin.x maps to -480 * 2 + 960 = pixel 0.
    view.center = {origin.x + static_cast<float>(view.width) * 0.5f / _unitPixels, origin.y + view.halfHeight,
                   origin.z - 10.0f};
    context.SetView(view);
    for (const auto& burst : _bursts) {
        for (const auto& weak : burst.emitters) {
            if (const auto emitter = weak.lock(); emitter && emitter->IsAlive()) emitter->Draw(context);
        }
    }
    // The context is shared with the overlays drawn after this one, which expect pixel space.
    context.SetView(std::nullopt);
}

}  // namespace Match3::Platform
