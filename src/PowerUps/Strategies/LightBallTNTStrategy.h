// Blast pattern of a light ball swapped with TNT: a 5x5 square around every cell of one colour.
#pragma once

#include "PowerUps/Strategies/IActivationStrategy.h"

namespace Match3::PowerUps::Strategies {

class LightBallTNTStrategy final : public IActivationStrategy {
public:
    explicit LightBallTNTStrategy(int colorIndex) : _colorIndex(colorIndex) {}
    int ColorIndex() const { return _colorIndex; }
    void AppendAffectedCells(Grid::CellPos origin, const Grid::GridModel& model,
                             std::vector<Grid::CellPos>& out) const override;

private:
    int _colorIndex;
};

}  // namespace Match3::PowerUps::Strategies
