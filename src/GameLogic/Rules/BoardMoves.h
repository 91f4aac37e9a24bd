// Move search on a settled board (hints, the end-of-turn check) and the rescue that recolours a
// board without moves until it has one.
#pragma once

#include "GameLogic/Rules/ColourGrid.h"
#include "GameLogic/Rules/IRandomSource.h"
#include "Grid/CellPos.h"
#include "Grid/GridModel.h"

namespace Match3::GameLogic {

class BoardMoves {
public:
    BoardMoves() = delete;

    static constexpr int RescueAttempts = 128;

    // The lowest, then leftmost, move: a power-up (from = to = its cell) or a swap with the right or
    // upper neighbour that forms a match. False with both positions (0, 0) when there is none.
    static bool Find(const Grid::GridModel& model, Grid::CellPos& from, Grid::CellPos& to);
    // As above over the caller's colour grid (read afresh here), so a caller that searches every turn
    // keeps its memory.
    static bool Find(const Grid::GridModel& model, Grid::CellPos& from, Grid::CellPos& to, ColourGrid& colours);
    // As above; a missing model has no move.
    static bool Find(const Grid::GridModel* model, Grid::CellPos& from, Grid::CellPos& to);

    // Recolours the cubes (nothing else moves) into a board with a move and no ready-made match.
    // False without touching the board when it already has a move; false with the very same cells
    // put back when no attempt succeeds.
    static bool Rescue(Grid::GridModel& model, IRandomSource& random);
    static bool Rescue(Grid::GridModel& model, IRandomSource& random, ColourGrid& colours);
};

}  // namespace Match3::GameLogic
