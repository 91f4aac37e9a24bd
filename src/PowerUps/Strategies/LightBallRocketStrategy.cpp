// Rows of every cell of the colour, each row once.
#include "PowerUps/Strategies/LightBallRocketStrategy.h"

#include "PowerUps/Strategies/AffectedCells.h"

namespace Match3::PowerUps::Strategies {

void LightBallRocketStrategy::Collect(Grid::CellPos /*origin*/,
                                      const Grid::GridModel& model, AffectedCells& cells) const {
    for (int row = 0; row < model.Rows(); ++row) {
        for (int col = 0; col < model.Columns(); ++col) {
            if (model.GetCell(row, col).ColorIndex == _colorIndex) {
                cells.AddRow(row);
                break;  // the rest of this row is already in
            }
        }
    }
}

}  // namespace Match3::PowerUps::Strategies
