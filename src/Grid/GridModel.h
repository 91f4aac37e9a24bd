// The board: Rows x Columns cells by value in one array, indexed (row, col), row 0 at the bottom.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "Grid/Cell.h"
#include "Grid/LevelData.h"
#include "Grid/LevelStream.h"

namespace Match3::Grid {

class GridModel {
public:
    // Largest board side and cell count accepted; level files are checked against the same limits.
    static constexpr std::int32_t MaxSide = 64;
    static constexpr std::int32_t MaxCells = 4096;

    std::int32_t Rows() const { return _rows; }
    std::int32_t Columns() const { return _columns; }

    // Sizes the board from the level and parses every code, bottom row first, the random cells drawn
    // from `stream`; a parse error propagates and leaves the model half filled. A size outside
    // 1..MaxSide per side or above MaxCells cells throws std::invalid_argument before anything is
    // allocated.
    void Initialize(const LevelData& data, LevelStream& stream);
    // Sizes the board and fills it with empty cells (tests, tools); same size limits as Initialize.
    void Resize(std::int32_t rows, std::int32_t columns);

    bool IsInBounds(int row, int col) const { return row >= 0 && col >= 0 && row < _rows && col < _columns; }
    // The stored cell; throws std::out_of_range outside the board.
    const Cell& GetCell(int row, int col) const { return _cells[Index(row, col)]; }
    // Every cell, row 0 first, each row from column 0: the index of (row, col) is row x Columns + col.
    // The array stays where it is until the next Initialize or Resize.
    std::span<const Cell> Cells() const { return _cells; }
    // The same cells for writing, for code that rewrites many at once; counts as a write.
    std::span<Cell> MutableCells() {
        ++_writes.count;
        return _cells;
    }
    // Stores the cell; publishes nothing.
    void SetCellSilent(int row, int col, Cell cell) {
        _cells[Index(row, col)] = cell;
        ++_writes.count;
    }
    // Exchanges the contents of two cells; publishes nothing.
    void SwapCells(int rowA, int colA, int rowB, int colB) {
        std::swap(_cells[Index(rowA, colA)], _cells[Index(rowB, colB)]);
        ++_writes.count;
    }
    // Grows with every write (and every Initialize or Resize): a reader that kept the figure can tell
    // whether anything wrote to the board since.
    std::uint64_t Writes() const { return _writes.count; }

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
    // Assigning a board is a write too: the figure then passes both boards' figures.
    struct WriteCount {
        std::uint64_t count = 0;
        WriteCount() = default;
        WriteCount(const WriteCount&) = default;
        WriteCount& operator=(const WriteCount& other) {
            count = std::max(count, other.count) + 1;
            return *this;
        }
    };

    std::vector<Cell> _cells;
    WriteCount _writes;
};

}  // namespace Match3::Grid
