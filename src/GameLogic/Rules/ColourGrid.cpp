// Colour reading and the would-match test on the flat colour array.
#include "GameLogic/Rules/ColourGrid.h"

#include <utility>

namespace Match3::GameLogic {

void ColourGrid::Read(const Grid::GridModel& model) {
    _rows = model.Rows();
    _columns = model.Columns();
    const auto cells = model.Cells();
    _colour.resize(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Grid::Cell& cell = *cells[i];
        _colour[i] = cell.IsCube() ? cell.ColorIndex : NotCube;
    }
}

bool ColourGrid::SwapMatches(Grid::CellPos a, Grid::CellPos b) const {
    const std::size_t ia = Index(a.y, a.x);
    const std::size_t ib = Index(b.y, b.x);
    std::swap(_colour[ia], _colour[ib]);
    const bool match = MatchAt(a) || MatchAt(b);
    std::swap(_colour[ia], _colour[ib]);
    return match;
}

bool ColourGrid::MatchAt(Grid::CellPos pos) const {
    const std::int32_t colour = At(pos.y, pos.x);
    if (colour == NotCube) return false;
    const auto same = [&](int row, int col) { return InBounds(row, col) && At(row, col) == colour; };
    const auto run = [&](int dr, int dc) {
        int count = 0;
        for (int row = pos.y + dr, col = pos.x + dc; same(row, col); row += dr, col += dc) ++count;
        return count;
    };
    if (run(0, 1) + run(0, -1) + 1 >= 3) return true;
    if (run(1, 0) + run(-1, 0) + 1 >= 3) return true;
    // The four 2x2 squares holding pos, by lower-left corner.
    for (const int dr : {-1, 0}) {
        for (const int dc : {-1, 0}) {
            const int row = pos.y + dr;
            const int col = pos.x + dc;
            if (same(row, col) && same(row + 1, col) && same(row, col + 1) && same(row + 1, col + 1)) return true;
        }
    }
    return false;
}

}  // namespace Match3::GameLogic
