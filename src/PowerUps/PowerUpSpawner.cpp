// Power-up creation from match groups: the group's cubes leave first, then the power-up appears.
#include "PowerUps/PowerUpSpawner.h"

namespace Match3::PowerUps {

// Empties the cells of a match group, merging them toward the spawn cell when the group earns a
// power-up and popping them otherwise. The power-up is made last, after the other cells have been
// handled.
void PowerUpSpawner::ProcessMatchGroup(const GameLogic::MatchGroup& group, GameLogic::BoardEdit& board,
                                       std::vector<Grid::CellPos>& emptied) const {
    const bool spawn = group.PowerUpToSpawn.has_value();
    const Grid::CellPos target = group.PowerUpSpawnCell;
    emptied.clear();
    for (const Grid::CellPos p : group.Cells) {
        // Without a spawn the target is ignored, so every cell is popped.
        if (spawn && p == target) continue;
        const Grid::CellType type = board.Model().GetCell(p.y, p.x).Type;
        if (spawn) {
            board.Merge(p, type, target);
        } else {
            board.Pop(p, type);
        }
        emptied.push_back(p);
    }
    if (spawn) board.MakePowerUp(target, *group.PowerUpToSpawn);
}

}  // namespace Match3::PowerUps
