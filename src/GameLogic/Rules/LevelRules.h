// The rules of a level around its turns: the goals a board sets, the win streak's starter power-ups
// and the streak that makes power-ups stronger.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "GameLogic/Rules/BoardChanges.h"
#include "Grid/CellType.h"
#include "Grid/GridModel.h"

namespace Match3::GameLogic {

class LevelRules {
public:
    // From this many wins in a row, power-ups blast wider.
    static constexpr int SuperStreak = 10;
    static bool SuperActive(int streak) { return streak >= SuperStreak; }

    // The goal a cell counts toward; each cell counts once whatever its layers.
    static std::optional<Grid::CellType> GoalKey(Grid::CellType type);
    // Goal key counts of a board, keys in the order a scan from row 0 upward first meets them.
    static std::vector<std::pair<Grid::CellType, std::int32_t>> GoalCounts(const Grid::GridModel& model);

    // How many starter power-ups a streak gives (0, 2, 3 or 4), and which one comes i-th.
    static int StarterGiftCount(int streak);
    static Grid::CellType StarterGift(int index);
    // Turns the first cube from the bottom-left into `type`; false when the board holds no cube.
    static bool PlaceStartingPowerUp(BoardEdit& board, Grid::CellType type);
};

}  // namespace Match3::GameLogic
