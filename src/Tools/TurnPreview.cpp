// One move on a board copy through the rule core, and its tally from the changes the rules list.
#include "Tools/TurnPreview.h"

#include <algorithm>
#include <vector>

namespace Match3::Tools {
namespace {

using Grid::Cell;
using Grid::CellPos;
using GameLogic::ChangeKind;

}  // namespace

// The board has no walls, so the distance is a transform in two sweeps: from below-left each cell takes
// the better of its lower and left neighbours plus one, then from above-right the better of its upper
// and right ones: the same figures as a breadth-first walk from every obstacle, in a few instructions
// a cell.
void TurnPreview::ObstacleDistances(const Grid::GridModel& board, std::vector<int>& distance) {
    const int rows = board.Rows();
    const int cols = board.Columns();
    const auto cells = board.Cells();
    distance.resize(cells.size());
    // Farther than any cell can be; cells still this far at the end have no obstacle to go to.
    const int far = rows + cols;
    bool any = false;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const bool obstacle = cells[i]->IsObstacle();
        distance[i] = obstacle ? 0 : far;
        any = any || obstacle;
    }
    if (!any) {
        std::fill(distance.begin(), distance.end(), -1);
        return;
    }
    int* d = distance.data();
    for (int r = 0; r < rows; ++r) {
        int* row = d + static_cast<std::ptrdiff_t>(r) * cols;
        for (int c = 0; c < cols; ++c) {
            int best = row[c];
            if (r > 0) best = std::min(best, row[c - cols] + 1);
            if (c > 0) best = std::min(best, row[c - 1] + 1);
            row[c] = best;
        }
    }
    for (int r = rows - 1; r >= 0; --r) {
        int* row = d + static_cast<std::ptrdiff_t>(r) * cols;
        for (int c = cols - 1; c >= 0; --c) {
            int best = row[c];
            if (r + 1 < rows) best = std::min(best, row[c + cols] + 1);
            if (c + 1 < cols) best = std::min(best, row[c + 1] + 1);
            row[c] = best;
        }
    }
}

namespace {

bool AnyObstacle(const Grid::GridModel& board) {
    for (const Grid::CellRef& cell : board.Cells()) {
        if (cell->IsObstacle()) return true;
    }
    return false;
}

}  // namespace

Grid::GridModel TurnPreview::Copy(const Grid::GridModel& model) {
    Grid::GridModel copy;
    copy.Resize(model.Rows(), model.Columns());
    for (int r = 0; r < model.Rows(); ++r) {
        for (int c = 0; c < model.Columns(); ++c) {
            const auto& cell = *model.GetCell(r, c);
            copy.SetCellSilent(r, c, Cell::Make(cell.Type, cell.ColorIndex));
        }
    }
    return copy;
}

TurnPreview::TurnPreview(const Grid::GridModel& start, bool superActive)
    : _start(Copy(start)),
      _board(Copy(start)),
      _superActive(superActive),
      _edit(_board, GameLogic::BoardEdit::Cells::InPlace) {
    ObstacleDistances(start, _distance);
}

void TurnPreview::CopyContents(const Grid::GridModel& from, Grid::GridModel& to) {
    const auto source = from.Cells();
    const auto target = to.Cells();
    for (std::size_t i = 0; i < source.size(); ++i) {
        target[i]->Type = source[i]->Type;
        target[i]->ColorIndex = source[i]->ColorIndex;
    }
}

void TurnPreview::Reset(const Grid::GridModel& start) {
    if (start.Rows() == _start.Rows() && start.Columns() == _start.Columns()) {
        CopyContents(start, _start);
        CopyContents(start, _board);
    } else {
        _start = Copy(start);
        _board = Copy(start);
    }
    ObstacleDistances(start, _distance);
}

PreviewTally TurnPreview::Play(const BotMove& move) {
    // Falls move the copy's cells between positions, so each position gets its starting contents back.
    CopyContents(_start, _board);
    _edit.ClearChanges();
    PreviewTally tally;
    const auto result = move.kind == BotMove::Kind::Tap ? _rules.PlayTap(_edit, move.from, _superActive)
                                                        : _rules.PlaySwipe(_edit, move.from, move.to, _superActive);
    tally.cascades = result.Cascades;
    Tally(tally);
    tally.goalsMet = !AnyObstacle(_board);
    return tally;
}

void TurnPreview::Tally(PreviewTally& tally) const {
    const auto columns = static_cast<std::size_t>(_board.Columns());
    for (const GameLogic::BoardChange& change : _edit.Changes()) {
        switch (change.Kind) {
            case ChangeKind::Popped:
            case ChangeKind::Merged:
                if (Cell::IsCubeType(change.Was)) {
                    ++tally.cubesCleared;
                    const int d = _distance[static_cast<std::size_t>(change.Pos.y) * columns +
                                            static_cast<std::size_t>(change.Pos.x)];
                    if (d > 0) tally.nearGoals += 1.0 / d;
                } else if (Cell::IsPowerUpType(change.Was)) {
                    ++tally.powerUpsUsed;
                }
                break;
            case ChangeKind::PowerUpMade: ++tally.made[static_cast<std::size_t>(change.Type)]; break;
            case ChangeKind::ObstacleCleared:
                ++tally.obstacleHits;
                ++tally.obstaclesCleared;
                break;
            case ChangeKind::ObstacleStepped: ++tally.obstacleHits; break;
            case ChangeKind::Restyled: break;
        }
    }
}

}  // namespace Match3::Tools
