// The cubes' colours of a board in one flat array, read once for scans that look at many cells
// (move search, legal moves): what a swap would match, judged without touching the cells again.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "Grid/CellPos.h"
#include "Grid/GridModel.h"

namespace Match3::GameLogic {

class ColourGrid {
public:
    static constexpr std::int32_t NotCube = std::numeric_limits<std::int32_t>::min();

    // Reads the board; the grid does not follow later changes.
    void Read(const Grid::GridModel& model);
    int Rows() const { return _rows; }
    int Columns() const { return _columns; }
    std::int32_t At(int row, int col) const { return _colour[Index(row, col)]; }

    // A line of three or a 2x2 square of cubes through a or b once they are exchanged, as
    // SwapValidator::WouldProduceMatch judges it. Both positions must lie on the grid.
    bool SwapMatches(Grid::CellPos a, Grid::CellPos b) const;

private:
    // The board sits inside a margin of Margin non-cube cells on every side, so the scans need no
    // bounds checks: a run stops at the margin as at any other cell that is not a cube of its colour.
    static constexpr int Margin = 2;
    std::size_t Index(int row, int col) const {
        return static_cast<std::size_t>(row + Margin) * _stride + static_cast<std::size_t>(col + Margin);
    }
    bool MatchAt(std::size_t index) const;

    int _rows = 0;
    int _columns = 0;
    std::size_t _stride = 0;
    // Exchanged and put back during SwapMatches.
    mutable std::vector<std::int32_t> _colour;
};

}  // namespace Match3::GameLogic
