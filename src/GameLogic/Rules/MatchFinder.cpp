// Match finding: flag runs and squares, flood-fill flagged cells into groups, classify each group.
#include "GameLogic/Rules/MatchFinder.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>

namespace Match3::GameLogic {
namespace {

using Grid::CellPos;
using Grid::CellType;

constexpr std::int32_t NotCube = std::numeric_limits<std::int32_t>::min();
constexpr std::uint8_t Matched = 1;
constexpr std::uint8_t Visited = 2;

// Depth-first with an explicit stack; neighbours pushed up, down, right, left, so left pops first.
// Takes the flagged cells of the start cell's colour connected to it, each marked visited as it is met.
// A neighbour that is off the board, not flagged, of another colour or visited is never pushed: a
// cell only ever goes from flagged to visited, so it would have been passed over when popped.
void FillGroup(int startRow, int startCol, int rows, int cols, std::size_t stride, std::uint8_t* state,
               const std::int32_t* colours, std::vector<std::pair<int, int>>& stack, std::vector<CellPos>& cells) {
    const auto index = [stride](int row, int col) {
        return static_cast<std::size_t>(row) * stride + static_cast<std::size_t>(col);
    };
    const std::int32_t colour = colours[index(startRow, startCol)];
    const auto open = [&](int row, int col) {
        if (row < 0 || col < 0 || row >= rows || col >= cols) return false;
        const auto i = index(row, col);
        return state[i] == Matched && colours[i] == colour;
    };
    stack.clear();
    stack.emplace_back(startRow, startCol);
    while (!stack.empty()) {
        const auto [row, col] = stack.back();
        stack.pop_back();
        if (!open(row, col)) continue;
        state[index(row, col)] = Matched | Visited;
        cells.push_back(CellPos{col, row});
        if (open(row + 1, col)) stack.emplace_back(row + 1, col);
        if (open(row - 1, col)) stack.emplace_back(row - 1, col);
        if (open(row, col + 1)) stack.emplace_back(row, col + 1);
        if (open(row, col - 1)) stack.emplace_back(row, col - 1);
    }
}

// Fills a caller's list of groups, each new group's cell list taken from the list's earlier groups or
// the scratch's spares, so their memory is used again.
class GroupSink {
public:
    GroupSink(std::vector<MatchGroup>& groups, std::vector<MatchGroup>& spare) : _groups(groups), _spare(spare) {
        for (MatchGroup& group : _groups) _spare.push_back(std::move(group));
        _groups.clear();
    }

    // The next group's cell list, empty.
    std::vector<CellPos>& Next() {
        if (_spare.empty()) {
            _groups.emplace_back();
        } else {
            _groups.push_back(std::move(_spare.back()));
            _spare.pop_back();
        }
        std::vector<CellPos>& cells = _groups.back().Cells;
        cells.clear();
        return cells;
    }

private:
    std::vector<MatchGroup>& _groups;
    std::vector<MatchGroup>& _spare;
};

// One board scan over the finder's scratch memory: colours read once from the model, a state per cell.
// The colours carry a margin of two non-cubes on the right and on top, so runs and squares stop
// there without bounds tests.
class Scan {
public:
    Scan(const Grid::GridModel& model, MatchFinder::Scratch& scratch)
        : _rows(model.Rows()),
          _cols(model.Columns()),
          _stride(static_cast<std::size_t>(_cols) + 2),
          _colour(scratch.colour),
          _state(scratch.state),
          _stack(scratch.stack) {
        const std::size_t size = _stride * (static_cast<std::size_t>(_rows) + 2);
        // The margin is written only when the board's shape changes; the board's own cells every scan.
        if (_colour.size() != size || scratch.stride != _stride) {
            _colour.assign(size, NotCube);
            scratch.stride = _stride;
        }
        _state.assign(size, 0);
        const auto cells = model.Cells();
        std::size_t i = 0;
        for (int row = 0; row < _rows; ++row) {
            std::int32_t* out = &_colour[Index(row, 0)];
            for (int col = 0; col < _cols; ++col, ++i) {
                const Grid::Cell& cell = cells[i];
                out[col] = cell.IsCube() ? cell.ColorIndex : NotCube;
            }
        }
    }

    // Flags every run of three or more and every 2x2 square; false when there is none. A run of three
    // or more is the union of the threes it holds, so one sweep flags each three and each square
    // starting at a cell (the margin ends them all).
    bool Flag() {
        bool any = false;
        const std::int32_t* colour = _colour.data();
        std::uint8_t* state = _state.data();
        const std::size_t s = _stride;
        for (int row = 0; row < _rows; ++row) {
            const std::size_t end = Index(row, _cols);
            for (std::size_t i = Index(row, 0); i < end; ++i) {
                const std::int32_t c = colour[i];
                if (c == NotCube) continue;
                const bool right = colour[i + 1] == c;
                const bool up = colour[i + s] == c;
                if (right && colour[i + 2] == c) {
                    any = true;
                    state[i] = state[i + 1] = state[i + 2] = Matched;
                }
                if (up && colour[i + 2 * s] == c) {
                    any = true;
                    state[i] = state[i + s] = state[i + 2 * s] = Matched;
                }
                if (right && up && colour[i + s + 1] == c) {
                    any = true;
                    state[i] = state[i + 1] = state[i + s] = state[i + s + 1] = Matched;
                }
            }
        }
        return any;
    }

    void Group(GroupSink& groups) {
        // Row by row over the whole array: the margin cells are never flagged.
        const std::size_t size = _stride * static_cast<std::size_t>(_rows);
        for (std::size_t i = 0; i < size; ++i) {
            if (_state[i] != Matched) continue;
            FloodFill(static_cast<int>(i / _stride), static_cast<int>(i % _stride), groups.Next());
        }
    }

private:
    std::size_t Index(int row, int col) const {
        return static_cast<std::size_t>(row) * _stride + static_cast<std::size_t>(col);
    }

    void FloodFill(int startRow, int startCol, std::vector<CellPos>& cells) {
        FillGroup(startRow, startCol, _rows, _cols, _stride, _state.data(), _colour.data(), _stack, cells);
    }

    int _rows;
    int _cols;
    std::size_t _stride;
    std::vector<std::int32_t>& _colour;
    std::vector<std::uint8_t>& _state;
    std::vector<std::pair<int, int>>& _stack;
};

// The lines and squares through a few cells, read straight from the board. Flags the same cells the
// full scan would when every match runs through one of them, and groups them in the same order: by
// the first flagged cell in row-major order, with the same flood fill.
class LocalScan {
public:
    LocalScan(const Grid::GridModel& model, MatchFinder::Scratch& scratch)
        : _rows(model.Rows()),
          _cols(model.Columns()),
          _cells(model.Cells()),
          _mark(scratch.mark),
          _markColour(scratch.markColour),
          _marked(scratch.marked),
          _stack(scratch.stack) {
        const std::size_t size = _cells.size();
        if (_mark.size() != size) {
            _mark.assign(size, 0);
            _markColour.resize(size);
        } else {
            for (const std::size_t i : _marked) _mark[i] = 0;
        }
        _marked.clear();
    }

    // Flags the runs of three or more and the 2x2 squares that hold the cell.
    void FlagThrough(CellPos p) {
        if (p.x < 0 || p.y < 0 || p.x >= _cols || p.y >= _rows) return;
        const int x = p.x;
        const int y = p.y;
        const std::int32_t c = ColourAt(y, x);
        if (c == NotCube) return;
        int left = x;
        while (left > 0 && ColourAt(y, left - 1) == c) --left;
        int right = x;
        while (right + 1 < _cols && ColourAt(y, right + 1) == c) ++right;
        if (right - left >= 2) {
            for (int col = left; col <= right; ++col) Flag(y, col, c);
        }
        int low = y;
        while (low > 0 && ColourAt(low - 1, x) == c) --low;
        int high = y;
        while (high + 1 < _rows && ColourAt(high + 1, x) == c) ++high;
        if (high - low >= 2) {
            for (int row = low; row <= high; ++row) Flag(row, x, c);
        }
        // The four squares holding the cell: two side neighbours and the corner between them.
        const bool l = left < x;
        const bool r = right > x;
        const bool b = low < y;
        const bool a = high > y;
        if (l && b && ColourAt(y - 1, x - 1) == c) FlagSquare(y - 1, x - 1, c);
        if (l && a && ColourAt(y + 1, x - 1) == c) FlagSquare(y, x - 1, c);
        if (r && b && ColourAt(y - 1, x + 1) == c) FlagSquare(y - 1, x, c);
        if (r && a && ColourAt(y + 1, x + 1) == c) FlagSquare(y, x, c);
    }

    void Group(GroupSink& groups) {
        if (_marked.empty()) return;
        std::sort(_marked.begin(), _marked.end());
        const auto cols = static_cast<std::size_t>(_cols);
        for (const std::size_t i : _marked) {
            if (_mark[i] != Matched) continue;
            FillGroup(static_cast<int>(i / cols), static_cast<int>(i % cols), _rows, _cols, cols, _mark.data(),
                      _markColour.data(), _stack, groups.Next());
        }
    }

private:
    std::size_t Index(int row, int col) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(_cols) + static_cast<std::size_t>(col);
    }
    // On the board only.
    std::int32_t ColourAt(int row, int col) const {
        const Grid::Cell& cell = _cells[Index(row, col)];
        return cell.IsCube() ? cell.ColorIndex : NotCube;
    }
    void Flag(int row, int col, std::int32_t colour) {
        const std::size_t i = Index(row, col);
        if (_mark[i] != 0) return;
        _mark[i] = Matched;
        _markColour[i] = colour;
        _marked.push_back(i);
    }
    // The square with its lower left cell at (row, col).
    void FlagSquare(int row, int col, std::int32_t colour) {
        Flag(row, col, colour);
        Flag(row, col + 1, colour);
        Flag(row + 1, col, colour);
        Flag(row + 1, col + 1, colour);
    }

    int _rows;
    int _cols;
    std::span<const Grid::Cell> _cells;
    std::vector<std::uint8_t>& _mark;
    std::vector<std::int32_t>& _markColour;
    std::vector<std::size_t>& _marked;
    std::vector<std::pair<int, int>>& _stack;
};

bool Contains(const std::vector<CellPos>& cells, CellPos p) {
    return std::find(cells.begin(), cells.end(), p) != cells.end();
}

CellPos NearestCentre(const std::vector<CellPos>& cells) {
    long long sumX = 0;
    long long sumY = 0;
    for (const auto& p : cells) {
        sumX += p.x;
        sumY += p.y;
    }
    const auto count = static_cast<long long>(cells.size());
    const long long cx = sumX / count;
    const long long cy = sumY / count;
    CellPos best = cells.front();
    long long bestDistance = std::numeric_limits<long long>::max();
    for (const auto& p : cells) {
        const long long dx = p.x - cx;
        const long long dy = p.y - cy;
        const long long distance = dx * dx + dy * dy;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = p;
        }
    }
    return best;
}

void Classify(MatchGroup& group, int rows, int cols, std::vector<int>& rowCount, std::vector<int>& colCount) {
    int minRow = rows;
    int maxRow = -1;
    int minCol = cols;
    int maxCol = -1;
    bool longLine = false;
    for (const auto& p : group.Cells) {
        minRow = std::min(minRow, p.y);
        maxRow = std::max(maxRow, p.y);
        minCol = std::min(minCol, p.x);
        maxCol = std::max(maxCol, p.x);
        if (++rowCount[static_cast<std::size_t>(p.y)] >= 5) longLine = true;
        if (++colCount[static_cast<std::size_t>(p.x)] >= 5) longLine = true;
    }
    for (const auto& p : group.Cells) {
        rowCount[static_cast<std::size_t>(p.y)] = 0;
        colCount[static_cast<std::size_t>(p.x)] = 0;
    }

    const std::size_t count = group.Cells.size();
    const int spanRows = maxRow - minRow + 1;
    const int spanCols = maxCol - minCol + 1;
    if (longLine) {
        group.Shape = MatchShape::Line5;
        group.PowerUpToSpawn = CellType::LightBall;
    } else if (count == 4 && spanRows == 2 && spanCols == 2) {
        group.Shape = MatchShape::Square4;
        group.PowerUpToSpawn = CellType::Lightning;
    } else if (spanRows > 1 && spanCols > 1) {
        group.Shape = MatchShape::LOrTShape;
        group.PowerUpToSpawn = CellType::TNT;
    } else if (count > 4) {
        group.Shape = MatchShape::Line5;
        group.PowerUpToSpawn = CellType::LightBall;
    } else if (count == 4) {
        if (spanRows == 1) {
            group.Shape = MatchShape::HLine4;
            group.PowerUpToSpawn = CellType::HorizontalRocket;
        } else {
            group.Shape = MatchShape::VLine4;
            group.PowerUpToSpawn = CellType::VerticalRocket;
        }
    } else {
        group.Shape = MatchShape::Line3;
        group.PowerUpToSpawn.reset();
    }
}

void Finish(std::vector<MatchGroup>& groups, const Grid::GridModel& model, MatchFinder::Scratch& scratch,
            std::optional<CellPos> swapTo, std::optional<CellPos> swapFrom) {
    std::vector<int>& rowCount = scratch.rowCount;
    std::vector<int>& colCount = scratch.colCount;
    // Classify puts every count it raised back to zero.
    if (rowCount.size() != static_cast<std::size_t>(model.Rows())) rowCount.assign(static_cast<std::size_t>(model.Rows()), 0);
    if (colCount.size() != static_cast<std::size_t>(model.Columns())) colCount.assign(static_cast<std::size_t>(model.Columns()), 0);
    for (auto& group : groups) {
        Classify(group, model.Rows(), model.Columns(), rowCount, colCount);
        if (swapTo && Contains(group.Cells, *swapTo)) {
            group.PowerUpSpawnCell = *swapTo;
        } else if (swapFrom && Contains(group.Cells, *swapFrom)) {
            group.PowerUpSpawnCell = *swapFrom;
        } else {
            group.PowerUpSpawnCell = NearestCentre(group.Cells);
        }
    }
}

}  // namespace

std::vector<MatchGroup> MatchFinder::FindAllMatches(const Grid::GridModel& model, std::optional<CellPos> swapTo,
                                                    std::optional<CellPos> swapFrom) const {
    std::vector<MatchGroup> groups;
    FindAllMatches(model, groups, swapTo, swapFrom);
    return groups;
}

void MatchFinder::FindAllMatches(const Grid::GridModel& model, std::vector<MatchGroup>& groups,
                                 std::optional<CellPos> swapTo, std::optional<CellPos> swapFrom) const {
    GroupSink sink(groups, _scratch.spare);
    if (model.Rows() <= 0 || model.Columns() <= 0) return;
    Scan scan(model, _scratch);
    if (!scan.Flag()) return;
    scan.Group(sink);
    Finish(groups, model, _scratch, swapTo, swapFrom);
}

std::vector<MatchGroup> MatchFinder::FindMatchesThrough(const Grid::GridModel& model, std::span<const CellPos> changed,
                                                        std::optional<CellPos> swapTo,
                                                        std::optional<CellPos> swapFrom) const {
    std::vector<MatchGroup> groups;
    FindMatchesThrough(model, changed, groups, swapTo, swapFrom);
    return groups;
}

void MatchFinder::FindMatchesThrough(const Grid::GridModel& model, std::span<const CellPos> changed,
                                     std::vector<MatchGroup>& groups, std::optional<CellPos> swapTo,
                                     std::optional<CellPos> swapFrom) const {
    GroupSink sink(groups, _scratch.spare);
    if (model.Rows() <= 0 || model.Columns() <= 0) return;
    LocalScan scan(model, _scratch);
    for (const CellPos p : changed) scan.FlagThrough(p);
    scan.Group(sink);
    if (groups.empty()) return;
    Finish(groups, model, _scratch, swapTo, swapFrom);
}

}  // namespace Match3::GameLogic
