// Particle bursts over the interface: the emitters this component plays are drawn among the overlays
// at its sort order, not in the world, and run on real time, so they play over a dialog and during a
// pause. Their units are screen pixels divided by the unit size (a canvas's scale factor gives
// reference units), the origin at the screen's bottom-left. A finished burst's objects go.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Math/Vector.h"
#include "Platform/Render/Particles/ParticleSettings.h"
#include "Platform/Render/Renderable.h"
#include "Platform/Scene/Component.h"

namespace Match3::Platform {

class ParticleEmitter;

class ScreenParticles : public Component, public IRenderable {
public:
    void SetSortOrder(int order) { _sortOrder = order; }
    int SortingOrder() const override { return _sortOrder; }
    // Screen pixels per unit; at least a small positive size.
    void SetUnitPixels(float pixels);
    float UnitPixels() const { return _unitPixels; }

    // Plays `recipe` once at `position` (units); every emitter gets a seed drawn from `seed`.
    std::shared_ptr<ParticleEmitter> Play(const EmitterTemplate& recipe, Vec2 position, std::uint64_t seed);
    // Whether a burst is still emitting or has particles alive.
    bool Playing() const;

    void Draw(DrawContext& context) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Burst {
        std::shared_ptr<ParticleEmitter> root;
        std::vector<std::weak_ptr<ParticleEmitter>> emitters;  // the root and every emitter below it
    };

    int _sortOrder = 0;
    float _unitPixels = 1.0f;
    bool _registered = false;
    std::vector<Burst> _bursts;
};

}  // namespace Match3::Platform
