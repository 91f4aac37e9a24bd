// Particle bursts on board events, and the pooled beam and ring animations.
#include "VFX/JuiceController.h"

#include <algorithm>

#include "Core/EventBus.h"
#include "Core/ServiceLocator.h"
#include "Platform/Diagnostics/Log.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Tween/TweenManager.h"
#include "Pools/ParticlePool.h"
#include "VFX/RocketBeamVFX.h"
#include "VFX/TNTRingVFX.h"

namespace Match3::VFX {
namespace {

// Collects strong pointers in pool order and skips dead entries; the pool itself stays unchanged,
// which lets the const accessors use it.
template <class T>
std::vector<std::shared_ptr<T>> Live(const std::vector<std::weak_ptr<T>>& pool) {
    std::vector<std::shared_ptr<T>> live;
    for (const auto& weak : pool) {
        if (auto item = Platform::LockAlive(weak)) live.push_back(std::move(item));
    }
    return live;
}

// The first pooled item whose object is inactive (not in flight); dead entries are dropped on the way.
template <class T>
std::shared_ptr<T> FirstIdle(std::vector<std::weak_ptr<T>>& pool) {
    // Purging first is what allows the loop below to dereference each locked item without a null
    // check.
    std::erase_if(pool, [](const std::weak_ptr<T>& weak) { return !Platform::LockAlive(weak); });
    for (const auto& weak : pool) {
        auto item = Platform::LockAlive(weak);
        if (!item->Object().ActiveSelf()) return item;
    }
    return nullptr;
}

}  // namespace

// The handlers stay attached only while the component is enabled; OnDisable drops them all at
// once, so enabling it again does not double the bursts.
void JuiceController::OnEnable() {
    _subscriptions.Add(Core::EventBus::Subscribe<Core::LevelReadyEvent>(this, &JuiceController::OnLevelReady));
    _subscriptions.Add(Core::EventBus::Subscribe<Core::TilePoppedEvent>(this, &JuiceController::OnTilePopped));
    _subscriptions.Add(Core::EventBus::Subscribe<Core::TileClearedEvent>(this, &JuiceController::OnTileCleared));
    _subscriptions.Add(
        Core::EventBus::Subscribe<Core::PowerUpActivatedEvent>(this, &JuiceController::OnPowerUpActivated));
}

void JuiceController::OnDisable() { _subscriptions.Reset(); }

// Supplies the references the effects need. Before the first such event, cell bursts are skipped
// and both Play methods return an empty sequence.
void JuiceController::OnLevelReady(const Core::LevelReadyEvent& evt) {
    _gridView = evt.View;
    _model = evt.Model;
    _particles = Core::ServiceLocator::FindAlive<Pools::ParticlePool>();
    // Registered under the concrete type and under the interface, so a lookup by either one finds
    // this same object.
    auto self = Self<JuiceController>();
    Core::ServiceLocator::Register<JuiceController>(self);
    Core::ServiceLocator::Register<Core::IBoardEffects>(std::static_pointer_cast<Core::IBoardEffects>(self));
}

void JuiceController::PlayBurstAt(Grid::CellPos cell, Grid::CellType type) {
    auto particles = Platform::LockAlive(_particles);
    auto view = _gridView.lock();
    if (!particles || !view) return;
    // A cell stores the column in x and the row in y, while GridToWorld takes the row first, hence
    // the swapped order.
    particles->Play(view->GridToWorld(cell.y, cell.x), type);
}

void JuiceController::OnTilePopped(const Core::TilePoppedEvent& evt) { PlayBurstAt(evt.GridPos, evt.Type); }

void JuiceController::OnTileCleared(const Core::TileClearedEvent& evt) { PlayBurstAt(evt.GridPos, evt.ObstacleType); }

void JuiceController::OnPowerUpActivated(const Core::PowerUpActivatedEvent& evt) {
    // The event already carries a world position, so this burst works without the board's view.
    if (auto particles = Platform::LockAlive(_particles)) particles->Play(evt.WorldPos, evt.PowerUpType);
}

float JuiceController::CellSize(const Core::IGridView& view) const {
    // The distance between two neighbouring cells of the first row serves as the cell size. If
    // both map to the same point, 1 is used so that templates never get a zero size.
    const float size = (view.GridToWorld(0, 1) - view.GridToWorld(0, 0)).Length();
    return size > 0.0f ? size : 1.0f;
}

std::shared_ptr<RocketBeamVFX> JuiceController::TakeBeam(float cellSize) {
    // A pooled beam is returned as it is: `cellSize` matters only to a newly made one. The
    // template must be set, since calling an empty std::function throws; PlayRocketBeams checks
    // that beforehand.
    if (auto idle = FirstIdle(_beamPool)) return idle;
    auto beam = _rocketBeamTemplate(Object().shared_from_this(), cellSize);
    // A null from the template is not pooled, but it is returned, and the caller skips that beam.
    if (beam) _beamPool.push_back(beam);
    return beam;
}

std::shared_ptr<TNTRingVFX> JuiceController::TakeRing(float cellSize) {
    // Works like TakeBeam, with PlayTNTRings checking the template first.
    if (auto idle = FirstIdle(_ringPool)) return idle;
    auto ring = _tntRingTemplate(Object().shared_from_this(), cellSize);
    if (ring) _ringPool.push_back(ring);
    return ring;
}

Core::ViewTween JuiceController::PlayRocketBeams(const std::vector<Core::RocketFiredEvent>& events) {
    // Created before the checks, so the caller gets a sequence to wait on even when no beam can be
    // played.
    auto sequence = GetEngine().Tweens().CreateSequence();
    auto view = _gridView.lock();
    auto model = _model.lock();
    if (!view || !model || !_rocketBeamTemplate) {
        Platform::Log::Warning("[JuiceController] PlayRocketBeams: missing references — skipping beam VFX.");
        return sequence;
    }
    const float cellSize = CellSize(*view);
    for (const auto& evt : events) {
        const int col = evt.GridPos.x;
        const int row = evt.GridPos.y;
        const Platform::Vec3 origin = view->GridToWorld(row, col);
        const bool horizontal = evt.RocketType == Grid::CellType::HorizontalRocket;
        // Both heads travel the same distance, far enough for the farther one to reach the line's last cell.
        Platform::Vec3 endA;
        Platform::Vec3 endB;
        if (horizontal) {
            // With 8 columns and a rocket in column 2, the reach is max(2, 5) = 5, so the heads
            // end at columns -3 and 7. GridToWorld is therefore asked for cells outside the board.
            const int reach = std::max(col, model->Columns() - 1 - col);
            endA = view->GridToWorld(row, col - reach);
            endB = view->GridToWorld(row, col + reach);
        } else {
            // The same along the column: with 8 rows and a rocket in row 6, the reach is max(6, 1)
            // = 6 and the heads end at rows 0 and 12.
            const int reach = std::max(row, model->Rows() - 1 - row);
            endA = view->GridToWorld(row - reach, col);
            endB = view->GridToWorld(row + reach, col);
        }
        // The pool chooses by active state, so two rockets in one call get different beams only if
        // Play has activated the first before the next is taken.
        auto beam = TakeBeam(cellSize);
        if (!beam) continue;
        auto flight = beam->Play(origin, endA, endB, horizontal, evt.Scale);
        if (!flight) continue;
        // A weak handle keeps the completion callback from holding the beam alive after its scene
        // is gone.
        const std::weak_ptr<RocketBeamVFX> handle = beam;
        flight->OnComplete([handle] {
            if (auto done = Platform::LockAlive(handle)) done->Hide();
        });
        // Join runs the flights side by side, so the sequence lasts as long as the longest one,
        // while each beam is hidden at the end of its own flight.
        sequence->Join(flight);
    }
    return sequence;
}

Core::ViewTween JuiceController::PlayTNTRings(const std::vector<Grid::CellPos>& positions) {
    auto sequence = GetEngine().Tweens().CreateSequence();
    auto view = _gridView.lock();
    // Rings stay on their cell and need no board dimensions, so unlike the beams they do not
    // require the model.
    if (!view || !_tntRingTemplate) {
        Platform::Log::Warning("[JuiceController] PlayTNTRings: missing references — skipping ring VFX.");
        return sequence;
    }
    const float cellSize = CellSize(*view);
    for (const auto& position : positions) {
        auto ring = TakeRing(cellSize);
        if (!ring) continue;
        auto flight = ring->Play(view->GridToWorld(position.y, position.x));
        if (!flight) continue;
        const std::weak_ptr<TNTRingVFX> handle = ring;
        // Hiding the ring when its flight ends is meant to make it idle again for TakeRing, which
        // accepts only inactive objects.
        flight->OnComplete([handle] {
            if (auto done = Platform::LockAlive(handle)) done->Hide();
        });
        sequence->Join(flight);
    }
    return sequence;
}

std::vector<std::shared_ptr<RocketBeamVFX>> JuiceController::Beams() const { return Live(_beamPool); }

std::vector<std::shared_ptr<TNTRingVFX>> JuiceController::Rings() const { return Live(_ringPool); }

}  // namespace Match3::VFX

