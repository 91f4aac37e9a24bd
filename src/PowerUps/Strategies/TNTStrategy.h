// Blast pattern: the square of side 2 x radius + 1 centred on the origin.
#pragma once

#include "PowerUps/Strategies/PatternStrategy.h"

namespace Match3::PowerUps::Strategies {

class TNTStrategy final : public PatternStrategy {
public:
    explicit TNTStrategy(int radius) : _radius(radius) {}
    int Radius() const { return _radius; }

private:
    void Collect(Grid::CellPos origin, const Grid::GridModel& model, AffectedCells& cells) const override;
    int _radius;
};

}  // namespace Match3::PowerUps::Strategies
