// Applies one match group to the model and the view: pops its cubes (merging them toward the spawn
// cell when the group earns a power-up) and puts the power-up into its spawn cell.
#pragma once

#include <vector>

#include "Core/BoardView.h"
#include "GameLogic/MatchGroup.h"
#include "Grid/CellPos.h"
#include "Grid/GridModel.h"

namespace Match3::PowerUps {

class PowerUpSpawner {
public:
    // The positions emptied, in the group's order. The spawn cell is not among them: it keeps the new
    // power-up and gets no TilePoppedEvent.
    std::vector<Grid::CellPos> ProcessMatchGroup(const GameLogic::MatchGroup& group, Grid::GridModel& model,
                                                 Core::IGridView& view) const;
};

}  // namespace Match3::PowerUps
