// The turn engine's lifecycle, input intake, swipe decision, goal check and end of turn, and the
// continuation plumbing every step waits through.
#include "GameLogic/BoardController.h"

#include "Core/BoosterPlacement.h"
#include "Core/EventBus.h"
#include "Data/AccountState.h"
#include "GameLogic/BoardControllerServices.h"
#include "GameLogic/GoalTracker.h"
#include "GameLogic/MoveCounter.h"
#include "GameLogic/PlatformRandomSource.h"
#include "Platform/Diagnostics/Log.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Tween/TweenManager.h"

namespace Match3::GameLogic {
namespace {

using Grid::CellPos;
using Grid::CellType;

// Cells a swipe never moves.
bool Immovable(CellType t) {
    return t == CellType::Empty || t == CellType::Box || t == CellType::Stone || t == CellType::Ice2 ||
           t == CellType::Ice1;
}

// Partners a light ball refuses to be swapped with.
bool RefusedByLightBall(CellType t) {
    return t == CellType::Vase1 || t == CellType::Vase2 || t == CellType::Ice2 || t == CellType::Ice1;
}

}  // namespace

void BoardController::Awake() { _self = Handle<BoardController>(); }

void BoardController::OnEnable() {
    Core::EventBus::Subscribe<Core::LevelReadyEvent>(this, &BoardController::OnLevelReady);
    Core::EventBus::Subscribe<Core::SwipedEvent>(this, &BoardController::OnSwipedEvent);
    Core::EventBus::Subscribe<Core::TappedEvent>(this, &BoardController::OnTappedEvent);
}

void BoardController::OnDisable() {
    Core::EventBus::Unsubscribe<Core::LevelReadyEvent>(this, &BoardController::OnLevelReady);
    Core::EventBus::Unsubscribe<Core::SwipedEvent>(this, &BoardController::OnSwipedEvent);
    Core::EventBus::Unsubscribe<Core::TappedEvent>(this, &BoardController::OnTappedEvent);
}

void BoardController::OnLevelReady(const Core::LevelReadyEvent& evt) {
    _model = evt.Model;
    _view = evt.View;
    _matchFinder.emplace();
    _validator.emplace();
    _gravity.emplace();
    _obstacleSystem.emplace();
    _rng.emplace(Platform::Random::SeedFor(RescueStreamSalt));
    Platform::Log::Info("[BoardController] Ready.");
    // The board counts as busy from now on, so nothing a player does can run beside the initial
    // settle: a swipe in the meantime waits in the queue, a tap is dropped.
    _isProcessing = true;
    GetEngine().Tweens().DelayedCall(InitialSettleDelay, [self = _self] {
        if (auto controller = self.lock(); controller && controller->IsAlive()) controller->RunInitialMatchCycle();
    });
}

void BoardController::RunInitialMatchCycle() {
    if (Data::AccountState::Busy()) {
        GetEngine().Tweens().DelayedCall(InitialSettleDelay, [self = _self] {
            if (auto controller = self.lock(); controller && controller->IsAlive()) controller->RunInitialMatchCycle();
        });
        return;
    }
    if (!_model) return;
    _isProcessing = true;
    RunMatchCycle({0, 0}, {0, 0}, false, nullptr);
}

void BoardController::OnSwipedEvent(const Core::SwipedEvent& evt) {
    if (_won || _waitingContinue) return;
    if (auto overlay = Core::BoosterPlacement::Armed()) {
        overlay->PlacePurchased(evt.From);
        return;
    }
    if (!_model) return;
    if (_isProcessing) {
        // The newest swipe replaces any waiting one.
        _inputQueue.clear();
        _inputQueue.push_back(evt);
        return;
    }
    _isProcessing = true;
    HandleSwipe(evt.From, evt.To);
}

void BoardController::OnTappedEvent(const Core::TappedEvent& evt) {
    if (_won || _waitingContinue) return;
    if (auto overlay = Core::BoosterPlacement::Armed()) {
        overlay->PlacePurchased(evt.Cell);
        return;
    }
    if (!_model || _isProcessing || !_model->IsInBounds(evt.Cell.y, evt.Cell.x)) return;
    Grid::CellRef cell = _model->GetCell(evt.Cell.y, evt.Cell.x);
    if (!cell->IsPowerUp()) return;
    _isProcessing = true;
    ActivateSinglePowerUp(evt.Cell, std::move(cell));
}

void BoardController::HandleSwipe(CellPos from, CellPos to) {
    const Grid::GridModel& model = *_model;
    if (!model.IsInBounds(from.y, from.x) || !model.IsInBounds(to.y, to.x) || from == to ||
        !_validator->IsAdjacent(from, to)) {
        EndProcessing();
        return;
    }
    Grid::CellRef cellFrom = model.GetCell(from.y, from.x);
    Grid::CellRef cellTo = model.GetCell(to.y, to.x);
    const CellType a = cellFrom->Type;
    const CellType b = cellTo->Type;

    if (Immovable(a) || Immovable(b)) return RefuseSwap(from, to);
    if (a == CellType::LightBall) {
        if (RefusedByLightBall(b)) return RefuseSwap(from, to);
        return ActivatePowerUp(from, to, std::move(cellFrom), std::move(cellTo));
    }
    if (b == CellType::LightBall) {
        if (RefusedByLightBall(a)) return RefuseSwap(from, to);
        return ActivatePowerUp(from, to, std::move(cellFrom), std::move(cellTo));
    }
    if (cellFrom->IsPowerUp() || cellTo->IsPowerUp()) {
        return ActivatePowerUp(from, to, std::move(cellFrom), std::move(cellTo));
    }
    if (!cellFrom->IsCube() && !cellTo->IsCube()) {
        EndProcessing();
        return;
    }
    if (_validator->WouldProduceMatch(model, from, to)) {
        _swap.emplace(*_model, from, to);
        _swap->Execute();
        Await(_view->AnimateSwap(from, to), Next::MatchAfterSwap, from, to);
        return;
    }
    RefuseSwap(from, to);
}

void BoardController::RefuseSwap(CellPos from, CellPos to) {
    _view->AnimateInvalidSwap(from, to, [self = _self] {
        if (auto controller = self.lock(); controller && controller->IsAlive()) controller->EndProcessing();
    });
}

void BoardController::CheckGoal() {
    Platform::Log::Info("[BoardController] Cascade complete — checking goals.");
    const auto tracker = LiveService<GoalTracker>();
    const auto counter = LiveService<MoveCounter>();
    if (tracker && tracker->IsGoalMet()) {
        if (_won) return;
        _won = true;
        _inputQueue.clear();
        Core::EventBus::Publish(Core::GameWonEvent{});
        return;
    }
    if (counter && counter->MovesRemaining() <= 0) {
        if (_waitingContinue) return;
        _waitingContinue = true;
        _inputQueue.clear();
        Core::EventBus::Publish(Core::GameLostEvent{});
        return;
    }
    EndProcessing();
}

void BoardController::EndProcessing() {
    _isProcessing = false;
    if (_model && _view) {
        std::optional<Platform::Random> once;
        Platform::Random& generator = _rng ? *_rng : once.emplace(Platform::Random::SeedFor(RescueStreamSalt));
        PlatformRandomSource random(generator);
        if (BoardMoves::Rescue(*_model, random)) {
            for (int row = 0; row < _model->Rows(); ++row) {
                for (int col = 0; col < _model->Columns(); ++col) {
                    const Grid::Cell& cell = *_model->GetCell(row, col);
                    if (!cell.IsCube()) continue;
                    if (auto tile = _view->GetTileView(row, col)) {
                        tile->UpdateVisual(cell);
                        tile->AnimateCreation();
                    }
                }
            }
            Core::EventBus::Publish(Core::BoardReshuffledEvent{});
        }
    }
    if (!_starterGiftsGranted) {
        _starterGiftsGranted = true;
        GrantStarterGifts();
    }
    if (!_inputQueue.empty()) {
        const Core::SwipedEvent next = _inputQueue.front();
        _inputQueue.pop_front();
        _isProcessing = true;
        HandleSwipe(next.From, next.To);
    }
}

void BoardController::ConsumeMove() {
    if (auto counter = LiveService<MoveCounter>()) counter->ConsumeMove();
}

void BoardController::Await(Core::ViewTween tween, Next next, CellPos a, CellPos b) {
    // A view that hands back nothing still gets the next tick, like an empty animation.
    if (!tween) tween = GetEngine().Tweens().Empty();
    tween->OnComplete([self = _self, next, a, b] {
        if (auto controller = self.lock(); controller && controller->IsAlive()) controller->Resume(next, a, b);
    });
}

void BoardController::Resume(Next next, CellPos a, CellPos b) {
    switch (next) {
        case Next::MatchAfterSwap: RunMatchCycle(a, b, true, _swap ? &*_swap : nullptr); break;
        case Next::EndTurn: EndProcessing(); break;
        case Next::LandThenSpawn:
            LandFallenTiles();
            SpawnAndContinue(a, b);
            break;
        case Next::Cascade: RunMatchCycle(a, b, false, nullptr); break;
        case Next::Gravity: RunGravity(a, b); break;
        case Next::PowerUpBlast: FinishPowerUpSwap(); break;
        case Next::LightBallCombo: ContinueLightBallCombo(); break;
        case Next::LightBallPop: LightBallPopBlast(); break;
        case Next::LightBallTransformed: LightBallTransformedBlast(); break;
    }
}

}  // namespace Match3::GameLogic
