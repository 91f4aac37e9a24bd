// Boards written as short text pictures for tests: one line per row, the LAST line is row 0 (bottom).
// Codes, separated by blanks: r g b y (cubes), bo s v v2 ice ice1 (obstacles), hro vro tnt lb zap
// (power-ups), . (empty).
#pragma once

#include <string>
#include <string_view>

#include "Grid/Cell.h"
#include "Grid/CellType.h"
#include "Grid/GridModel.h"

namespace Match3::Testing {

// The type of one picture code; throws std::invalid_argument for an unknown code.
Grid::CellType TypeFromCode(std::string_view code);
// The picture code of a type ("." for Empty).
std::string_view CodeOfType(Grid::CellType type);
// A new cell for one picture code, with the colour index of a cube or -1.
Grid::Cell CellFromCode(std::string_view code);

// A board from a picture. Blank lines before and after are ignored; every row must have the same
// number of codes. Throws std::invalid_argument on a ragged or unknown picture.
Grid::GridModel MakeBoard(std::string_view picture);
// The picture of a board, top row first, codes padded to one width (for failure messages and
// comparing whole boards).
std::string DrawBoard(const Grid::GridModel& model);
// Normalises a picture (trims lines, single blanks, same padding as DrawBoard) so it compares equal
// to DrawBoard of the board it describes.
std::string NormalizePicture(std::string_view picture);

}  // namespace Match3::Testing
