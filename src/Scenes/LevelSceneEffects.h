// The level scene's board effects: the particle pool with its per-type bursts, the power-up effects
// (rocket beams, TNT rings) and the light-ball highlight, with their code-built templates.
#pragma once

#include <memory>

#include "Platform/Render/Particles/ParticleSettings.h"

namespace Match3::Platform {
class Scene;
}

namespace Match3::Scenes {

// Adds the "BoardEffects" object and its children to the scene; call after the bootstrapper.
void AddBoardEffects(Platform::Scene& scene);

// The burst templates the pool plays, by the kind of cell (exposed for measurements and tests).
struct BoardBurstTemplates {
    std::shared_ptr<const Platform::EmitterTemplate> cube[4];  // Red, Green, Blue, Yellow
    std::shared_ptr<const Platform::EmitterTemplate> box, stone, vase, ice, powerUp, fallback;
};
BoardBurstTemplates MakeBoardBurstTemplates();

}  // namespace Match3::Scenes
