// The turn state machine: takes swipes and taps (or queues the newest swipe while a turn runs), runs
// the match cycle (match, clear, fall, refill, again until nothing matches) between the view's
// animations, checks the goals, and ends the turn with the rescue shuffle and the queued swipe.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "Core/Events.h"
#include "GameLogic/Rules/Commands/SwapCommand.h"
#include "GameLogic/Rules/ColourGrid.h"
#include "GameLogic/Rules/FallMove.h"
#include "GameLogic/Rules/GravitySystem.h"
#include "GameLogic/Rules/TurnRules.h"
#include "GameLogic/Turn/TurnContext.h"
#include "Grid/CellPos.h"

namespace Match3::GameLogic {

class PowerUpRun;
class BoardGifts;

class TurnMachine {
public:
    // Real seconds between level ready and the initial settle (and between retries while the account
    // client is busy).
    static constexpr float InitialSettleDelay = 0.1f;

    TurnMachine(TurnContext& context, PowerUpRun& powerUps, BoardGifts& gifts)
        : _context(context), _powerUps(powerUps), _gifts(gifts) {}

    // A new level: the board counts as busy until the initial settle has run.
    void Begin();
    void OnSwiped(const Core::SwipedEvent& evt);
    void OnTapped(const Core::TappedEvent& evt);

    bool Processing() const { return _isProcessing; }
    bool Won() const { return _won; }
    bool WaitingContinue() const { return _waitingContinue; }
    // After bought moves: the lost board is open again.
    void StopWaitingContinue() { _waitingContinue = false; }
    void ClearQueue() { _inputQueue.clear(); }

    // Gravity, then the refill, then the cascade check; the player's swap (from, to) still names the
    // spawn cells of the cascade's matches.
    void RunGravity(Grid::CellPos cascadeFrom, Grid::CellPos cascadeTo);
    // The turn is over: rescue a board without moves, grant the starter gifts once, start a queued swipe.
    void EndProcessing();

private:
    void RunInitialMatchCycle();
    void HandleSwipe(Grid::CellPos from, Grid::CellPos to);
    void RefuseSwap(Grid::CellPos from, Grid::CellPos to);
    void RunMatchCycle(Grid::CellPos swapFrom, Grid::CellPos swapTo, bool isFirstSwap);
    // Gravity after the match cycle's own clear (RunGravity without forgetting the scan).
    void Fall(Grid::CellPos cascadeFrom, Grid::CellPos cascadeTo);
    void LandFallenTiles();
    void SpawnAndContinue(Grid::CellPos cascadeFrom, Grid::CellPos cascadeTo);
    void CheckGoal();
    void Rescue();

    TurnContext& _context;
    PowerUpRun& _powerUps;
    BoardGifts& _gifts;
    TurnRules _rules;
    GravitySystem _gravity;
    bool _isProcessing = false;
    bool _won = false;
    bool _waitingContinue = false;
    std::deque<Core::SwipedEvent> _inputQueue;
    // The last match check found groups and cleared them all; since then only the falls in _falls and
    // the refill in _spawned have changed the board.
    bool _scanCleared = false;

    // Working values of the step in progress (reused, so a turn allocates little).
    std::optional<Commands::SwapCommand> _swap;
    std::vector<BoardChange> _changes;
    std::vector<FallMove> _falls;
    std::vector<Core::TileMove> _moves;  // the falls as the view takes them
    std::vector<int> _spawnColumns;
    std::vector<Grid::CellPos> _spawned;
    ColourGrid _colours;  // the end-of-turn move search's
};

}  // namespace Match3::GameLogic
