// Move search and the recolouring rescue.
#include "GameLogic/Rules/BoardMoves.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "GameLogic/Rules/ColourGrid.h"
#include "GameLogic/Rules/MatchFinder.h"
#include "GameLogic/Rules/SwapValidator.h"

namespace Match3::GameLogic {
namespace {

using Grid::Cell;
using Grid::CellPos;
using Grid::CellType;

// The cubes' colours while the rescue recolours them, row by row from the bottom: each cube's new
// colour is judged against the cubes to its left and below, recoloured already.
class Recolouring {
public:
    explicit Recolouring(const Grid::GridModel& model)
        : _stride(static_cast<std::size_t>(model.Columns()) + Margin),
          _colour(_stride * (static_cast<std::size_t>(model.Rows()) + Margin), NotCube) {
        for (int row = 0; row < model.Rows(); ++row) {
            for (int col = 0; col < model.Columns(); ++col) {
                const Grid::Cell& cell = model.GetCell(row, col);
                if (cell.IsCube()) _colour[Index(row, col)] = cell.ColorIndex;
            }
        }
    }

    // Whether colour c at (row, col) would complete a three with the two cells to the left or below,
    // or a square with the cells to the left, below and below-left. Cells further right and above are
    // not looked at: they are recoloured after this one.
    bool Completes(int row, int col, std::int32_t c) const {
        const std::int32_t* at = &_colour[Index(row, col)];
        const auto stride = static_cast<std::ptrdiff_t>(_stride);
        const bool left = at[-1] == c;
        const bool below = at[-stride] == c;
        return (left && at[-2] == c) || (below && at[-2 * stride] == c) || (left && below && at[-stride - 1] == c);
    }
    void Set(int row, int col, std::int32_t c) { _colour[Index(row, col)] = c; }

private:
    // Two cells that are no cube left of and below the board, so the look-backs need no bounds checks.
    static constexpr int Margin = 2;
    static constexpr std::int32_t NotCube = ColourGrid::NotCube;
    std::size_t Index(int row, int col) const {
        return static_cast<std::size_t>(row + Margin) * _stride + static_cast<std::size_t>(col + Margin);
    }

    std::size_t _stride;
    std::vector<std::int32_t> _colour;
};

}  // namespace

bool BoardMoves::Find(const Grid::GridModel& model, CellPos& from, CellPos& to) {
    ColourGrid colours;
    return Find(model, from, to, colours);
}

bool BoardMoves::Find(const Grid::GridModel& model, CellPos& from, CellPos& to, ColourGrid& colours) {
    // Rows are read as the search climbs: a swap in row r looks at most three rows up, and most
    // boards have a move in their first rows.
    colours.Size(model);
    const int rows = model.Rows();
    const int cols = model.Columns();
    int read = 0;
    for (int row = 0; row < rows; ++row) {
        for (const int need = std::min(rows, row + 4); read < need; ++read) colours.ReadRow(model, read);
        for (int col = 0; col < cols; ++col) {
            const CellPos here{col, row};
            if (colours.IsPowerUp(row, col)) {
                from = to = here;
                return true;
            }
            if (!colours.CanBeSwapped(row, col)) continue;
            // The right neighbour, then the upper one.
            if (col + 1 < cols && colours.CanBeSwapped(row, col + 1) && colours.SwapMatches(here, {col + 1, row})) {
                from = here;
                to = {col + 1, row};
                return true;
            }
            if (row + 1 < rows && colours.CanBeSwapped(row + 1, col) && colours.SwapMatches(here, {col, row + 1})) {
                from = here;
                to = {col, row + 1};
                return true;
            }
        }
    }
    from = to = CellPos{0, 0};
    return false;
}

bool BoardMoves::Find(const Grid::GridModel* model, CellPos& from, CellPos& to) {
    if (model == nullptr) {
        from = to = CellPos{0, 0};
        return false;
    }
    return Find(*model, from, to);
}

bool BoardMoves::Rescue(Grid::GridModel& model, IRandomSource& random) {
    ColourGrid colours;
    return Rescue(model, random, colours);
}

bool BoardMoves::Rescue(Grid::GridModel& model, IRandomSource& random, ColourGrid& colours) {
    CellPos from;
    CellPos to;
    if (Find(model, from, to, colours)) return false;

    // Each cube's position and colour, put back when no attempt succeeds.
    struct Original {
        CellPos pos;
        Grid::Cell cube;
    };
    std::vector<Original> cubes;
    for (int row = 0; row < model.Rows(); ++row) {
        for (int col = 0; col < model.Columns(); ++col) {
            const Grid::Cell& cell = model.GetCell(row, col);
            if (cell.IsCube()) cubes.push_back({CellPos{col, row}, cell});
        }
    }
    // Without cubes no recolouring can help; every attempt would fail and restore nothing.
    if (cubes.empty()) return false;

    const MatchFinder finder;
    Recolouring recolouring(model);
    std::array<int, 4> allowed{};
    for (int attempt = 0; attempt < RescueAttempts; ++attempt) {
        for (const Original& original : cubes) {
            const CellPos pos = original.pos;
            int count = 0;
            for (int c = 0; c < 4; ++c) {
                if (!recolouring.Completes(pos.y, pos.x, c)) allowed[static_cast<std::size_t>(count++)] = c;
            }
            const int c = count > 0 ? allowed[static_cast<std::size_t>(random.Next(count))] : random.Next(4);
            recolouring.Set(pos.y, pos.x, c);
            model.SetCellSilent(pos.y, pos.x, Cell(static_cast<CellType>(c + 1), c));
        }
        if (Find(model, from, to, colours) && finder.FindAllMatches(model).empty()) return true;
    }

    for (const Original& original : cubes) model.SetCellSilent(original.pos.y, original.pos.x, original.cube);
    return false;
}

}  // namespace Match3::GameLogic
