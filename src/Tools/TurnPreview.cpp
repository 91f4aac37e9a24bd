// One move on a board copy through the turn player's preview, and its tally from the changes its steps list.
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
        const bool obstacle = cells[i].IsObstacle();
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

Grid::GridModel TurnPreview::Copy(const Grid::GridModel& model) {
    Grid::GridModel copy;
    // Resize sizes the copy; it then takes the contents.
    copy.Resize(model.Rows(), model.Columns());
    CopyContents(model, copy);
    return copy;
}

TurnPreview::TurnPreview(const Grid::GridModel& start, bool superActive)
    : _start(Copy(start)),
      _board(Copy(start)),
      _superActive(superActive),
      _play(GameLogic::TurnPlay::Preview(_board, superActive)) {
    Study();
}

void TurnPreview::CopyContents(const Grid::GridModel& from, Grid::GridModel& to) {
    const auto source = from.Cells();
    const auto target = to.MutableCells();
    for (std::size_t i = 0; i < source.size(); ++i) {
        target[i] = source[i];
    }
}

void TurnPreview::Reset(const Grid::GridModel& start) {
    if (start.Rows() == _start.Rows() && start.Columns() == _start.Columns()) {
        CopyContents(start, _start);
        CopyContents(start, _board);
    } else {
        _start = Copy(start);
        _board = Copy(start);
        _distance.clear();  // made for another shape of board
    }
    Study();
}

void TurnPreview::Study() {
    _obstaclesBefore.swap(_obstacles);
    _obstacles.clear();
    const auto cells = _start.Cells();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].IsObstacle()) _obstacles.push_back(i);
    }
    // On a board of one shape the distances depend on the obstacles' cells alone: the same cells, the
    // same figures.
    if (_obstacles != _obstaclesBefore || _distance.size() != cells.size()) ObstacleDistances(_start, _distance);
    GameLogic::GravitySystem().CalculateFalls(_start, _falls);
    _settled = _falls.empty();
    _play.SetSettled(_settled);
    _changedFrom.clear();  // the board holds the starting contents
}

void TurnPreview::Restore() {
    if (!_settled) {
        CopyContents(_start, _board);
        return;
    }
    if (_changedFrom.empty()) return;
    const int rows = _start.Rows();
    const auto columns = static_cast<std::size_t>(_start.Columns());
    const auto source = _start.Cells();
    const auto target = _board.MutableCells();
    for (std::size_t col = 0; col < columns; ++col) {
        for (int row = _changedFrom[col]; row < rows; ++row) {
            const std::size_t i = static_cast<std::size_t>(row) * columns + col;
            target[i] = source[i];
        }
    }
}

PreviewTally TurnPreview::Play(const BotMove& move) {
    // Falls move the copy's cells between positions, so each changed position gets its starting
    // contents back.
    Restore();
    PreviewTally tally;
    if (_settled) {
        // On a settled board only a changed cell makes anything fall, onto the empty cells right
        // below it at the lowest (a hole under a cleared box) or above them; the swapped cells
        // change places without being listed.
        _changedFrom.assign(static_cast<std::size_t>(_start.Columns()), _start.Rows());
        if (move.kind == BotMove::Kind::Swap && _start.IsInBounds(move.from.y, move.from.x) &&
            _start.IsInBounds(move.to.y, move.to.x)) {
            Lower(move.from);
            Lower(move.to);
        }
    }
    // A swap listed for the starting board comes with its judgement; any other is judged here.
    bool begun = false;
    if (move.kind == BotMove::Kind::Tap) {
        begun = _play.BeginTap(move.from);
    } else if (move.swipe == GameLogic::SwipeKind::Ignored) {
        begun = _play.BeginSwipe(move.from, move.to).has_value();
    } else {
        begun = _play.BeginJudgedSwipe(move.from, move.to, move.swipe);
    }
    // The move's own clear (its matches or its blast) and then one for each cascade.
    int clears = 0;
    for (GameLogic::TurnPlay::Step step = begun ? _play.Next() : GameLogic::TurnPlay::Step::Done;
         step != GameLogic::TurnPlay::Step::Done; step = _play.Next()) {
        if (step == GameLogic::TurnPlay::Step::Cleared) ++clears;
        if (step == GameLogic::TurnPlay::Step::Cleared || step == GameLogic::TurnPlay::Step::Highlighted) {
            Tally(tally);
        }
    }
    tally.cascades = std::max(clears - 1, 0);
    // An obstacle only ever leaves the board through a listed clear; a hit one stays an obstacle.
    tally.goalsMet = static_cast<std::size_t>(tally.obstaclesCleared) == _obstacles.size();
    if (_settled) {
        const int columns = _start.Columns();
        const auto start = _start.Cells();
        for (int col = 0; col < columns; ++col) {
            int& from = _changedFrom[static_cast<std::size_t>(col)];
            while (from > 0 && from < _start.Rows() &&
                   start[static_cast<std::size_t>(from - 1) * static_cast<std::size_t>(columns) +
                         static_cast<std::size_t>(col)].IsEmpty()) {
                --from;
            }
        }
    }
    return tally;
}

void TurnPreview::Tally(PreviewTally& tally) {
    const auto columns = static_cast<std::size_t>(_board.Columns());
    for (const GameLogic::BoardChange& change : _play.Changes()) {
        if (_settled) Lower(change.Pos);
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
