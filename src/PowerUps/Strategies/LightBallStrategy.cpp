// Colour sweep of the light ball.
#include "PowerUps/Strategies/LightBallStrategy.h"

#include "PowerUps/ComboResolver.h"

namespace Match3::PowerUps::Strategies {

void LightBallStrategy::AppendAffectedCells(Grid::CellPos /*origin*/, const Grid::GridModel& model,
                                            std::vector<Grid::CellPos>& out) const {
    // -2 matches no colour.
    const int second = _superActive ? ComboResolver::SecondColor(model, _colorIndex) : -2;
    for (int row = 0; row < model.Rows(); ++row) {
        for (int col = 0; col < model.Columns(); ++col) {
            const auto& cell = model.GetCell(row, col);
            if (cell.IsEmpty()) continue;
            if (_colorIndex == -1 || cell.ColorIndex == _colorIndex || (cell.IsCube() && cell.ColorIndex == second)) {
                out.push_back({col, row});
            }
        }
    }
}

}  // namespace Match3::PowerUps::Strategies
