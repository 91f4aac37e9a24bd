// Board storage and bounds.
#include "Grid/GridModel.h"

#include <stdexcept>
#include <string>

#include "Grid/CellTypeParser.h"

namespace Match3::Grid {

void GridModel::CheckSize(std::int32_t rows, std::int32_t columns) {
    // Checked before multiplying: a bad level must not turn into a huge allocation. A board without
    // rows or columns is refused too: the rules walk columns from the first cell and assume one exists.
    if (rows < 1 || columns < 1 || rows > MaxSide || columns > MaxSide ||
        static_cast<std::int64_t>(rows) * columns > MaxCells) {
        throw std::invalid_argument("Grid size " + std::to_string(columns) + "x" + std::to_string(rows) +
                                    " is outside the supported board size");
    }
}

void GridModel::Initialize(const LevelData& data, LevelStream& stream) {
    CheckSize(data.grid_height, data.grid_width);
    _rows = data.grid_height;
    _columns = data.grid_width;
    ++_writes.count;
    _cells.assign(static_cast<std::size_t>(_rows) * static_cast<std::size_t>(_columns), Cell());
    for (int row = 0; row < _rows; ++row) {
        for (int col = 0; col < _columns; ++col) {
            const auto index = static_cast<std::size_t>(row) * static_cast<std::size_t>(_columns) +
                               static_cast<std::size_t>(col);
            static const std::string missing;
            const std::string& code = data.grid && index < data.grid->size() ? (*data.grid)[index] : missing;
            _cells[index] = CellTypeParser::Parse(code, stream);
        }
    }
}

void GridModel::Resize(std::int32_t rows, std::int32_t columns) {
    CheckSize(rows, columns);
    _rows = rows;
    _columns = columns;
    ++_writes.count;
    _cells.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), Cell());
}

void GridModel::ThrowOutside(int row, int col) {
    throw std::out_of_range("Cell (" + std::to_string(row) + ", " + std::to_string(col) + ") is outside the board");
}

}  // namespace Match3::Grid
