// Swap adjacency and the would-match test on a virtually exchanged board.
#include "GameLogic/Rules/SwapValidator.h"

#include <cstdlib>

namespace Match3::GameLogic {
namespace {

using Grid::Cell;
using Grid::CellPos;

// The cell at (row, col) with the two exchanged positions read as their substitutes.
const Cell& Read(const Grid::GridModel& model, int row, int col, CellPos pos, const Cell& atPos, CellPos swapPos,
                 const Cell& atSwapPos) {
    // The substitutes take precedence over the model, which still holds both cells in their old
    // places.
    if (row == pos.y && col == pos.x) return atPos;
    if (row == swapPos.y && col == swapPos.x) return atSwapPos;
    return model.GetCell(row, col);
}

// Same-colour cubes in a straight line from pos, pos itself not counted.
int CountSame(const Grid::GridModel& model, CellPos pos, int colorIndex, int dr, int dc, const Cell& atPos,
              CellPos swapPos, const Cell& atSwapPos) {
    int count = 0;
    int row = pos.y + dr;
    int col = pos.x + dc;
    // The walk may cross swapPos, where Read returns the cell that would stand there after the
    // exchange. A cube that has moved to pos is therefore not counted a second time at its old
    // place.
    while (model.IsInBounds(row, col)) {
        const Cell& cell = Read(model, row, col, pos, atPos, swapPos, atSwapPos);
        if (!cell.IsCube() || cell.ColorIndex != colorIndex) break;
        ++count;
        row += dr;
        col += dc;
    }
    return count;
}

}  // namespace

bool SwapValidator::IsAdjacent(CellPos a, CellPos b) const {
    const int dx = std::abs(a.x - b.x);
    const int dy = std::abs(a.y - b.y);
    return (dx == 1 && dy == 0) || (dx == 0 && dy == 1);
}

bool SwapValidator::WouldProduceMatch(const Grid::GridModel& model, CellPos a, CellPos b) const {
    // Each position is tested with the cell that would arrive there, and a match at either end is
    // enough.
    const Cell cellA = model.GetCell(a.y, a.x);
    const Cell cellB = model.GetCell(b.y, b.x);
    return HasMatchAt(model, a, cellB, b, cellA) || HasMatchAt(model, b, cellA, a, cellB);
}

bool SwapValidator::HasMatchAt(const Grid::GridModel& model, CellPos pos, const Cell& hypothetical, CellPos swapPos,
                               const Cell& swapPosCell) {
    // Only this end fails when something other than a cube arrives; WouldProduceMatch still tests
    // the other end.
    if (!hypothetical.IsCube()) return false;
    const int colour = hypothetical.ColorIndex;

    const int right = CountSame(model, pos, colour, 0, 1, hypothetical, swapPos, swapPosCell);
    const int left = CountSame(model, pos, colour, 0, -1, hypothetical, swapPos, swapPosCell);
    // The 1 is the cube at pos, which CountSame leaves out: one neighbour on each side gives 1 + 1
    // + 1 = 3.
    if (right + left + 1 >= 3) return true;

    // Rows grow upwards, so a row step of +1 is up.
    const int up = CountSame(model, pos, colour, 1, 0, hypothetical, swapPos, swapPosCell);
    const int down = CountSame(model, pos, colour, -1, 0, hypothetical, swapPos, swapPosCell);
    if (up + down + 1 >= 3) return true;

    // The four 2x2 squares holding pos, by lower-left corner.
    constexpr int corners[4][2] = {{-1, -1}, {-1, 0}, {0, -1}, {0, 0}};
    // With pos at column 3, row 4, the corner {-1, 0} gives base row 3 and column 3, so the square
    // covers rows 3 to 4 and columns 3 to 4. Squares reaching over the edge are dropped.
    for (const auto& corner : corners) {
        const int baseRow = pos.y + corner[0];
        const int baseCol = pos.x + corner[1];
        bool all = true;
        for (int i = 0; i < 4 && all; ++i) {
            // i runs 0 to 3 as lower left, lower right, upper left, upper right.
            const int row = baseRow + i / 2;
            const int col = baseCol + i % 2;
            if (!model.IsInBounds(row, col)) {
                all = false;
                break;
            }
            const Cell& cell = Read(model, row, col, pos, hypothetical, swapPos, swapPosCell);
            all = cell.IsCube() && cell.ColorIndex == colour;
        }
        if (all) return true;
    }
    return false;
}

}  // namespace Match3::GameLogic
