// Input, the queue, and the steps of each turn shown one after another.
#include "GameLogic/Turn/TurnMachine.h"

#include <algorithm>

#include "Core/BoosterPlacement.h"
#include "Core/EventBus.h"
#include "Data/AccountState.h"
#include "Data/MendrelRewards.h"
#include "GameLogic/MoveCounter.h"
#include "GameLogic/Turn/BlastShow.h"
#include "GameLogic/Turn/BoardPresenter.h"
#include "GameLogic/Turn/LiveService.h"
#include "GameLogic/Turn/TurnLog.h"
#include "Platform/Diagnostics/Log.h"

namespace Match3::GameLogic {
namespace {

using Grid::CellPos;
using Step = TurnPlay::Step;

// Columns left to right, each column's cells together with rows descending (the refill's own order).
bool InColumnRunsTopDown(const std::vector<CellPos>& cells) {
    // Starts at the second cell, so an empty list and a single cell both pass.
    for (std::size_t i = 1; i < cells.size(); ++i) {
        const CellPos previous = cells[i - 1];
        const CellPos current = cells[i];
        // In one column the row must strictly fall; between columns x must rise. (0,5), (0,4),
        // (1,7) passes, while (1,7), (0,5) fails, and so does a repeated cell.
        if (current.x == previous.x ? current.y >= previous.y : current.x < previous.x) return false;
    }
    return true;
}

// Gathers the view's moves or drops, each distinct tween once. A view with nothing to play may hand
// back the same shared tween for a whole batch: that one tween is then awaited itself, and a sequence
// joining them is made only once a second, different tween comes.
class TweenBatch {
public:
    explicit TweenBatch(Platform::TweenManager& tweens) : _tweens(tweens) {}
    void Add(const Core::ViewTween& tween) {
        // Compared with the tween added just before, so a run of one shared tween counts once: A,
        // A, B ends as a sequence of A and B.
        if (!tween || tween == _last) return;
        _last = tween;
        if (!_first) {
            _first = tween;
            return;
        }
        // The first tween was held back until now, so it has to join before the second.
        if (!_sequence) {
            _sequence = _tweens.CreateSequence();
            _sequence->Join(_first);
        }
        _sequence->Join(tween);
    }
    // What to await: null when nothing was added.
    Core::ViewTween Joined() const { return _sequence ? Core::ViewTween(_sequence) : _first; }

private:
    Platform::TweenManager& _tweens;
    Core::ViewTween _first;
    Core::ViewTween _last;
    std::shared_ptr<Platform::Sequence> _sequence;
};

}  // namespace

// Drops the old play and its flags before building a new one. Without a model _play stays empty,
// and swipes, taps and Advance then do nothing with the board.
void TurnMachine::Begin(std::int32_t moves) {
    _play.reset();
    _won = false;
    _waitingContinue = false;
    _inputQueue.clear();
    if (_context.model) _play.emplace(*_context.model, _context.Stream(), moves, Data::MendrelRewards::Streak());
    // The board counts as busy from now on, so nothing a player does can run beside the initial
    // settle: a swipe in the meantime waits in the queue, a tap is dropped.
    _isProcessing = true;
    _context.After(InitialSettleDelay, [this] { RunInitialMatchCycle(); });
}

void TurnMachine::RunInitialMatchCycle() {
    // While the account is busy this asks again after the same delay. The board stays marked as
    // processing, so no turn can slip in before the settle.
    if (Data::AccountState::Busy()) {
        _context.After(InitialSettleDelay, [this] { RunInitialMatchCycle(); });
        return;
    }
    if (!_play) return;
    _isProcessing = true;
    _tapTurn = false;
    // Read again because the wait may have outlasted the value that Begin passed in.
    _play->SetStreak(Data::MendrelRewards::Streak());
    _play->BeginSettle();
    Advance();
}

// The order of the checks matters: a finished or lost board ignores the swipe, an armed booster
// takes its start cell even while a turn runs, and only then is it queued or played.
void TurnMachine::OnSwiped(const Core::SwipedEvent& evt) {
    if (_won || _waitingContinue) return;
    if (auto overlay = Core::BoosterPlacement::Armed()) {
        overlay->PlacePurchased(evt.From);
        return;
    }
    if (!_play) return;
    if (_isProcessing) {
        // The newest swipe replaces any waiting one.
        _inputQueue.clear();
        _inputQueue.push_back(evt);
        return;
    }
    // Marked busy before the rules see the swipe; HandleSwipe takes the mark back if no turn
    // begins.
    _isProcessing = true;
    HandleSwipe(evt.From, evt.To);
}

void TurnMachine::OnTapped(const Core::TappedEvent& evt) {
    if (_won || _waitingContinue) return;
    if (auto overlay = Core::BoosterPlacement::Armed()) {
        overlay->PlacePurchased(evt.Cell);
        return;
    }
    if (!_play || _isProcessing) return;
    _play->SetStreak(Data::MendrelRewards::Streak());
    // A tap the rules turn down leaves the board idle and is not recorded.
    if (!_play->BeginTap(evt.Cell)) return;
    _isProcessing = true;
    _tapTurn = true;
    _context.played.push_back(PlayedMove::Tap(evt.Cell));
    Advance();
}

// Starts a swipe's turn, whether fresh or from the queue. The caller has already set _isProcessing
// and made sure that _play exists.
void TurnMachine::HandleSwipe(CellPos from, CellPos to) {
    _play->SetStreak(Data::MendrelRewards::Streak());
    const auto kind = _play->BeginSwipe(from, to);
    if (!kind) {
        _isProcessing = false;
        return;
    }
    _tapTurn = false;
    // Only swipes of these two kinds enter the move list. Any other kind still goes through
    // Advance, so its animation is shown.
    if (*kind == SwipeKind::Matching || *kind == SwipeKind::PowerUp) _context.played.push_back(PlayedMove::Swap(from, to));
    Advance();
}

// A running turn only has its moves topped up, because its own callbacks will go on calling
// Advance; a second call here would run two chains at once. A board at rest is restarted instead.
void TurnMachine::Continue(int amount, bool turnRunning) {
    if (!_play) return;
    if (turnRunning || _play->Running()) {
        _play->AddMoves(amount);
        return;
    }
    if (_play->Continue(amount)) Advance();
}

// A null tween is fine: Await then waits for the next tick.
void TurnMachine::AdvanceAfter(Core::ViewTween tween) {
    _context.Await(std::move(tween), [this] { Advance(); });
}

// Pulls steps from the rules until one has to be waited for. A case that ends in `continue` is
// finished at once; one that ends in `return` either leaves a callback that calls Advance again or
// stops the chain. A new waiting step must arrange exactly one such callback, or the turn hangs or
// advances twice.
void TurnMachine::Advance() {
    if (!_play) return;
    for (;;) {
        Core::IGridView& view = *_context.view;
        switch (_play->Next()) {
            case Step::MoveUsed:
                // The counter service is told separately; without a live one the turn still goes
                // on.
                if (auto counter = LiveService<MoveCounter>()) counter->ConsumeMove();
                Platform::Log::Info(TurnLog::MoveUsed(_tapTurn, _play->PowerUpMove()));
                continue;
            case Step::Activated: _blasts.Announce(_play->Fired()); continue;
            case Step::Swapped: AdvanceAfter(view.AnimateSwap(_play->From(), _play->To())); return;
            // The same animation with its ends exchanged.
            case Step::SwappedBack: AdvanceAfter(view.AnimateSwap(_play->To(), _play->From())); return;
            case Step::Refused:
                // This view call takes a callback instead of returning a tween, so the liveness
                // guard is added by hand.
                view.AnimateInvalidSwap(_play->From(), _play->To(), _context.WhileAlive([this] { Advance(); }));
                return;
            case Step::Highlighted:
                _blasts.Highlight(_play->Targets(), _play->Changes(), _play->TargetsTransform(),
                                  _context.WhileAlive([this] { Advance(); }));
                return;
            case Step::Cleared: BoardPresenter::Show(_play->Changes(), view); continue;
            case Step::Effects:
                _blasts.Effects(_play->Beams(), _play->Rings(), _context.WhileAlive([this] { Advance(); }));
                return;
            case Step::Fell: ShowFalls(); return;
            case Step::Refilled: ShowRefill(); return;
            case Step::Settled: Platform::Log::Info(TurnLog::Settled); continue;
            case Step::Won: ShowWon(); return;
            case Step::Lost: ShowLost(); return;
            case Step::Reshuffled:
                // The board counts as idle from here, though the loop runs on in the same call
                // until a later step waits or ends the turn.
                _isProcessing = false;
                ShowRescue();
                continue;
            case Step::Gifted:
                _isProcessing = false;
                BoardPresenter::Show(_play->Changes(), view);
                continue;
            case Step::Done: TurnOver(); return;
        }
    }
}

// Tiles fall straight down, so one column serves both ends of a move. _moves is a member because
// the landing reads it after this method has returned.
void TurnMachine::ShowFalls() {
    _moves.clear();
    for (const FallMove& fall : _play->Falls()) _moves.push_back({fall.FromRow, fall.Col, fall.ToRow, fall.Col});
    TweenBatch falls(_context.Tweens());
    // The batch is a local captured by reference, so the view may hand over tweens only during
    // this call.
    _context.view->MoveTiles(_moves, [&falls](const Core::ViewTween& tween) { falls.Add(tween); });
    _context.Await(falls.Joined(), [this] {
        // Lands before advancing, since a further fall step would refill _moves.
        _context.view->LandTiles(_moves);
        Advance();
    });
}

void TurnMachine::ShowRefill() {
    // By column in the order first met, each column's rows from the bottom up. The refill hands its
    // cells over column by column, top down, so reversing each column's run is enough; anything else
    // gets the general sort.
    _spawned = _play->Spawned();
    // The fallback ranks columns by first appearance: columns met as 3, 1, 3 put all of column 3
    // before column 1. It sorts rows descending, so both paths reach the reversal below in the
    // same shape.
    if (!InColumnRunsTopDown(_spawned)) {
        _spawnColumns.clear();
        for (const CellPos p : _spawned) {
            if (std::find(_spawnColumns.begin(), _spawnColumns.end(), p.x) == _spawnColumns.end()) {
                _spawnColumns.push_back(p.x);
            }
        }
        const auto columnRank = [this](int col) {
            return std::find(_spawnColumns.begin(), _spawnColumns.end(), col) - _spawnColumns.begin();
        };
        std::stable_sort(_spawned.begin(), _spawned.end(), [&](CellPos a, CellPos b) {
            if (a.x != b.x) return columnRank(a.x) < columnRank(b.x);
            return a.y > b.y;
        });
    }
    // Reverses one column at a time: (0,5), (0,4), (0,3), (1,7) becomes (0,3), (0,4), (0,5),
    // (1,7). An empty list skips the loop.
    for (auto run = _spawned.begin(); run != _spawned.end();) {
        const auto end = std::find_if(run, _spawned.end(), [col = run->x](CellPos p) { return p.x != col; });
        std::reverse(run, end);
        run = end;
    }
    TweenBatch drops(_context.Tweens());
    _context.view->SpawnTiles(*_context.model, _spawned, [&drops](const Core::ViewTween& tween) { drops.Add(tween); });
    AdvanceAfter(drops.Joined());
}

// The guard lets the event go out once. The flag is set and the queue emptied before publishing,
// so listeners already find the board closed to input.
void TurnMachine::ShowWon() {
    if (_won) return;
    _won = true;
    _inputQueue.clear();
    Core::EventBus::Publish(Core::GameWonEvent{MoveList::Format(_context.played)});
}

// _isProcessing stays set here. BoardGifts tells a lost board from a running turn by
// _waitingContinue, so that flag must be up before anyone hears of the loss.
void TurnMachine::ShowLost() {
    if (_waitingContinue) return;
    _waitingContinue = true;
    _inputQueue.clear();
    Core::EventBus::Publish(Core::GameLostEvent{});
}

// Redraws cubes only, from the model as it stands after the shuffle; other cells keep their
// visuals. The event follows once all tiles are updated.
void TurnMachine::ShowRescue() {
    const Grid::GridModel& model = *_context.model;
    for (int row = 0; row < model.Rows(); ++row) {
        for (int col = 0; col < model.Columns(); ++col) {
            const Grid::Cell& cell = model.GetCell(row, col);
            if (!cell.IsCube()) continue;
            if (auto tile = _context.view->GetTileView(row, col)) {
                tile->UpdateVisual(cell);
                tile->AnimateCreation();
            }
        }
    }
    Core::EventBus::Publish(Core::BoardReshuffledEvent{});
}

// Either leaves the board idle or goes straight into the waiting swipe. That can nest a new
// Advance inside the finished one, which is why Advance returns right after this call.
void TurnMachine::TurnOver() {
    _isProcessing = false;
    if (_inputQueue.empty()) return;
    // Copied, because the pop destroys the queued element.
    const Core::SwipedEvent next = _inputQueue.front();
    _inputQueue.pop_front();
    _isProcessing = true;
    HandleSwipe(next.From, next.To);
}

}  // namespace Match3::GameLogic
