// The board's power-up effects: particle bursts where tiles pop, obstacles clear and power-ups fire,
// and the rocket-beam and TNT-ring animations the turn engine waits on. Beams and rings are pooled
// scene objects made from code-built templates; a new one is made only when all are in flight.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Core/BoardEffects.h"
#include "Core/EventBus.h"
#include "Core/Events.h"
#include "Grid/CellPos.h"
#include "Grid/GridModel.h"
#include "Platform/Scene/Component.h"

namespace Match3::Platform {
class GameObject;
}
namespace Match3::Pools {
class ParticlePool;
}

namespace Match3::VFX {

class RocketBeamVFX;
class TNTRingVFX;

class JuiceController : public Platform::Component, public Core::IBoardEffects {
public:
    // A template makes one beam or ring under `parent`, sized for cells of `cellSize` world units.
    using BeamTemplate =
        std::function<std::shared_ptr<RocketBeamVFX>(const std::shared_ptr<Platform::GameObject>& parent, float cellSize)>;
    using RingTemplate =
        std::function<std::shared_ptr<TNTRingVFX>(const std::shared_ptr<Platform::GameObject>& parent, float cellSize)>;

    // Scene configuration; an empty template is a missing one.
    void SetRocketBeamTemplate(BeamTemplate recipe) { _rocketBeamTemplate = std::move(recipe); }
    void SetTNTRingTemplate(RingTemplate recipe) { _tntRingTemplate = std::move(recipe); }

    // All beams played together; completes after them, at once (next tick) when there is nothing to play.
    Core::ViewTween PlayRocketBeams(const std::vector<Core::RocketFiredEvent>& events) override;
    // All rings played together, likewise.
    Core::ViewTween PlayTNTRings(const std::vector<Grid::CellPos>& positions) override;

    // Every live beam / ring ever made, in creation order.
    std::vector<std::shared_ptr<RocketBeamVFX>> Beams() const;
    std::vector<std::shared_ptr<TNTRingVFX>> Rings() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLevelReady(const Core::LevelReadyEvent& evt);
    void OnTilePopped(const Core::TilePoppedEvent& evt);
    void OnTileCleared(const Core::TileClearedEvent& evt);
    void OnPowerUpActivated(const Core::PowerUpActivatedEvent& evt);
    void PlayBurstAt(Grid::CellPos cell, Grid::CellType type);

    float CellSize(const Core::IGridView& view) const;
    std::shared_ptr<RocketBeamVFX> TakeBeam(float cellSize);
    std::shared_ptr<TNTRingVFX> TakeRing(float cellSize);

    BeamTemplate _rocketBeamTemplate;
    RingTemplate _tntRingTemplate;
    std::weak_ptr<Core::IGridView> _gridView;
    std::weak_ptr<Grid::GridModel> _model;
    std::weak_ptr<Pools::ParticlePool> _particles;
    std::vector<std::weak_ptr<RocketBeamVFX>> _beamPool;
    std::vector<std::weak_ptr<TNTRingVFX>> _ringPool;
    Core::Subscriptions _subscriptions;
};

}  // namespace Match3::VFX
