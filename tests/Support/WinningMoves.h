// A plain player that wins any level given enough continues: one move ahead, it plays the swap or
// tap that leaves the fewest goals, and buys five moves whenever the moves run out. For tests that
// need a genuine win of an attempt (the server pays only a win its replay confirms).
#pragma once

#include <cstdint>
#include <string>

#include "Grid/LevelData.h"

namespace Match3::Testing {

struct PlayedWin {
    std::string moves;  // the move list, as the game sends it
    int continues = 0;  // the continues in it
    bool won = false;   // false: no win within the move cap
};

PlayedWin WinningMoves(const Grid::LevelData& level, std::uint64_t seed, int streak);

// A level file of the source tree's Resources/Levels, read as the game reads it.
Grid::LevelData ShippedLevel(int number);

}  // namespace Match3::Testing
