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
    const Grid::CellRef* cell = model.Cells().data() + col;
    // Up to the lowest empty cell nothing falls: every cell lies on the one below it.
    int row = 0;
    for (; row < rows && !(*cell)->IsEmpty(); ++row, cell += columns) {}
    int land = row;
    for (; row < rows; ++row, cell += columns) {
        const Weight weight = WeightOf(**cell);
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

void GravitySystem::ApplyFalls(Grid::GridModel& model, std::vector<FallMove>& falls) const {
    if (!std::is_sorted(falls.begin(), falls.end(), ByFromRow)) {
        const bool onBoard = std::all_of(falls.begin(), falls.end(), [&](const FallMove& move) {
            return move.FromRow >= 0 && move.FromRow < model.Rows();
        });
        if (onBoard) {
            // A stable counting sort on the row: board sides are small, and it needs no allocation.
            std::array<std::size_t, Grid::GridModel::MaxSide + 1> starts;
            const auto used = static_cast<std::size_t>(model.Rows()) + 1;
            std::fill_n(starts.begin(), used, std::size_t{0});
            for (const FallMove& move : falls) ++starts[static_cast<std::size_t>(move.FromRow) + 1];
            for (std::size_t row = 1; row < used; ++row) starts[row] += starts[row - 1];
            _sorted.resize(falls.size());
            for (const FallMove& move : falls) _sorted[starts[static_cast<std::size_t>(move.FromRow)]++] = move;
            falls.swap(_sorted);
        } else {
            std::stable_sort(falls.begin(), falls.end(), ByFromRow);
        }
    }
    for (const FallMove& move : falls) {
        if (!model.IsInBounds(move.ToRow, move.Col) || !model.GetCell(move.ToRow, move.Col)->IsEmpty()) {
            model.SetCellSilent(move.ToRow, move.Col, model.GetCell(move.FromRow, move.Col));
            model.SetCellSilent(move.FromRow, move.Col, Grid::Cell::Empty());
            continue;
        }
        // The empty cell at the target changes places with the falling one, rather than a new one
        // being made for the cell left behind.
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
    filled.clear();
    const auto cells = model.Cells();
    const int rows = model.Rows();
    const int columns = model.Columns();
    for (int col = 0; col < columns; ++col) {
        for (int row = rows - 1; row >= 0; --row) {
            const Grid::CellRef& cell =
                cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(col)];
            if (!cell->IsEmpty()) break;
            // An empty cell only the board holds becomes the cube; a shared one is replaced.
            if (cell.use_count() == 1) {
                *cell = stream.DrawCube();
            } else {
                model.SetCellSilent(row, col, stream.RandomCube());
            }
            filled.push_back(Grid::CellPos{col, row});
        }
    }
}

}  // namespace Match3::GameLogic
