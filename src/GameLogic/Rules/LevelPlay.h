// One attempt at a level played whole, without a view: the board drawn from the attempt's seed, the
// initial settle, then each swipe, tap, placed booster and bought continue carried out to the end of
// its turn in the turn engine's order (the move, its matches, blasts and combinations, the obstacles,
// falls, refills and cascades, the goal check, the rescue shuffle and the starter gifts). The seed,
// the streak and the moves alone decide every board, so a result can be checked by playing it again.
#pragma once

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "GameLogic/Rules/BoardChanges.h"
#include "GameLogic/Rules/ColourGrid.h"
#include "GameLogic/Rules/FallMove.h"
#include "GameLogic/Rules/GravitySystem.h"
#include "GameLogic/Rules/TurnRules.h"
#include "Grid/CellPos.h"
#include "Grid/CellType.h"
#include "Grid/GridModel.h"
#include "Grid/LevelData.h"
#include "Grid/LevelStream.h"

namespace Match3::GameLogic {

class LevelPlay {
public:
    using Goals = std::vector<std::pair<Grid::CellType, std::int32_t>>;

    // Builds the board and runs the initial settle, stopping once `stepLimit` match checks, falls and
    // refills have run. Throws std::invalid_argument for a level whose board cannot be built.
    LevelPlay(const Grid::LevelData& level, std::uint64_t seed, int streak, std::int64_t stepLimit = std::numeric_limits<std::int64_t>::max());

    // What a move did. Every move reports false and changes nothing once the level is won, and while
    // it is lost (out of moves) until a continue is bought.
    // A swipe: false when it was ignored or refused (no move used, nothing changed).
    bool Swipe(Grid::CellPos from, Grid::CellPos to);
    // A tap: false when the cell holds no power-up.
    bool Tap(Grid::CellPos pos);
    // A booster placed between turns on a cube: false anywhere else. Uses no move.
    bool Place(Grid::CellType type, Grid::CellPos pos);
    // Bought moves: false after a win, past the step limit or for an amount below 1; otherwise the moves
    // are added and a lost board is open again.
    bool Continue(int amount);

    bool Won() const { return _won; }
    // Out of moves and not won: waiting for a continue.
    bool Lost() const { return _lost; }
    std::int32_t MovesRemaining() const { return _moves; }
    const Goals& GoalsRemaining() const { return _goals; }
    const Grid::GridModel& Model() const { return _model; }
    bool SuperActive() const { return _superActive; }
    // Match checks, falls and refills run so far: the work a replay has cost.
    std::int64_t Steps() const { return _steps; }
    // The step limit cut a turn short: the board is left mid-turn and takes no more moves.
    bool Exhausted() const { return _exhausted; }

private:
    bool Open() const { return !_won && !_lost && !_exhausted; }
    // Counts one step; false once the limit is passed.
    bool Step();
    void ConsumeMove();
    // Counts the cleared obstacles toward the goals; the change list is emptied.
    void Tally(BoardEdit& board);
    // The match cycle until nothing matches; firstSwap: right after the player's swap of from and to.
    void MatchCycle(Grid::CellPos from, Grid::CellPos to, bool firstSwap);
    void FallAndRefill();
    // A move that blasts: the move is spent, `blast` edits the board, then the fall and the cascade.
    template <class Blast>
    void PlayBlast(Grid::CellPos from, Grid::CellPos to, Blast&& blast) {
        ConsumeMove();
        BoardEdit board(_model, std::move(_changes));
        blast(board);
        Tally(board);
        _changes = board.TakeChanges();
        // Blasts cleared cells no scan has looked at: the next check scans the whole board.
        _scanCleared = false;
        FallAndRefill();
        MatchCycle(from, to, false);
    }
    void CheckGoal();
    void EndTurn();

    Grid::LevelStream _stream;
    Grid::GridModel _model;
    Goals _goals;
    std::int32_t _moves = 0;
    bool _superActive = false;
    int _streak = 0;
    bool _goalMet = false;
    bool _won = false;
    bool _lost = false;
    bool _giftsGranted = false;
    bool _scanCleared = false;
    std::int64_t _steps = 0;
    std::int64_t _stepLimit;
    bool _exhausted = false;

    TurnRules _rules;
    GravitySystem _gravity;
    std::vector<BoardChange> _changes;
    std::vector<FallMove> _falls;
    std::vector<Grid::CellPos> _spawned;
    ColourGrid _colours;
};

}  // namespace Match3::GameLogic
