// Tells the bus what a replayed attempt does, as the level scene tells it while it shows the turns:
// the level's goals and moves, each input, and every step of the headless turn player with the events
// and log lines the turn engine gives for it, world points taken from the board's layout. The game's
// own goal and move counters answer on the bus as they do in the scene.
#pragma once

#include <optional>
#include <vector>

#include "Core/EventBus.h"
#include "GameLogic/GoalTally.h"
#include "GameLogic/MoveTally.h"
#include "GameLogic/Rules/LevelPlay.h"
#include "GameLogic/Rules/MoveList.h"
#include "Grid/CellPos.h"
#include "Grid/LevelData.h"
#include "Grid/View/BoardLayout.h"

namespace Match3::Tools {

class ReplayAnnouncer final : public GameLogic::LevelPlayWatcher {
public:
    ReplayAnnouncer(const Grid::LevelData& level, const Grid::BoardLayout& layout);
    ReplayAnnouncer(const ReplayAnnouncer&) = delete;
    ReplayAnnouncer& operator=(const ReplayAnnouncer&) = delete;

    // The level's goals, the level ready and its moves.
    void Built(const Grid::GridModel& model) override;
    void Stepped(GameLogic::TurnPlay::Step step, const GameLogic::TurnPlay& play) override;

    // Input as the swipe handler publishes it, whether or not the board takes it.
    void Swiped(Grid::CellPos from, Grid::CellPos to);
    void Tapped(Grid::CellPos cell);
    // The swipe or tap about to be played: the turn it begins, if any, lists it.
    void Begins(const GameLogic::PlayedMove& move) {
        _input = move;
        _tapTurn = move.kind == GameLogic::PlayedMove::Kind::Tap;
    }
    // A booster put on the board (its change in the player's Changes()), and bought moves, announced
    // before the turn's end they set off.
    void Placed(Grid::CellType type, Grid::CellPos cell, const GameLogic::TurnPlay& play);
    void MovesBought(int amount);

    // The goals as the game's tracker counts them.
    const Core::GoalMap& GoalsRemaining() const { return _goals.Remaining(); }

private:
    void Show(const std::vector<GameLogic::BoardChange>& changes) const;
    void ListInput();

    Grid::LevelData _level;
    Grid::BoardLayout _layout;
    GameLogic::GoalTally _goals;
    GameLogic::MoveTally _moves;
    Core::Subscriptions _subscriptions;
    // The input about to begin a turn, whether the last one began with a tap, and what the turn
    // engine carried out so far.
    std::optional<GameLogic::PlayedMove> _input;
    bool _tapTurn = false;
    std::vector<GameLogic::PlayedMove> _played;
};

}  // namespace Match3::Tools
