// The levels the server replays reported wins on, read once from the built-in level files.
#pragma once

#include "Grid/LevelData.h"

namespace Match3::Server {

class LevelBook {
public:
    LevelBook() = delete;

    // The level of that number; null for a number the game has no level for.
    static const Grid::LevelData* Find(int number);
};

}  // namespace Match3::Server
