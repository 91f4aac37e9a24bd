// Gravity and refill, per column: falling cells drop onto the nearest floor (a fixed cell or the
// bottom) and the empty cells at the top of each column get new random cubes.
#pragma once

#include <cstdint>
#include <vector>

#include "GameLogic/Rules/FallMove.h"
#include "Grid/CellPos.h"
#include "Grid/GridModel.h"
#include "Grid/LevelStream.h"

namespace Match3::GameLogic {

class GravitySystem {
public:
    // The moves that settle every column: column 0 first, increasing FromRow within a column.
    std::vector<FallMove> CalculateFalls(const Grid::GridModel& model) const;
    // The same into `falls` (replacing what it held), so a caller can keep one list's memory.
    void CalculateFalls(const Grid::GridModel& model, std::vector<FallMove>& falls) const;
    // The same over the columns whose bit is set in `columns` (bit c for column c), for a board whose
    // other columns are settled already: the moves of the whole board.
    void CalculateFalls(const Grid::GridModel& model, std::vector<FallMove>& falls, std::uint64_t columns) const;
    // Carries the moves out; sorts them by FromRow first so every target is empty when written.
    void ApplyFalls(Grid::GridModel& model, std::vector<FallMove>& falls) const;
    // CalculateFalls over `columns` and ApplyFalls in one pass over the board: the same board and the
    // same moves in `falls`, in the order ApplyFalls leaves them (by FromRow, then column).
    void Settle(Grid::GridModel& model, std::vector<FallMove>& falls, std::uint64_t columns) const;
    // Fills each column's empty cells from the top down to the first occupied cell, column 0 first,
    // and returns their positions. The cubes come from the attempt's cube lane, the one the level's
    // random cells were drawn from.
    std::vector<Grid::CellPos> FillFromTop(Grid::GridModel& model, Grid::LevelStream& stream) const;
    // The same into `filled` (replacing what it held).
    void FillFromTop(Grid::GridModel& model, Grid::LevelStream& stream, std::vector<Grid::CellPos>& filled) const;
    // The same over the columns whose bit is set, for a board whose other columns have no empty cell
    // at the top: the cells of the whole board's refill, in its order.
    void FillFromTop(Grid::GridModel& model, Grid::LevelStream& stream, std::vector<Grid::CellPos>& filled,
                     std::uint64_t columns) const;

private:
    // Orders `falls` by FromRow, keeping the order of equal rows.
    void SortByFromRow(int rows, std::vector<FallMove>& falls) const;

    // Sorting room, kept between calls; holds nothing that matters afterwards.
    mutable std::vector<FallMove> _sorted;
};

}  // namespace Match3::GameLogic
