// The level file record: read-only after loading, passed on inside LevelReadyEvent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Match3::Grid {

struct LevelData {
    std::int32_t level_number = 0;
    std::int32_t grid_width = 0;
    std::int32_t grid_height = 0;
    std::int32_t move_count = 0;
    // One cell code per cell, bottom row first; empty when the file has no "grid".
    std::vector<std::string> grid;
    bool hasGrid = false;
};

}  // namespace Match3::Grid
