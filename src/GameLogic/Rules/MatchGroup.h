// One match found on the board: its cells, its shape and the power-up it earns.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Grid/CellPos.h"
#include "Grid/CellType.h"

namespace Match3::GameLogic {

enum class MatchShape : std::int32_t {
    Line3 = 0,
    HLine4 = 1,
    VLine4 = 2,
    LOrTShape = 3,
    Line5 = 4,
    Square4 = 5,
};

struct MatchGroup {
    // Every cell of the group once, in flood-fill discovery order.
    std::vector<Grid::CellPos> Cells;
    MatchShape Shape = MatchShape::Line3;
    // Set for every group; only used when PowerUpToSpawn has a value.
    Grid::CellPos PowerUpSpawnCell;
    std::optional<Grid::CellType> PowerUpToSpawn;
};

}  // namespace Match3::GameLogic
