// Level cell codes to cells; the random cube of "rand" comes from the attempt's stream.
#pragma once

#include <string>

#include "Grid/Cell.h"
#include "Grid/LevelStream.h"

namespace Match3::Grid {

class CellTypeParser {
public:
    // The cell for the code, "rand" drawn from `stream`; throws std::invalid_argument
    // "Unknown cell code: '<code>'".
    static Cell Parse(const std::string& code, LevelStream& stream);
    // A code that draws nothing; "rand" is refused like an unknown code.
    static Cell ParseFixed(const std::string& code);
};

}  // namespace Match3::Grid
