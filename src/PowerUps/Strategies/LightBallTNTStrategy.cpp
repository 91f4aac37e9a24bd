// Squares around every cell of the colour, overlaps counted once.
#include "PowerUps/Strategies/LightBallTNTStrategy.h"

#include "PowerUps/Strategies/AffectedCells.h"

namespace Match3::PowerUps::Strategies {

void LightBallTNTStrategy::Collect(Grid::CellPos /*origin*/, const Grid::GridModel& model, AffectedCells& cells) const {
    for (int row = 0; row < model.Rows(); ++row) {
        for (int col = 0; col < model.Columns(); ++col) {
            if (model.GetCell(row, col).ColorIndex == _colorIndex) cells.AddSquare({col, row}, 2);
        }
    }
}

}  // namespace Match3::PowerUps::Strategies
