// The level file record: read-only after loading, passed on inside LevelReadyEvent.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Match3::Grid {

struct LevelData {
    std::int32_t level_number = 0;
    std::int32_t grid_width = 0;
    std::int32_t grid_height = 0;
    std::int32_t move_count = 0;
    // One cell code per cell, bottom row first; none when the file has no "grid".
    std::optional<std::vector<std::string>> grid;

    // The JSON members of a level file, in order (read by Platform::JsonMapper).
    static constexpr auto Fields() {
        return std::make_tuple(std::pair{"level_number", &LevelData::level_number},
                               std::pair{"grid_width", &LevelData::grid_width},
                               std::pair{"grid_height", &LevelData::grid_height},
                               std::pair{"move_count", &LevelData::move_count},
                               std::pair{"grid", &LevelData::grid});
    }
};

}  // namespace Match3::Grid
