// Blast pattern: the square of side 2 x radius + 1 centred on the origin.
#pragma once

#include "PowerUps/Strategies/IActivationStrategy.h"

namespace Match3::PowerUps::Strategies {

class TNTStrategy final : public IActivationStrategy {
public:
    explicit TNTStrategy(int radius) : _radius(radius) {}
    int Radius() const { return _radius; }
    void AppendAffectedCells(Grid::CellPos origin, const Grid::GridModel& model,
                             std::vector<Grid::CellPos>& out) const override;

private:
    int _radius;
};

}  // namespace Match3::PowerUps::Strategies
