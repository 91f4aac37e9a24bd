// The turn player's steps told as the turn engine tells them.
#include "Tools/ReplayAnnouncer.h"

#include <utility>

#include "GameLogic/Turn/BoardPresenter.h"
#include "GameLogic/Turn/TurnLog.h"
#include "Grid/View/LevelBuilder.h"
#include "Platform/Diagnostics/Log.h"

namespace Match3::Tools {

using GameLogic::PlayedMove;
using GameLogic::TurnPlay;
using Step = TurnPlay::Step;

// The goal tally is subscribed before Built publishes anything, so it hears the goal counts and
// cleared tiles from the first event on. The move tally has no subscription here: Built,
// MovesBought and Stepped call it directly.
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

// Bought moves go straight into the played list, without waiting in _input as swipes and taps do,
// so they keep their place between the turns before and after them.
void ReplayAnnouncer::MovesBought(int amount) {
    _played.push_back(PlayedMove::Continue(amount));
    _moves.AddMoves(amount);
}

void ReplayAnnouncer::Show(const std::vector<GameLogic::BoardChange>& changes) const {
    for (const GameLogic::BoardChange& change : changes) {
        // CellCentre takes the row first: a change at x 2, y 5 asks for CellCentre(5, 2).
        GameLogic::BoardPresenter::Announce(change, _layout.CellCentre(change.Pos.y, change.Pos.x));
    }
}

// The exchange empties _input as it lists it, so a turn that reports both Swapped and MoveUsed
// adds its input once, at whichever step comes first.
void ReplayAnnouncer::ListInput() {
    // The turn engine lists a swap or a tap as its turn begins: a tap's turn and a power-up swap's begin
    // with the move used, a matching swap's with the swap shown.
    if (_input) _played.push_back(*std::exchange(_input, std::nullopt));
}

void ReplayAnnouncer::Stepped(Step step, const TurnPlay& play) {
    switch (step) {
        case Step::MoveUsed:
            ListInput();
            _moves.ConsumeMove();
            // _tapTurn is kept apart from _input because ListInput has already emptied _input by
            // this point.
            Platform::Log::Info(GameLogic::TurnLog::MoveUsed(_tapTurn, play.PowerUpMove()));
            break;
        case Step::Activated:
            for (const GameLogic::FiredPowerUp& power : play.Fired()) {
                Core::EventBus::Publish(Core::PowerUpActivatedEvent{power.Type, _layout.CellCentre(power.Pos.y, power.Pos.x)});
            }
            break;
        case Step::Highlighted:
        case Step::Cleared:
        case Step::Gifted: Show(play.Changes()); break;
        case Step::Settled: Platform::Log::Info(GameLogic::TurnLog::Settled); break;
        // The winning move is in this list only because ListInput ran at an earlier step of the
        // same turn.
        case Step::Won: Core::EventBus::Publish(Core::GameWonEvent{GameLogic::MoveList::Format(_played)}); break;
        case Step::Lost: Core::EventBus::Publish(Core::GameLostEvent{}); break;
        case Step::Reshuffled: Core::EventBus::Publish(Core::BoardReshuffledEvent{}); break;
        case Step::Swapped: ListInput(); break;
        case Step::Refused:
        case Step::SwappedBack:
        case Step::Effects:
        case Step::Fell:
        case Step::Refilled: break;
        // An input that no step listed, such as a refused swap, is dropped here; otherwise the
        // next turn could list it as its own.
        case Step::Done: _input.reset(); break;
    }
}

}  // namespace Match3::Tools
