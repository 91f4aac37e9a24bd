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
    const auto run = [&](std::ptrdiff_t step) {
        int count = 0;
        for (const std::int32_t* p = at + step; *p == colour; p += step) ++count;
        return count;
    };
    if (run(1) + run(-1) >= 2) return true;
    if (run(stride) + run(-stride) >= 2) return true;
    // The four 2x2 squares holding the cell, by lower-left corner.
    for (const std::ptrdiff_t corner : {-stride - 1, -stride, std::ptrdiff_t{-1}, std::ptrdiff_t{0}}) {
        const std::int32_t* c = at + corner;
        if (c[0] == colour && c[1] == colour && c[stride] == colour && c[stride + 1] == colour) return true;
    }
    return false;
}

}  // namespace Match3::GameLogic
