// Cell codes of the tool's grid dump.
#include "Tools/GridDump.h"

#include <array>

namespace Match3::Tools {

// The views point at string literals, so they stay valid after the call. If CellTypeCount grows
// without a new entry at the end of the table, the added type yields an empty code, not "?".
std::string_view CellCode(Grid::CellType type) {
    // Indexed by the fixed CellType numbers.
    static constexpr std::array<std::string_view, Grid::CellTypeCount> Codes = {
        ".", "r", "g", "b", "y", "bo", "s", "v", "v2", "hro", "vro", "tnt", "lb", "zap", "ice", "ice1"};
    const auto index = static_cast<std::size_t>(type);
    return index < Codes.size() ? Codes[index] : std::string_view("?");
}

std::vector<std::string> DumpRows(const Grid::GridModel& model) {
    std::vector<std::string> rows;
    rows.reserve(static_cast<std::size_t>(model.Rows()));
    // Row 0 is the bottom of the board, so counting down puts the top row first; the index must
    // stay signed for the loop to end.
    for (int row = model.Rows() - 1; row >= 0; --row) {
        std::string line;
        for (int col = 0; col < model.Columns(); ++col) {
            if (col > 0) line += ' ';
            line += CellCode(model.GetCell(row, col).Type);
        }
        rows.push_back(std::move(line));
    }
    return rows;
}

}  // namespace Match3::Tools
