// Picks the blast pattern for a power-up firing alone or for a swapped pair of cells. superActive is
// the player's stronger light ball (the win-streak reward) at the moment of firing.
#pragma once

#include <memory>

#include "Grid/Cell.h"
#include "Grid/CellPos.h"
#include "Grid/CellType.h"
#include "Grid/GridModel.h"
#include "PowerUps/Strategies/IActivationStrategy.h"

namespace Match3::PowerUps {

class ComboResolver {
public:
    using StrategyPtr = std::unique_ptr<Strategies::IActivationStrategy>;

    // A power-up fired alone (tapped, chained, or fired by a light-ball sequence).
    static StrategyPtr Single(const Grid::Cell& cell, const Grid::GridModel& model, bool superActive);
    // That pattern's cells added to `area` at `origin`, as AddAffectedCells adds them, from a strategy
    // made on the stack: a chain of blasts makes no strategy object per power-up.
    static void AddSingle(const Grid::Cell& cell, Grid::CellPos origin, const Grid::GridModel& model, bool superActive,
                          GameLogic::OrderedCellSet& area);
    // A swapped pair; the caller chooses the origin the pattern is applied at.
    static StrategyPtr Resolve(const Grid::Cell& cellFrom, const Grid::Cell& cellTo, Grid::CellPos originFrom,
                               Grid::CellPos originTo, const Grid::GridModel& model, bool superActive);

    // The colour with the most cubes, lower index on ties; 0 on a board without cubes.
    static int MostCommonColorIndex(const Grid::GridModel& model);
    // The colour with the most cubes other than `first`, lower index on ties; -2 when there is none.
    static int SecondColor(const Grid::GridModel& model, int first);
    static bool IsRocket(Grid::CellType t);
};

}  // namespace Match3::PowerUps
