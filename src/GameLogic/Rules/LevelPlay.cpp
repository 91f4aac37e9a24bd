// A level played whole on the rule core, in the turn engine's order.
#include "GameLogic/Rules/LevelPlay.h"

#include <algorithm>

#include "GameLogic/Rules/BoardMoves.h"
#include "GameLogic/Rules/LevelRandomSource.h"
#include "GameLogic/Rules/LevelRules.h"

namespace Match3::GameLogic {

using Grid::CellPos;
using Grid::CellType;

LevelPlay::LevelPlay(const Grid::LevelData& level, std::uint64_t seed, int streak, std::int64_t stepLimit)
    : _stream(seed), _superActive(LevelRules::SuperActive(streak)), _streak(streak), _stepLimit(stepLimit) {
    _model.Initialize(level, _stream);
    _goals = LevelRules::GoalCounts(_model);
    _goalMet = _goals.empty();
    _moves = level.move_count;
    MatchCycle({0, 0}, {0, 0}, false);
}

bool LevelPlay::Step() {
    if (_steps >= _stepLimit) {
        _exhausted = true;
        return false;
    }
    ++_steps;
    return true;
}

void LevelPlay::ConsumeMove() {
    if (_moves > 0) --_moves;
}

void LevelPlay::Tally(BoardEdit& board) {
    for (const BoardChange& change : board.Changes()) {
        if (change.Kind != ChangeKind::ObstacleCleared) continue;
        const auto goal = std::find_if(_goals.begin(), _goals.end(),
                                       [&](const auto& entry) { return entry.first == change.Type; });
        if (goal == _goals.end()) continue;
        goal->second = std::max(goal->second - 1, 0);
        if (std::all_of(_goals.begin(), _goals.end(), [](const auto& entry) { return entry.second == 0; })) {
            _goalMet = true;
        }
    }
    board.ClearChanges();
}

bool LevelPlay::Swipe(CellPos from, CellPos to) {
    if (!Open()) return false;
    switch (TurnRules::ClassifySwipe(_model, from, to)) {
        case SwipeKind::Ignored:
        case SwipeKind::Refused: return false;
        case SwipeKind::PowerUp:
            PlayBlast(from, to, [&](BoardEdit& board) {
                _rules.PlayPowerUpSwap(board, from, to, _superActive, &_stream);
            });
            return true;
        case SwipeKind::Matching:
            _model.SwapCells(from.y, from.x, to.y, to.x);
            MatchCycle(from, to, true);
            return true;
    }
    return false;
}

bool LevelPlay::Tap(CellPos pos) {
    if (!Open() || !_model.IsInBounds(pos.y, pos.x) || !_model.GetCell(pos.y, pos.x)->IsPowerUp()) return false;
    PlayBlast(pos, pos, [&](BoardEdit& board) { _rules.PlayTapBlast(board, pos, _superActive); });
    return true;
}

bool LevelPlay::Place(CellType type, CellPos pos) {
    if (!Open() || !Grid::Cell::IsPowerUpType(type) || !_model.IsInBounds(pos.y, pos.x) ||
        !_model.GetCell(pos.y, pos.x)->IsCube()) {
        return false;
    }
    BoardEdit board(_model);
    board.MakePowerUp(pos, type);
    return true;
}

bool LevelPlay::Continue(int amount) {
    if (amount < 1 || _won || _exhausted) return false;
    _moves += amount;
    // The board is open again and ends its turn as any other: the rescue, then any gift still owed.
    _lost = false;
    EndTurn();
    return true;
}

void LevelPlay::MatchCycle(CellPos from, CellPos to, bool firstSwap) {
    for (bool first = firstSwap;; first = false) {
        if (!Step()) return;
        // After a cleared scan only the falls and the refill changed the board, so only lines and
        // squares through those cubes can be new.
        const bool cleared = !first && _scanCleared;
        _scanCleared = false;
        const std::vector<MatchGroup> groups = first     ? _rules.MatchesAfterSwap(_model, from, to)
                                               : cleared ? _rules.MatchesAfterFalls(_model, _falls, _spawned)
                                                         : _rules.Matches(_model);
        if (groups.empty()) {
            if (first) {
                // A swap that matched nothing after all is taken back and uses no move.
                _model.SwapCells(from.y, from.x, to.y, to.x);
                EndTurn();
                return;
            }
            CheckGoal();
            return;
        }
        if (first) ConsumeMove();
        BoardEdit board(_model, std::move(_changes));
        _rules.ApplyGroups(groups, board);
        Tally(board);
        _changes = board.TakeChanges();
        _scanCleared = true;
        FallAndRefill();
    }
}

void LevelPlay::FallAndRefill() {
    if (!Step()) return;
    _gravity.CalculateFalls(_model, _falls);
    _gravity.ApplyFalls(_model, _falls);
    _gravity.FillFromTop(_model, _stream, _spawned);
}

void LevelPlay::CheckGoal() {
    if (_goalMet) {
        _won = true;
        return;
    }
    if (_moves <= 0) {
        _lost = true;
        return;
    }
    EndTurn();
}

void LevelPlay::EndTurn() {
    LevelRandomSource random(_stream);
    BoardMoves::Rescue(_model, random, _colours);
    if (_giftsGranted) return;
    _giftsGranted = true;
    const int count = LevelRules::StarterGiftCount(_streak);
    for (int i = 0; i < count; ++i) {
        BoardEdit board(_model);
        LevelRules::PlaceStartingPowerUp(board, LevelRules::StarterGift(i));
    }
}

}  // namespace Match3::GameLogic
