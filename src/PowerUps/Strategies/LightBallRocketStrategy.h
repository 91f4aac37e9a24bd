// Blast pattern of a light ball swapped with a rocket: the whole row of every cell of one colour.
#pragma once

#include "PowerUps/Strategies/IActivationStrategy.h"

namespace Match3::PowerUps::Strategies {

class LightBallRocketStrategy final : public IActivationStrategy {
public:
    explicit LightBallRocketStrategy(int colorIndex) : _colorIndex(colorIndex) {}
    int ColorIndex() const { return _colorIndex; }
    void AppendAffectedCells(Grid::CellPos origin, const Grid::GridModel& model,
                             std::vector<Grid::CellPos>& out) const override;

private:
    int _colorIndex;
};

}  // namespace Match3::PowerUps::Strategies
