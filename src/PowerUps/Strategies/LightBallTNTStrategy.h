// Blast pattern of a light ball swapped with TNT: a 5x5 square around every cell of one colour.
#pragma once

#include "PowerUps/Strategies/PatternStrategy.h"

namespace Match3::PowerUps::Strategies {

class LightBallTNTStrategy final : public PatternStrategy {
public:
    explicit LightBallTNTStrategy(int colorIndex) : _colorIndex(colorIndex) {}
    int ColorIndex() const { return _colorIndex; }

private:
    void Collect(Grid::CellPos origin, const Grid::GridModel& model, AffectedCells& cells) const override;
    int _colorIndex;
};

}  // namespace Match3::PowerUps::Strategies
