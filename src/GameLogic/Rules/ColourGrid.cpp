// Colour reading and the would-match test on the flat colour array.
#include "GameLogic/Rules/ColourGrid.h"

#include <utility>

namespace Match3::GameLogic {

void ColourGrid::Read(const Grid::GridModel& model) {
    _rows = model.Rows();
    _columns = model.Columns();
    _stride = static_cast<std::size_t>(_columns + 2 * Margin);
    _colour.assign(_stride * static_cast<std::size_t>(_rows + 2 * Margin), NotCube);
    const auto cells = model.Cells();
    std::size_t i = 0;
    for (int row = 0; row < _rows; ++row) {
        std::int32_t* out = &_colour[Index(row, 0)];
        for (int col = 0; col < _columns; ++col, ++i) {
            const Grid::Cell& cell = *cells[i];
            out[col] = cell.IsCube() ? cell.ColorIndex : NotCube;
        }
    }
}

bool ColourGrid::SwapMatches(Grid::CellPos a, Grid::CellPos b) const {
    const std::size_t ia = Index(a.y, a.x);
    const std::size_t ib = Index(b.y, b.x);
    std::swap(_colour[ia], _colour[ib]);
    const bool match = MatchAt(ia) || MatchAt(ib);
    std::swap(_colour[ia], _colour[ib]);
    return match;
}

bool ColourGrid::MatchAt(std::size_t index) const {
    const std::int32_t* at = &_colour[index];
    const std::int32_t colour = *at;
    if (colour == NotCube) return false;
    const auto stride = static_cast<std::ptrdiff_t>(_stride);
    // Lines: two neighbours on one side, or one on each side.
    const bool left = at[-1] == colour;
    const bool right = at[1] == colour;
    if ((left && (right || at[-2] == colour)) || (right && at[2] == colour)) return true;
    const bool below = at[-stride] == colour;
    const bool above = at[stride] == colour;
    if ((below && (above || at[-2 * stride] == colour)) || (above && at[2 * stride] == colour)) return true;
    // The four 2x2 squares holding the cell: two side neighbours and the corner between them.
    return (left && ((below && at[-stride - 1] == colour) || (above && at[stride - 1] == colour))) ||
           (right && ((below && at[-stride + 1] == colour) || (above && at[stride + 1] == colour)));
}

}  // namespace Match3::GameLogic
