// One move on a board copy through the rule core, and its tally from the changes the rules list.
#include "Tools/TurnPreview.h"

#include <vector>

namespace Match3::Tools {
namespace {

using Grid::Cell;
using Grid::CellPos;
using GameLogic::ChangeKind;

// Manhattan distance of every cell to the nearest obstacle, by a breadth-first walk from all of them,
// into `distance` (the walk's queue is kept too, so a bot's turn allocates nothing for it).
void ObstacleDistances(const Grid::GridModel& board, std::vector<int>& distance, std::vector<CellPos>& queue) {
    const int rows = board.Rows();
    const int cols = board.Columns();
    // Row by row, the same layout Tally uses to look distances up; change both together.
    const auto index = [cols](CellPos p) { return static_cast<std::size_t>(p.y * cols + p.x); };
    // -1 marks a cell not reached yet. On a board without obstacles every entry stays -1, which
    // Tally skips.
    distance.assign(static_cast<std::size_t>(rows * cols), -1);
    queue.clear();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (board.GetCell(r, c)->IsObstacle()) {
                distance[index({c, r})] = 0;
                queue.push_back({c, r});
            }
        }
    }
    // Walks by index because push_back may move the queue's storage; for the same reason p is a
    // copy. All obstacles start at 0, so the first visit to a cell comes from a nearest one.
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const CellPos p = queue[head];
        for (const CellPos step : {CellPos{1, 0}, CellPos{-1, 0}, CellPos{0, 1}, CellPos{0, -1}}) {
            const CellPos n{p.x + step.x, p.y + step.y};
            // Bounds come first, as index is only valid inside the board; note the row, column
            // order. With a single obstacle at x 2, y 0, the cell at x 4, y 1 gets 3.
            if (!board.IsInBounds(n.y, n.x) || distance[index(n)] >= 0) continue;
            distance[index(n)] = distance[index(p)] + 1;
            queue.push_back(n);
        }
    }
}

bool AnyObstacle(const Grid::GridModel& board) {
    for (int r = 0; r < board.Rows(); ++r) {
        for (int c = 0; c < board.Columns(); ++c) {
            if (board.GetCell(r, c)->IsObstacle()) return true;
        }
    }
    return false;
}

}  // namespace

// Builds new cells from type and colour only, so playing on the copy leaves the model's cells
// alone.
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

// Keeps two copies: _start stays as given, while _board is what _edit plays on and Play then
// inspects.
TurnPreview::TurnPreview(const Grid::GridModel& start, bool superActive)
    : _start(Copy(start)),
      _board(Copy(start)),
      _superActive(superActive),
      _edit(_board, GameLogic::BoardEdit::Cells::InPlace) {
    ObstacleDistances(start, _distance, _queue);
}

// Overwrites the existing cells in place. Both boards must have the same dimensions: the loop runs
// over the source's size and does not check the target's.
void TurnPreview::CopyContents(const Grid::GridModel& from, Grid::GridModel& to) {
    const auto source = from.Cells();
    const auto target = to.Cells();
    for (std::size_t i = 0; i < source.size(); ++i) {
        target[i]->Type = source[i]->Type;
        target[i]->ColorIndex = source[i]->ColorIndex;
    }
}

// Reuses the cells when the dimensions match and builds new copies otherwise. Distances are
// measured again either way, as the obstacles may differ.
void TurnPreview::Reset(const Grid::GridModel& start) {
    if (start.Rows() == _start.Rows() && start.Columns() == _start.Columns()) {
        CopyContents(start, _start);
        CopyContents(start, _board);
    } else {
        _start = Copy(start);
        _board = Copy(start);
    }
    ObstacleDistances(start, _distance, _queue);
}

PreviewTally TurnPreview::Play(const BotMove& move) {
    // Falls move the copy's cells between positions, so each position gets its starting contents back.
    CopyContents(_start, _board);
    // Without this the tally would also count the changes of earlier moves.
    _edit.ClearChanges();
    PreviewTally tally;
    const auto result = move.kind == BotMove::Kind::Tap ? _rules.PlayTap(_edit, move.from, _superActive)
                                                        : _rules.PlaySwipe(_edit, move.from, move.to, _superActive);
    tally.cascades = result.Cascades;
    Tally(tally);
    // Read from the board after the move, so it also holds when there was no obstacle to begin
    // with.
    tally.goalsMet = !AnyObstacle(_board);
    return tally;
}

// Turns the listed changes into counts. Distances are those of the starting board, even for cubes
// popped later in a cascade.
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
                    // Skips 0 and the unreached -1, so the division is valid. A cube next to an
                    // obstacle adds 1, one at distance 4 adds 0.25.
                    if (d > 0) tally.nearGoals += 1.0 / d;
                } else if (Cell::IsPowerUpType(change.Was)) {
                    ++tally.powerUpsUsed;
                }
                break;
            case ChangeKind::PowerUpMade: ++tally.made[static_cast<std::size_t>(change.Type)]; break;
            // A clear counts as a hit as well: two steps and a clear add 3 hits and 1 cleared.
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
