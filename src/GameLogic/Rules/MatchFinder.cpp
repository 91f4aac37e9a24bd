// Match finding: flag runs and squares, flood-fill flagged cells into groups, classify each group.
#include "GameLogic/Rules/MatchFinder.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace Match3::GameLogic {
namespace {

using Grid::CellPos;
using Grid::CellType;

constexpr std::int32_t NotCube = std::numeric_limits<std::int32_t>::min();
constexpr std::uint8_t Matched = 1;
constexpr std::uint8_t Visited = 2;

// One board scan over the finder's scratch memory: colours read once from the model, a state per cell.
class Scan {
public:
    Scan(const Grid::GridModel& model, MatchFinder::Scratch& scratch)
        : _rows(model.Rows()), _cols(model.Columns()), _colour(scratch.colour), _state(scratch.state), _stack(scratch.stack) {
        const auto cells = model.Cells();
        _colour.resize(cells.size());
        _state.assign(cells.size(), 0);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const Grid::Cell& cell = *cells[i];
            _colour[i] = cell.IsCube() ? cell.ColorIndex : NotCube;
        }
    }

    // Flags every run of three or more and every 2x2 square; false when there is none.
    bool Flag() {
        bool any = false;
        for (int row = 0; row < _rows; ++row) {
            const std::size_t base = Index(row, 0);
            int col = 0;
            while (col < _cols) {
                const std::int32_t colour = _colour[base + static_cast<std::size_t>(col)];
                int end = col + 1;
                if (colour != NotCube) {
                    while (end < _cols && _colour[base + static_cast<std::size_t>(end)] == colour) ++end;
                    if (end - col >= 3) {
                        any = true;
                        for (int c = col; c < end; ++c) _state[base + static_cast<std::size_t>(c)] = Matched;
                    }
                }
                col = end;
            }
        }
        const auto stride = static_cast<std::size_t>(_cols);
        for (int col = 0; col < _cols; ++col) {
            int row = 0;
            while (row < _rows) {
                const std::int32_t colour = _colour[Index(row, col)];
                int end = row + 1;
                if (colour != NotCube) {
                    std::size_t i = Index(end, col);
                    while (end < _rows && _colour[i] == colour) {
                        ++end;
                        i += stride;
                    }
                    if (end - row >= 3) {
                        any = true;
                        for (int r = row; r < end; ++r) _state[Index(r, col)] = Matched;
                    }
                }
                row = end;
            }
        }
        for (int row = 0; row + 1 < _rows; ++row) {
            for (int col = 0; col + 1 < _cols; ++col) {
                const std::size_t corner = Index(row, col);
                const std::int32_t colour = _colour[corner];
                if (colour == NotCube || _colour[corner + 1] != colour || _colour[corner + stride] != colour ||
                    _colour[corner + stride + 1] != colour) {
                    continue;
                }
                any = true;
                _state[corner] = Matched;
                _state[corner + 1] = Matched;
                _state[corner + stride] = Matched;
                _state[corner + stride + 1] = Matched;
            }
        }
        return any;
    }

    std::vector<MatchGroup> Group() {
        std::vector<MatchGroup> groups;
        for (int row = 0; row < _rows; ++row) {
            for (int col = 0; col < _cols; ++col) {
                if (_state[Index(row, col)] != Matched) continue;
                groups.emplace_back();
                FloodFill(row, col, groups.back().Cells);
            }
        }
        return groups;
    }

private:
    std::size_t Index(int row, int col) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(_cols) + static_cast<std::size_t>(col);
    }

    // Depth-first with an explicit stack; neighbours pushed up, down, right, left, so left pops first.
    void FloodFill(int startRow, int startCol, std::vector<CellPos>& cells) {
        const std::int32_t colour = _colour[Index(startRow, startCol)];
        _stack.clear();
        _stack.emplace_back(startRow, startCol);
        while (!_stack.empty()) {
            const auto [row, col] = _stack.back();
            _stack.pop_back();
            if (row < 0 || col < 0 || row >= _rows || col >= _cols) continue;
            const auto i = Index(row, col);
            if (_state[i] != Matched || _colour[i] != colour) continue;
            _state[i] = Matched | Visited;
            cells.push_back(CellPos{col, row});
            _stack.emplace_back(row + 1, col);
            _stack.emplace_back(row - 1, col);
            _stack.emplace_back(row, col + 1);
            _stack.emplace_back(row, col - 1);
        }
    }

    int _rows;
    int _cols;
    std::vector<std::int32_t>& _colour;
    std::vector<std::uint8_t>& _state;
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

}  // namespace

std::vector<MatchGroup> MatchFinder::FindAllMatches(const Grid::GridModel& model, std::optional<CellPos> swapTo,
                                                    std::optional<CellPos> swapFrom) const {
    if (model.Rows() <= 0 || model.Columns() <= 0) return {};
    Scan scan(model, _scratch);
    if (!scan.Flag()) return {};
    std::vector<MatchGroup> groups = scan.Group();

    std::vector<int>& rowCount = _scratch.rowCount;
    std::vector<int>& colCount = _scratch.colCount;
    rowCount.assign(static_cast<std::size_t>(model.Rows()), 0);
    colCount.assign(static_cast<std::size_t>(model.Columns()), 0);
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
    return groups;
}

}  // namespace Match3::GameLogic
