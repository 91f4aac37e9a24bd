// Falls and refills; nothing ever moves sideways.
#include "GameLogic/GravitySystem.h"

#include <algorithm>

#include "Grid/CellTypeParser.h"

namespace Match3::GameLogic {
namespace {

// Empty cells are ruled out first, so a gap is not taken for a floor that tiles rest on.
bool IsFixed(const Grid::Cell& cell) { return !cell.IsEmpty() && !cell.CanFall(); }

}  // namespace

// Lists the falls without changing the model. land is the lowest free row of the column: with
// tiles in rows 0, 2 and 5 and a fixed cell in row 3, the moves are 2 to 1 and 5 to 4.
std::vector<FallMove> GravitySystem::CalculateFalls(const Grid::GridModel& model) const {
    std::vector<FallMove> falls;
    for (int col = 0; col < model.Columns(); ++col) {
        int land = 0;
        for (int row = 0; row < model.Rows(); ++row) {
            const Grid::Cell& cell = *model.GetCell(row, col);
            if (cell.IsEmpty()) continue;
            if (IsFixed(cell)) {
                land = row + 1;
                continue;
            }
            if (row != land) falls.push_back(FallMove{row, land, col});
            ++land;
        }
    }
    return falls;
}

void GravitySystem::ApplyFalls(Grid::GridModel& model, std::vector<FallMove>& falls) const {
    // Lower tiles must move first, so that each target row has been vacated before the next tile
    // is written into it.
    std::stable_sort(falls.begin(), falls.end(),
                     [](const FallMove& a, const FallMove& b) { return a.FromRow < b.FromRow; });
    for (const FallMove& move : falls) {
        model.SetCellSilent(move.ToRow, move.Col, model.GetCell(move.FromRow, move.Col));
        model.SetCellSilent(move.FromRow, move.Col, Grid::Cell::Empty());
    }
}

std::vector<Grid::CellPos> GravitySystem::FillFromTop(Grid::GridModel& model, IRandomSource& /*rng*/) const {
    std::vector<Grid::CellPos> filled;
    for (int col = 0; col < model.Columns(); ++col) {
        // Stops at the first occupied cell from the top, so gaps beneath a fixed cell stay empty.
        for (int row = model.Rows() - 1; row >= 0 && model.GetCell(row, col)->IsEmpty(); --row) {
            model.SetCellSilent(row, col, Grid::CellTypeParser::RandomCube());
            filled.push_back(Grid::CellPos{col, row});
        }
    }
    return filled;
}

}  // namespace Match3::GameLogic
