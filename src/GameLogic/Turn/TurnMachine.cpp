// The match cycle, the swipe decision, the goal check and the end of a turn.
#include "GameLogic/Turn/TurnMachine.h"

#include <algorithm>

#include "Core/BoosterPlacement.h"
#include "Core/EventBus.h"
#include "Data/AccountState.h"
#include "GameLogic/GoalTracker.h"
#include "GameLogic/MoveCounter.h"
#include "GameLogic/Rules/BoardMoves.h"
#include "GameLogic/Rules/LevelRandomSource.h"
#include "GameLogic/Rules/MatchFinder.h"
#include "GameLogic/Turn/BoardGifts.h"
#include "GameLogic/Turn/BoardPresenter.h"
#include "GameLogic/Turn/LiveService.h"
#include "GameLogic/Turn/PowerUpRun.h"
#include "Platform/Diagnostics/Log.h"

namespace Match3::GameLogic {
namespace {

using Grid::CellPos;

// Columns left to right, each column's cells together with rows descending (the refill's own order).
bool InColumnRunsTopDown(const std::vector<CellPos>& cells) {
    for (std::size_t i = 1; i < cells.size(); ++i) {
        const CellPos previous = cells[i - 1];
        const CellPos current = cells[i];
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
        if (!tween || tween == _last) return;
        _last = tween;
        if (!_first) {
            _first = tween;
            return;
        }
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

void TurnMachine::Begin() {
    // The board counts as busy from now on, so nothing a player does can run beside the initial
    // settle: a swipe in the meantime waits in the queue, a tap is dropped.
    _isProcessing = true;
    _context.After(InitialSettleDelay, [this] { RunInitialMatchCycle(); });
}

void TurnMachine::RunInitialMatchCycle() {
    if (Data::AccountState::Busy()) {
        _context.After(InitialSettleDelay, [this] { RunInitialMatchCycle(); });
        return;
    }
    if (!_context.model) return;
    _isProcessing = true;
    RunMatchCycle({0, 0}, {0, 0}, false);
}

void TurnMachine::OnSwiped(const Core::SwipedEvent& evt) {
    if (_won || _waitingContinue) return;
    if (auto overlay = Core::BoosterPlacement::Armed()) {
        overlay->PlacePurchased(evt.From);
        return;
    }
    if (!_context.model) return;
    if (_isProcessing) {
        // The newest swipe replaces any waiting one.
        _inputQueue.clear();
        _inputQueue.push_back(evt);
        return;
    }
    _isProcessing = true;
    HandleSwipe(evt.From, evt.To);
}

void TurnMachine::OnTapped(const Core::TappedEvent& evt) {
    if (_won || _waitingContinue) return;
    if (auto overlay = Core::BoosterPlacement::Armed()) {
        overlay->PlacePurchased(evt.Cell);
        return;
    }
    const auto& model = _context.model;
    if (!model || _isProcessing || !model->IsInBounds(evt.Cell.y, evt.Cell.x)) return;
    Grid::CellRef cell = model->GetCell(evt.Cell.y, evt.Cell.x);
    if (!cell->IsPowerUp()) return;
    _isProcessing = true;
    _context.played.push_back(PlayedMove::Tap(evt.Cell));
    _powerUps.Tap(evt.Cell, std::move(cell));
}

void TurnMachine::HandleSwipe(CellPos from, CellPos to) {
    Grid::GridModel& model = *_context.model;
    switch (TurnRules::ClassifySwipe(model, from, to)) {
        case SwipeKind::Ignored: EndProcessing(); return;
        case SwipeKind::Refused: RefuseSwap(from, to); return;
        case SwipeKind::PowerUp:
            _context.played.push_back(PlayedMove::Swap(from, to));
            _powerUps.Swap(from, to, model.GetCell(from.y, from.x), model.GetCell(to.y, to.x));
            return;
        case SwipeKind::Matching:
            _context.played.push_back(PlayedMove::Swap(from, to));
            _swap.emplace(model, from, to);
            _swap->Execute();
            _context.Await(_context.view->AnimateSwap(from, to), [this, from, to] { RunMatchCycle(from, to, true); });
            return;
    }
}

void TurnMachine::RefuseSwap(CellPos from, CellPos to) {
    _context.view->AnimateInvalidSwap(from, to, _context.WhileAlive([this] { EndProcessing(); }));
}

void TurnMachine::RunMatchCycle(CellPos swapFrom, CellPos swapTo, bool isFirstSwap) {
    Grid::GridModel& model = *_context.model;
    // After a cleared scan only the falls and the refill changed the board, so only lines and squares
    // through those cubes can be new.
    const bool cleared = !isFirstSwap && _scanCleared;
    _scanCleared = false;
    const std::vector<MatchGroup> groups = isFirstSwap ? _rules.MatchesAfterSwap(model, swapFrom, swapTo)
                                           : cleared   ? _rules.MatchesAfterFalls(model, _falls, _spawned)
                                                       : _rules.Matches(model);
    if (!groups.empty()) {
        if (isFirstSwap) {
            if (auto counter = LiveService<MoveCounter>()) counter->ConsumeMove();
            Platform::Log::Info("[BoardController] Move consumed.");
        }
        BoardEdit board(model, std::move(_changes));
        _rules.ApplyGroups(groups, board);
        BoardPresenter::Show(board.Changes(), *_context.view);
        _changes = board.TakeChanges();
        _scanCleared = true;
        Fall(swapFrom, swapTo);
        return;
    }
    if (_swap && isFirstSwap) {
        _swap->Undo();
        _context.Await(_context.view->AnimateSwap(swapTo, swapFrom), [this] { EndProcessing(); });
        return;
    }
    CheckGoal();
}

void TurnMachine::RunGravity(CellPos cascadeFrom, CellPos cascadeTo) {
    // Blasts cleared cells no scan has looked at: the next check scans the whole board.
    _scanCleared = false;
    Fall(cascadeFrom, cascadeTo);
}

void TurnMachine::Fall(CellPos cascadeFrom, CellPos cascadeTo) {
    Grid::GridModel& model = *_context.model;
    _gravity.CalculateFalls(model, _falls);
    // The model is final before anything moves on screen.
    _gravity.ApplyFalls(model, _falls);
    _moves.clear();
    for (const FallMove& fall : _falls) _moves.push_back({fall.FromRow, fall.Col, fall.ToRow, fall.Col});
    if (_falls.empty()) {
        SpawnAndContinue(cascadeFrom, cascadeTo);
        return;
    }
    TweenBatch falls(_context.Tweens());
    _context.view->MoveTiles(_moves, [&falls](const Core::ViewTween& tween) { falls.Add(tween); });
    _context.Await(falls.Joined(), [this, cascadeFrom, cascadeTo] {
        LandFallenTiles();
        SpawnAndContinue(cascadeFrom, cascadeTo);
    });
}

void TurnMachine::LandFallenTiles() { _context.view->LandTiles(_moves); }

void TurnMachine::SpawnAndContinue(CellPos cascadeFrom, CellPos cascadeTo) {
    Grid::GridModel& model = *_context.model;
    _gravity.FillFromTop(model, _context.Stream(), _spawned);
    if (_spawned.empty()) {
        RunMatchCycle(cascadeFrom, cascadeTo, false);
        return;
    }
    // By column in the order first met, each column's rows from the bottom up. The refill hands its
    // cells over column by column, top down, so reversing each column's run is enough; anything else
    // gets the general sort.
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
    for (auto run = _spawned.begin(); run != _spawned.end();) {
        const auto end = std::find_if(run, _spawned.end(), [col = run->x](CellPos p) { return p.x != col; });
        std::reverse(run, end);
        run = end;
    }

    TweenBatch drops(_context.Tweens());
    _context.view->SpawnTiles(model, _spawned, [&drops](const Core::ViewTween& tween) { drops.Add(tween); });
    _context.Await(drops.Joined(), [this, cascadeFrom, cascadeTo] { RunMatchCycle(cascadeFrom, cascadeTo, false); });
}

void TurnMachine::CheckGoal() {
    Platform::Log::Info("[BoardController] Cascade complete — checking goals.");
    const auto tracker = LiveService<GoalTracker>();
    const auto counter = LiveService<MoveCounter>();
    if (tracker && tracker->IsGoalMet()) {
        if (_won) return;
        _won = true;
        _inputQueue.clear();
        Core::EventBus::Publish(Core::GameWonEvent{MoveList::Format(_context.played)});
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

void TurnMachine::Rescue() {
    Grid::GridModel& model = *_context.model;
    LevelRandomSource random(_context.Stream());
    if (!BoardMoves::Rescue(model, random, _colours)) return;
    for (int row = 0; row < model.Rows(); ++row) {
        for (int col = 0; col < model.Columns(); ++col) {
            const Grid::Cell& cell = *model.GetCell(row, col);
            if (!cell.IsCube()) continue;
            if (auto tile = _context.view->GetTileView(row, col)) {
                tile->UpdateVisual(cell);
                tile->AnimateCreation();
            }
        }
    }
    Core::EventBus::Publish(Core::BoardReshuffledEvent{});
}

void TurnMachine::EndProcessing() {
    _isProcessing = false;
    if (_context.model && _context.view) Rescue();
    _gifts.GrantStarterGiftsOnce();
    if (!_inputQueue.empty()) {
        const Core::SwipedEvent next = _inputQueue.front();
        _inputQueue.pop_front();
        _isProcessing = true;
        HandleSwipe(next.From, next.To);
    }
}

}  // namespace Match3::GameLogic
