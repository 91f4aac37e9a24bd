// The cubes' colours of a board in one flat array, read once for scans that look at many cells
// (move search, legal moves): what a swap would match, judged without touching the cells again.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "Grid/CellPos.h"
#include "Grid/GridModel.h"

namespace Match3::GameLogic {

class ColourGrid {
public:
    static constexpr std::int32_t NotCube = std::numeric_limits<std::int32_t>::min();

    // Reads the board; the grid does not follow later changes.
    void Read(const Grid::GridModel& model);
    // Sizes the grid for the board without reading it, for a scan that reads rows as it goes: a row
    // not read since holds whatever it held before.
    void Size(const Grid::GridModel& model);
    // Reads one row of a board of the size given to Size or Read.
    void ReadRow(const Grid::GridModel& model, int row);

    int Rows() const { return _rows; }
    int Columns() const { return _columns; }
    std::int32_t At(int row, int col) const { return _colour[Index(row, col)]; }
    // What a read cell holds, as far as a swipe goes.
    bool CanBeSwapped(int row, int col) const { return CanBeSwappedAt(Index(row, col)); }
    bool IsPowerUp(int row, int col) const { return IsPowerUpAt(Index(row, col)); }

    // The same and more by a cell's place in the grid, for scans that ask several questions of one cell.
    std::size_t IndexOf(Grid::CellPos p) const { return Index(p.y, p.x); }
    bool CanBeSwappedAt(std::size_t i) const { return _kind[i] != Fixed; }
    bool IsPowerUpAt(std::size_t i) const { return _kind[i] >= PowerUp; }
    bool IsLightBallAt(std::size_t i) const { return _kind[i] == LightBall; }
    bool IsCubeAt(std::size_t i) const { return _colour[i] != NotCube; }
    // A movable cell that is neither a cube nor a power-up: a vase.
    bool IsVaseAt(std::size_t i) const { return _kind[i] == Movable && _colour[i] == NotCube; }

    // A line of three or a 2x2 square of cubes through a or b once they are exchanged, as
    // SwapValidator::WouldProduceMatch judges it. Both positions must lie on the grid.
    bool SwapMatches(Grid::CellPos a, Grid::CellPos b) const { return SwapMatchesAt(Index(a.y, a.x), Index(b.y, b.x)); }
    bool SwapMatchesAt(std::size_t ia, std::size_t ib) const {
        std::swap(_colour[ia], _colour[ib]);
        const bool match = MatchAt(ia) || MatchAt(ib);
        std::swap(_colour[ia], _colour[ib]);
        return match;
    }

private:
    // Cells that cannot be swapped (empty, fixed obstacles), those that can (cubes and vases), and
    // power-ups (which can), the light ball apart; Cube only while a row is read.
    enum Kind : std::uint8_t { Fixed, Movable, Cube, PowerUp, LightBall };
    static const std::array<Kind, Grid::CellTypeCount> KindOfType;

    // The board sits inside a margin of Margin non-cube cells on every side, so the scans need no
    // bounds checks: a run stops at the margin as at any other cell that is not a cube of its colour.
    static constexpr int Margin = 2;
    std::size_t Index(int row, int col) const {
        return static_cast<std::size_t>(row + Margin) * _stride + static_cast<std::size_t>(col + Margin);
    }
    // Inline: the move search asks for thousands of swaps a game.
    bool MatchAt(std::size_t index) const {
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

    int _rows = 0;
    int _columns = 0;
    std::size_t _stride = 0;
    // Exchanged and put back during SwapMatches.
    mutable std::vector<std::int32_t> _colour;
    std::vector<Kind> _kind;
};

}  // namespace Match3::GameLogic
