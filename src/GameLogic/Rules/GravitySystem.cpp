// Falls and refills; nothing ever moves sideways.
#include "GameLogic/Rules/GravitySystem.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>


namespace Match3::GameLogic {
namespace {

// What gravity does with each cell type: an empty cell is filled from above, a fixed one is a floor.
enum class Weight : std::uint8_t { Empty, Fixed, Falls };
constexpr std::array<Weight, Grid::CellTypeCount> WeightOfType = [] {
    std::array<Weight, Grid::CellTypeCount> weights{};
    for (int t = 0; t < Grid::CellTypeCount; ++t) {
        const Grid::Cell cell(static_cast<Grid::CellType>(t), -1);
        weights[static_cast<std::size_t>(t)] = cell.IsEmpty() ? Weight::Empty : cell.CanFall() ? Weight::Falls : Weight::Fixed;
    }
    return weights;
}();

Weight WeightOf(const Grid::Cell& cell) {
    const auto type = static_cast<std::uint32_t>(cell.Type);
    return type < WeightOfType.size() ? WeightOfType[type] : Weight::Fixed;
}

bool ByFromRow(const FallMove& a, const FallMove& b) { return a.FromRow < b.FromRow; }

// The moves that settle one column, appended to `falls` by increasing FromRow.
void ColumnFalls(const Grid::GridModel& model, int col, std::vector<FallMove>& falls) {
    const int rows = model.Rows();
    const int columns = model.Columns();
    const Grid::Cell* cell = model.Cells().data() + col;
    // Up to the lowest empty cell nothing falls: every cell lies on the one below it.
    int row = 0;
    for (; row < rows && !cell->IsEmpty(); ++row, cell += columns) {}
    int land = row;
    for (; row < rows; ++row, cell += columns) {
        const Weight weight = WeightOf(*cell);
        if (weight == Weight::Empty) continue;
        if (weight == Weight::Fixed) {
            land = row + 1;
            continue;
        }
        if (row != land) falls.push_back(FallMove{row, land, col});
        ++land;
    }
}

}  // namespace

std::vector<FallMove> GravitySystem::CalculateFalls(const Grid::GridModel& model) const {
    std::vector<FallMove> falls;
    CalculateFalls(model, falls);
    return falls;
}

void GravitySystem::CalculateFalls(const Grid::GridModel& model, std::vector<FallMove>& falls) const {
    // A board is at most MaxSide columns wide: every bit is every column.
    static_assert(Grid::GridModel::MaxSide <= 64);
    CalculateFalls(model, falls, ~std::uint64_t{0});
}

void GravitySystem::CalculateFalls(const Grid::GridModel& model, std::vector<FallMove>& falls,
                                   std::uint64_t columns) const {
    falls.clear();
    // Columns in increasing order, as the whole board's scan lists them.
    const int count = model.Columns();
    for (; columns != 0; columns &= columns - 1) {
        const int col = std::countr_zero(columns);
        if (col >= count) break;
        ColumnFalls(model, col, falls);
    }
}

void GravitySystem::SortByFromRow(int rows, std::vector<FallMove>& falls) const {
    if (std::is_sorted(falls.begin(), falls.end(), ByFromRow)) return;
    const bool onBoard = std::all_of(falls.begin(), falls.end(),
                                     [&](const FallMove& move) { return move.FromRow >= 0 && move.FromRow < rows; });
    if (!onBoard) {
        std::stable_sort(falls.begin(), falls.end(), ByFromRow);
        return;
    }
    // A stable counting sort on the row: board sides are small, and it needs no allocation.
    std::array<std::size_t, Grid::GridModel::MaxSide + 1> starts;
    const auto used = static_cast<std::size_t>(rows) + 1;
    std::fill_n(starts.begin(), used, std::size_t{0});
    for (const FallMove& move : falls) ++starts[static_cast<std::size_t>(move.FromRow) + 1];
    for (std::size_t row = 1; row < used; ++row) starts[row] += starts[row - 1];
    _sorted.resize(falls.size());
    for (const FallMove& move : falls) _sorted[starts[static_cast<std::size_t>(move.FromRow)]++] = move;
    falls.swap(_sorted);
}

void GravitySystem::Settle(Grid::GridModel& model, std::vector<FallMove>& falls, std::uint64_t columns) const {
    falls.clear();
    const int rows = model.Rows();
    const int count = model.Columns();
    // The columns looked at, in increasing order, and the row the next falling cell of each lands on.
    std::array<int, Grid::GridModel::MaxSide> looked;
    std::array<int, Grid::GridModel::MaxSide> land;
    std::size_t used = 0;
    const auto stride = static_cast<std::size_t>(count);
    Grid::Cell* cells = model.MutableCells().data();
    int first = rows;
    for (; columns != 0; columns &= columns - 1) {
        const int col = std::countr_zero(columns);
        if (col >= count) break;
        // Up to the lowest empty cell nothing falls: every cell lies on the one below it.
        int row = 0;
        for (const Grid::Cell* cell = cells + col; row < rows && !cell->IsEmpty(); ++row, cell += stride) {}
        looked[used] = col;
        land[used] = row;
        first = std::min(first, row);
        ++used;
    }
    // Row by row, so the moves come out in the order ApplyFalls sorts them into. As in ColumnFalls, a
    // falling cell moves down as it is met: every cell between its landing row and its own is empty
    // by then (skipped, or left by an earlier fall).
    for (int row = first; row < rows; ++row) {
        Grid::Cell* line = cells + static_cast<std::size_t>(row) * stride;
        for (std::size_t k = 0; k < used; ++k) {
            // Below its lowest empty cell a column has nothing to do; above it the landing row is
            // never above the row.
            if (row < land[k]) continue;
            const int col = looked[k];
            Grid::Cell& cell = line[col];
            const Weight weight = WeightOf(cell);
            if (weight == Weight::Empty) continue;
            if (weight == Weight::Fixed) {
                land[k] = row + 1;
                continue;
            }
            if (row != land[k]) {
                std::swap(cell, cells[static_cast<std::size_t>(land[k]) * stride + static_cast<std::size_t>(col)]);
                falls.push_back(FallMove{row, land[k], col});
            }
            ++land[k];
        }
    }
}

void GravitySystem::ApplyFalls(Grid::GridModel& model, std::vector<FallMove>& falls) const {
    SortByFromRow(model.Rows(), falls);
    for (const FallMove& move : falls) {
        if (!model.IsInBounds(move.ToRow, move.Col) || !model.GetCell(move.ToRow, move.Col).IsEmpty()) {
            model.SetCellSilent(move.ToRow, move.Col, model.GetCell(move.FromRow, move.Col));
            model.SetCellSilent(move.FromRow, move.Col, Grid::Cell());
            continue;
        }
        // The empty target changes places with the falling cell.
        model.SwapCells(move.FromRow, move.Col, move.ToRow, move.Col);
    }
}

std::vector<Grid::CellPos> GravitySystem::FillFromTop(Grid::GridModel& model, Grid::LevelStream& stream) const {
    std::vector<Grid::CellPos> filled;
    FillFromTop(model, stream, filled);
    return filled;
}

void GravitySystem::FillFromTop(Grid::GridModel& model, Grid::LevelStream& stream,
                                std::vector<Grid::CellPos>& filled) const {
    FillFromTop(model, stream, filled, ~std::uint64_t{0});
}

void GravitySystem::FillFromTop(Grid::GridModel& model, Grid::LevelStream& stream, std::vector<Grid::CellPos>& filled,
                                std::uint64_t looked) const {
    filled.clear();
    const auto cells = model.MutableCells();
    const int rows = model.Rows();
    const int columns = model.Columns();
    for (; looked != 0; looked &= looked - 1) {
        const int col = std::countr_zero(looked);
        if (col >= columns) break;
        for (int row = rows - 1; row >= 0; --row) {
            Grid::Cell& cell =
                cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(col)];
            if (!cell.IsEmpty()) break;
            cell = stream.DrawCube();
            filled.push_back(Grid::CellPos{col, row});
        }
    }
}

}  // namespace Match3::GameLogic
