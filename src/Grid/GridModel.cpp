// Board storage and bounds.
#include "Grid/GridModel.h"

#include <stdexcept>
#include <string>

#include "Grid/CellTypeParser.h"

namespace Match3::Grid {

void GridModel::Initialize(const LevelData& data) {
    _rows = data.grid_height;
    _columns = data.grid_width;
    _cells.assign(static_cast<std::size_t>(_rows) * static_cast<std::size_t>(_columns), nullptr);
    for (int row = 0; row < _rows; ++row) {
        for (int col = 0; col < _columns; ++col) {
            const auto index = static_cast<std::size_t>(row) * static_cast<std::size_t>(_columns) +
                               static_cast<std::size_t>(col);
            const std::string& code =
                data.grid && index < data.grid->size() ? (*data.grid)[index] : std::string();
            _cells[index] = CellTypeParser::Parse(code);
        }
    }
}

void GridModel::Resize(std::int32_t rows, std::int32_t columns) {
    _rows = rows;
    _columns = columns;
    _cells.clear();
    _cells.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
    for (int i = 0; i < rows * columns; ++i) _cells.push_back(Cell::Empty());
}

std::size_t GridModel::Index(int row, int col) const {
    if (!IsInBounds(row, col)) {
        throw std::out_of_range("Cell (" + std::to_string(row) + ", " + std::to_string(col) +
                                ") is outside the board");
    }
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(_columns) + static_cast<std::size_t>(col);
}

const CellRef& GridModel::GetCell(int row, int col) const { return _cells[Index(row, col)]; }

void GridModel::SetCellSilent(int row, int col, CellRef cell) { _cells[Index(row, col)] = std::move(cell); }

}  // namespace Match3::Grid
