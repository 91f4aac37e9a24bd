// The board: Rows x Columns references to cells, indexed (row, col), row 0 at the bottom.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "Grid/Cell.h"
#include "Grid/LevelData.h"

namespace Match3::Grid {

class GridModel {
public:
    // Largest board side and cell count accepted; level files are checked against the same limits.
    static constexpr std::int32_t MaxSide = 64;
    static constexpr std::int32_t MaxCells = 4096;

    std::int32_t Rows() const { return _rows; }
    std::int32_t Columns() const { return _columns; }

    // Sizes the board from the level and parses every code, bottom row first; a parse error propagates
    // and leaves the model half filled. A size outside 1..MaxSide per side or above MaxCells cells throws
    // std::invalid_argument before anything is allocated.
    void Initialize(const LevelData& data);
    // Sizes the board and fills it with empty cells (tests, tools); same size limits as Initialize.
    void Resize(std::int32_t rows, std::int32_t columns);

    bool IsInBounds(int row, int col) const { return row >= 0 && col >= 0 && row < _rows && col < _columns; }
    // The stored reference; throws std::out_of_range outside the board.
    const CellRef& GetCell(int row, int col) const { return _cells[Index(row, col)]; }
    // Every reference, row 0 first, each row from column 0: the index of (row, col) is row x Columns + col.
    std::span<const CellRef> Cells() const { return _cells; }
    // Stores the reference; publishes nothing.
    void SetCellSilent(int row, int col, CellRef cell) { _cells[Index(row, col)] = std::move(cell); }
    // Exchanges the references of two cells; publishes nothing.
    void SwapCells(int rowA, int colA, int rowB, int colB) {
        std::swap(_cells[Index(rowA, colA)], _cells[Index(rowB, colB)]);
    }

private:
    static void CheckSize(std::int32_t rows, std::int32_t columns);
    [[noreturn]] static void ThrowOutside(int row, int col);
    // Inline: every rule reads the board through it, many times per turn.
    std::size_t Index(int row, int col) const {
        if (!IsInBounds(row, col)) [[unlikely]] ThrowOutside(row, col);
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(_columns) + static_cast<std::size_t>(col);
    }

    std::int32_t _rows = 0;
    std::int32_t _columns = 0;
    std::vector<CellRef> _cells;
};

}  // namespace Match3::Grid
