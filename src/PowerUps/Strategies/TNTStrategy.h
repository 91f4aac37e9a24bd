// Blast pattern: the square of side 2 x radius + 1 centred on the origin.
#pragma once

#include "PowerUps/Strategies/AffectedCells.h"
#include "PowerUps/Strategies/IActivationStrategy.h"

namespace Match3::PowerUps::Strategies {

class TNTStrategy final : public IActivationStrategy {
public:
    explicit TNTStrategy(int radius) : _radius(radius) {}
    int Radius() const { return _radius; }
    std::vector<Grid::CellPos> GetAffectedCells(Grid::CellPos origin, const Grid::GridModel& model) const override;
    void AddAffectedCells(Grid::CellPos origin, const Grid::GridModel& model,
                          GameLogic::OrderedCellSet& area) const override;

private:
    void Collect(Grid::CellPos origin, AffectedCells& cells) const;
    int _radius;
};

}  // namespace Match3::PowerUps::Strategies
