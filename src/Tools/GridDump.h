// Text form of a board for the tool's output: one string per row, top row first, cells as the
// level-file codes ("." for empty, "v2" for a cracked vase, "ice1" for one layer of ice).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Grid/CellType.h"
#include "Grid/GridModel.h"

namespace Match3::Tools {

// The code of one cell type.
std::string_view CellCode(Grid::CellType type);
// The rows of the board, top row first, codes separated by single blanks.
std::vector<std::string> DumpRows(const Grid::GridModel& model);

}  // namespace Match3::Tools
