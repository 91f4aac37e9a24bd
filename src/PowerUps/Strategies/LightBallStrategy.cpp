// Colour sweep of the light ball.
#include "PowerUps/Strategies/LightBallStrategy.h"

#include "PowerUps/ComboResolver.h"

namespace Match3::PowerUps::Strategies {

// Reads the board row by row and lists the non-empty cells that fit the chosen colour, or all of
// them for -1. With the reward active, ComboResolver picks the second colour from the same model
// before the sweep.
std::vector<Grid::CellPos> LightBallStrategy::GetAffectedCells(Grid::CellPos /*origin*/,
                                                               const Grid::GridModel& model) const {
    // -2 matches no colour.
    const int second = _superActive ? ComboResolver::SecondColor(model, _colorIndex) : -2;
    std::vector<Grid::CellPos> result;
    for (int row = 0; row < model.Rows(); ++row) {
        for (int col = 0; col < model.Columns(); ++col) {
            const auto& cell = model.GetCell(row, col);
            if (cell.IsEmpty()) continue;
            // The first colour takes any cell that carries it, while the second takes cubes only.
            if (_colorIndex == -1 || cell.ColorIndex == _colorIndex || (cell.IsCube() && cell.ColorIndex == second)) {
                result.push_back({col, row});
            }
        }
    }
    return result;
}

}  // namespace Match3::PowerUps::Strategies
