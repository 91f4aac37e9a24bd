// Cell codes of the level files.
#include "Grid/CellTypeParser.h"

#include "Grid/CellCodes.h"
#include "Grid/Excerpt.h"

#include <stdexcept>
#include <string_view>

namespace Match3::Grid {

// Turns a level code into a cell: "rand" uses up one cube draw, so the order of calls decides the
// board, and other codes are looked up in the code table.
Cell CellTypeParser::Parse(const std::string& code, LevelStream& stream) {
    if (code == "rand") return stream.DrawCube();
    return ParseFixed(code);
}

Cell CellTypeParser::ParseFixed(const std::string& code) {
    if (const auto type = TypeOfCode(code, true)) {
        const bool cube = Cell::IsCubeType(*type);
        // Colours count from 0, as in DrawCube: Red, type 1, gets 0 and Yellow, type 4, gets 3.
        return Cell(*type, cube ? static_cast<std::int32_t>(*type) - 1 : -1);
    }
    constexpr std::size_t Quoted = 32;
    const std::string size = code.size() > Quoted ? " (" + std::to_string(code.size()) + " bytes)" : "";
    throw std::invalid_argument("Unknown cell code: '" + Grid::Excerpt(code, Quoted) + "'" + size);
}

}  // namespace Match3::Grid
