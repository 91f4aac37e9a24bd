// Level cell codes to cells, and the one cube generator shared by level building and refills.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "Grid/Cell.h"

namespace Match3::Grid {

class CellTypeParser {
public:
    // A new cell for the code; throws std::invalid_argument "Unknown cell code: '<code>'".
    static CellRef Parse(const std::string& code);
    // A new random cube (uniform over the four colours) from the shared stream.
    static CellRef RandomCube();
    // The same draw as a value, for a cell rewritten in place.
    static Cell DrawCube();
    // Reseeds the shared stream (replays, tests); until then it is seeded from the clock.
    static void Seed(std::uint64_t seed);
    static std::mt19937& Generator();
};

}  // namespace Match3::Grid
