// Colour reading and the would-match test on the flat colour array.
#include "GameLogic/Rules/ColourGrid.h"

#include <array>
#include <utility>

namespace Match3::GameLogic {

// Every cell type by what a swipe does with it; cubes are movable and carry their colour.
constexpr std::array<ColourGrid::Kind, Grid::CellTypeCount> ColourGrid::KindOfType = [] {
    std::array<Kind, Grid::CellTypeCount> kinds{};
    for (int t = 0; t < Grid::CellTypeCount; ++t) {
        const auto type = static_cast<Grid::CellType>(t);
        const Grid::Cell cell(type, -1);
        kinds[static_cast<std::size_t>(t)] = cell.IsCube()                         ? Cube
                                             : type == Grid::CellType::LightBall ? LightBall
                                             : cell.IsPowerUp()                  ? PowerUp
                                             : cell.CanBeSwapped()               ? Movable
                                                                                 : Fixed;
    }
    return kinds;
}();

void ColourGrid::Read(const Grid::GridModel& model) {
    Size(model);
    for (int row = 0; row < _rows; ++row) ReadRow(model, row);
}

void ColourGrid::Size(const Grid::GridModel& model) {
    if (_colour.empty() || model.Rows() != _rows || model.Columns() != _columns) {
        _rows = model.Rows();
        _columns = model.Columns();
        _stride = static_cast<std::size_t>(_columns + 2 * Margin);
        // The margin is written here only: it stays no cube and fixed.
        _colour.assign(_stride * static_cast<std::size_t>(_rows + 2 * Margin), NotCube);
        _kind.assign(_colour.size(), Fixed);
    }
}

void ColourGrid::ReadRow(const Grid::GridModel& model, int row) {
    const Grid::Cell* cells = &model.Cells()[static_cast<std::size_t>(row) * static_cast<std::size_t>(_columns)];
    const std::size_t start = Index(row, 0);
    std::int32_t* colour = &_colour[start];
    Kind* kind = &_kind[start];
    for (int col = 0; col < _columns; ++col) {
        const Grid::Cell& cell = cells[col];
        const auto type = static_cast<std::uint32_t>(cell.Type);
        const Kind k = type < KindOfType.size() ? KindOfType[type] : Fixed;
        colour[col] = k == Cube ? cell.ColorIndex : NotCube;
        kind[col] = k == Cube ? Movable : k;
    }
}

}  // namespace Match3::GameLogic
