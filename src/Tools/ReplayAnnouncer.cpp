// The turn player's steps told as the turn engine tells them.
#include "Tools/ReplayAnnouncer.h"

#include "GameLogic/Turn/BoardPresenter.h"
#include "GameLogic/Turn/TurnLog.h"
#include "Grid/View/LevelBuilder.h"
#include "Platform/Diagnostics/Log.h"

namespace Match3::Tools {

using GameLogic::PlayedMove;
using GameLogic::TurnPlay;
using Step = TurnPlay::Step;

ReplayAnnouncer::ReplayAnnouncer(const Grid::LevelData& level, const Grid::BoardLayout& layout)
    : _level(level), _layout(layout) {
    _subscriptions.Add(Core::EventBus::Subscribe<Core::GoalCountsEvent>(&_goals, &GameLogic::GoalTally::OnGoalCounts));
    _subscriptions.Add(Core::EventBus::Subscribe<Core::TileClearedEvent>(&_goals, &GameLogic::GoalTally::OnTileCleared));
}

void ReplayAnnouncer::Built(const Grid::GridModel& model) {
    Grid::LevelBuilder::Announce(_level, model);
    const Core::LevelReadyEvent ready{nullptr, nullptr, _level, nullptr};
    Core::EventBus::Publish(ready);
    Platform::Log::Info(GameLogic::TurnLog::Ready);
    _moves.OnLevelReady(ready);
}

void ReplayAnnouncer::Swiped(Grid::CellPos from, Grid::CellPos to) {
    Core::EventBus::Publish(Core::SwipedEvent{from, to});
}

void ReplayAnnouncer::Tapped(Grid::CellPos cell) {
    Core::EventBus::Publish(Core::TappedEvent{cell});
}

void ReplayAnnouncer::Placed(Grid::CellType type, Grid::CellPos cell, const TurnPlay& play) {
    _played.push_back(PlayedMove::Place(type, cell));
    Show(play.Changes());
}

void ReplayAnnouncer::MovesBought(int amount) {
    _played.push_back(PlayedMove::Continue(amount));
    _moves.AddMoves(amount);
}

void ReplayAnnouncer::Show(const std::vector<GameLogic::BoardChange>& changes) const {
    for (const GameLogic::BoardChange& change : changes) {
        GameLogic::BoardPresenter::Announce(change, _layout.CellCentre(change.Pos.y, change.Pos.x));
    }
}

void ReplayAnnouncer::Stepped(Step step, const TurnPlay& play) {
    switch (step) {
        case Step::MoveUsed: {
            const bool tapped = _input && _input->kind == PlayedMove::Kind::Tap;
            // The turn engine lists a move when its turn begins; a turn that uses one began with it.
            if (_input) _played.push_back(*_input);
            _input.reset();
            _moves.ConsumeMove();
            Platform::Log::Info(GameLogic::TurnLog::MoveUsed(tapped, play.PowerUpMove()));
            break;
        }
        case Step::Activated:
            for (const GameLogic::FiredPowerUp& power : play.Fired()) {
                Core::EventBus::Publish(Core::PowerUpActivatedEvent{power.Type, _layout.CellCentre(power.Pos.y, power.Pos.x)});
            }
            break;
        case Step::Highlighted:
        case Step::Cleared:
        case Step::Gifted: Show(play.Changes()); break;
        case Step::Settled: Platform::Log::Info(GameLogic::TurnLog::Settled); break;
        case Step::Won: Core::EventBus::Publish(Core::GameWonEvent{GameLogic::MoveList::Format(_played)}); break;
        case Step::Lost: Core::EventBus::Publish(Core::GameLostEvent{}); break;
        case Step::Reshuffled: Core::EventBus::Publish(Core::BoardReshuffledEvent{}); break;
        case Step::Swapped:
        case Step::Refused:
        case Step::SwappedBack:
        case Step::Effects:
        case Step::Fell:
        case Step::Refilled: break;
        case Step::Done: _input.reset(); break;
    }
}

}  // namespace Match3::Tools
