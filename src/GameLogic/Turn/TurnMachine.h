// The turn state machine: takes swipes and taps (or queues the newest swipe while a turn runs), has
// the turn player carry out each turn on the board step by step, and shows every step before it
// asks for the next one: the swap, clears, power-up activations, falls, refills, the goal check, the
// rescue shuffle and the gifts. The turn ends with the queued swipe.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "Core/Events.h"
#include "GameLogic/Rules/TurnPlay.h"
#include "GameLogic/Turn/TurnContext.h"
#include "Grid/CellPos.h"

namespace Match3::GameLogic {

class BlastShow;

class TurnMachine {
public:
    // Real seconds between level ready and the initial settle (and between retries while the account
    // client is busy).
    static constexpr float InitialSettleDelay = 0.1f;

    TurnMachine(TurnContext& context, BlastShow& blasts) : _context(context), _blasts(blasts) {}

    // A new level of `moves` moves on the context's board: the board counts as busy until the
    // initial settle has run.
    void Begin(std::int32_t moves);
    void OnSwiped(const Core::SwipedEvent& evt);
    void OnTapped(const Core::TappedEvent& evt);

    bool Processing() const { return _isProcessing; }
    bool Won() const { return _won; }
    bool WaitingContinue() const { return _waitingContinue; }
    // After bought moves: the lost board is open again.
    void StopWaitingContinue() { _waitingContinue = false; }
    void ClearQueue() { _inputQueue.clear(); }

    // The level's turn player; null before a level is ready.
    TurnPlay* Play() { return _play ? &*_play : nullptr; }
    // Bought moves for the turn player: within a turn (or before the first) only added; otherwise
    // the board ends a turn (the rescue, the gifts still owed, then the queued swipe).
    void Continue(int amount, bool turnRunning);

private:
    void RunInitialMatchCycle();
    void HandleSwipe(Grid::CellPos from, Grid::CellPos to);
    // Shows the turn player's steps until one waits on the view; its completion goes on from there.
    void Advance();
    // Advance, once the tween completes.
    void AdvanceAfter(Core::ViewTween tween);
    void ShowFalls();
    void ShowRefill();
    void ShowRescue();
    void ShowWon();
    void ShowLost();
    // The turn is over: start a queued swipe.
    void TurnOver();

    TurnContext& _context;
    BlastShow& _blasts;
    std::optional<TurnPlay> _play;
    bool _isProcessing = false;
    bool _won = false;
    bool _waitingContinue = false;
    bool _tapTurn = false;
    std::deque<Core::SwipedEvent> _inputQueue;

    // Working values of the step in progress (reused, so a turn allocates little).
    std::vector<Core::TileMove> _moves;  // the falls as the view takes them
    std::vector<int> _spawnColumns;
    std::vector<Grid::CellPos> _spawned;  // the refill in the view's order
};

}  // namespace Match3::GameLogic
