// Blast pattern of the lightning: its own cell and neighbours, then a number of struck targets,
// each widened by the pattern of the power-up it was combined with.
#pragma once

#include "Grid/CellType.h"
#include "PowerUps/Strategies/PatternStrategy.h"

namespace Match3::PowerUps::Strategies {

class LightningStrategy final : public PatternStrategy {
public:
    LightningStrategy(int charges, Grid::CellType payload) : _charges(charges), _payload(payload) {}
    int Charges() const { return _charges; }
    Grid::CellType Payload() const { return _payload; }

    // The `count` cells the lightning strikes: stones, then boxes, then vases, then anything else,
    // farthest from the origin first within each; equal scores keep board order (row 0 first).
    static std::vector<Grid::CellPos> Targets(const Grid::GridModel& model, Grid::CellPos origin, int count);

private:
    void Collect(Grid::CellPos origin, const Grid::GridModel& model, AffectedCells& cells) const override;
    int _charges;
    Grid::CellType _payload;
};

}  // namespace Match3::PowerUps::Strategies
