// Procedural line effects over the board, drawn without any art: a ring for each popped tile, rings
// and a star of streaks when a power-up fires, crackling arcs from a lightning to the cell it strikes,
// and a burst when a power-up is made. Each effect is a short routine animating one pooled line.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "Core/BoardView.h"
#include "Core/EventBus.h"
#include "Core/Events.h"
#include "Grid/GridModel.h"
#include "Platform/Math/Vector.h"
#include "Platform/Render/LineRenderer.h"
#include "Platform/Render/Material.h"
#include "Platform/Scene/Component.h"

namespace Match3::VFX {

class MendrelEffects : public Platform::Component {
public:
    // Lines in use at once; past this an effect is dropped until lines come back.
    static constexpr int MaxActive = 28;
    // Real seconds between two pop rings: a cascade popping dozens of tiles in a frame draws one.
    static constexpr double PopInterval = 0.045;

    // Event handlers.
    void Created(const Core::PowerUpCreatedEvent& e);
    void Ready(const Core::LevelReadyEvent& e);
    void Pop(const Core::TilePoppedEvent& e);
    void Power(const Core::PowerUpActivatedEvent& e);

    // Observation for checks and tools.
    int ActiveLines() const { return active; }
    std::size_t LinesCreated() const { return all.size(); }
    std::size_t IdleLines() const { return pool.size(); }
    bool HasMaterial() const { return material != nullptr; }
    bool HasBoard() const { return !view.expired() && !model.expired(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    using Draw = std::function<void(Platform::LineRenderer& line, float t)>;

    std::shared_ptr<Platform::LineRenderer> Rent();
    void Return(const std::shared_ptr<Platform::LineRenderer>& line);
    // Runs the first step now (as a coroutine's first stretch) and the rest once a frame.
    void Launch(std::function<bool()> routine);
    // A routine on one rented line: redrawn each frame for `duration` game seconds, then `onEnd`.
    void Animate(float duration, Draw draw, std::function<void()> onEnd = {});

    void Creation(Platform::Vec3 p);
    void Ring(Platform::Vec3 p, Platform::Color colour, float radius, float duration);
    void Streak(Platform::Vec3 p, Platform::Vec3 dir, Platform::Color colour);
    void Arc(Platform::Vec3 from, Platform::Vec3 to);

    float GameDelta() const;

    std::deque<std::weak_ptr<Platform::LineRenderer>> pool;
    std::vector<std::weak_ptr<Platform::LineRenderer>> all;
    // The board's view; arcs need the game's grid view, which maps world points back to cells.
    std::weak_ptr<Core::IGridView> view;
    std::weak_ptr<Grid::GridModel> model;
    Platform::MaterialRef material;
    double lastPop = -1.0e9;
    int active = 0;
    Core::Subscriptions subscriptions;
};

}  // namespace Match3::VFX
