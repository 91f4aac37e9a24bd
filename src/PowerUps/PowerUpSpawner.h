// Applies one match group to the board: pops its cubes (merging them toward the spawn cell when the
// group earns a power-up) and puts the power-up into its spawn cell.
#pragma once

#include <vector>

#include "GameLogic/Rules/BoardChanges.h"
#include "GameLogic/Rules/MatchGroup.h"
#include "Grid/CellPos.h"

namespace Match3::PowerUps {

class PowerUpSpawner {
public:
    // The positions emptied, in the group's order, into `emptied` (replacing what it held). The spawn
    // cell is not among them: it keeps the new power-up and is not listed as popped.
    void ProcessMatchGroup(const GameLogic::MatchGroup& group, GameLogic::BoardEdit& board,
                           std::vector<Grid::CellPos>& emptied) const;
};

}  // namespace Match3::PowerUps
