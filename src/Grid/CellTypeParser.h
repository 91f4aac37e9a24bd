// Level cell codes to cells; the random cube of "rand" comes from the attempt's stream.
#pragma once

#include <string>

#include "Grid/Cell.h"
#include "Grid/LevelStream.h"

namespace Match3::Grid {

class CellTypeParser {
public:
    // A new cell for the code, "rand" drawn from `stream`; throws std::invalid_argument
    // "Unknown cell code: '<code>'".
    static CellRef Parse(const std::string& code, LevelStream& stream);
    // A code that draws nothing; "rand" is refused like an unknown code.
    static CellRef ParseFixed(const std::string& code);
};

}  // namespace Match3::Grid
