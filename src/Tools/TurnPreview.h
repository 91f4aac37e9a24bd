// The bot's look at one move: plays it with the game's turn player, in its preview mode, on a private
// copy of the board and tallies what it achieved. The copy is never refilled, so the preview knows
// nothing of the cubes still to come; nothing is shown or published.
#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include "GameLogic/Rules/BoardChanges.h"
#include "GameLogic/Rules/FallMove.h"
#include "GameLogic/Rules/TurnPlay.h"
#include "Grid/CellType.h"
#include "Grid/GridModel.h"
#include "Tools/BotMoves.h"

namespace Match3::Tools {

struct PreviewTally {
    int obstacleHits = 0;      // every hit on an obstacle, a crack included
    int obstaclesCleared = 0;  // obstacles that left the board
    int cubesCleared = 0;
    int powerUpsUsed = 0;      // power-ups that fired or were cleared
    int cascades = 0;          // match checks after the first that found something
    std::array<int, Grid::CellTypeCount> made{};  // power-ups created, by type
    double nearGoals = 0.0;    // cleared cubes weighted by closeness to an obstacle of the board before
    bool goalsMet = false;     // no obstacle left on the copy
};

class TurnPreview {
public:
    // Previews of moves on `start`, which is copied: the preview never touches the real board's cells.
    // superActive: the player's stronger light ball.
    TurnPreview(const Grid::GridModel& start, bool superActive);
    // The turn player refers to this preview's own board.
    TurnPreview(const TurnPreview&) = delete;
    TurnPreview& operator=(const TurnPreview&) = delete;

    // Starts over from another board, reusing the copies' cells when the size is the same.
    void Reset(const Grid::GridModel& start);

    // Plays `move` on a fresh copy of the starting board. The copy's cells are reused from one
    // preview to the next, so scoring every legal move allocates almost nothing.
    PreviewTally Play(const BotMove& move);
    bool SuperActive() const { return _superActive; }
    // The board the last Play left.
    const Grid::GridModel& Board() const { return _board; }

    // A deep copy: new cells.
    static Grid::GridModel Copy(const Grid::GridModel& model);
    // Gives every position of `to` the contents of the same position of `from` (boards of one size).
    static void CopyContents(const Grid::GridModel& from, Grid::GridModel& to);
    // Manhattan distance of every cell to the nearest obstacle, row by row into `distance`; -1 everywhere
    // on a board without obstacles.
    static void ObstacleDistances(const Grid::GridModel& board, std::vector<int>& distance);

private:
    // Counts a step's changes and marks the cells they changed.
    void Tally(PreviewTally& tally);
    // Reads what the rules need of a new starting board: its obstacles, their distances, whether it is
    // settled.
    void Study();
    // Gives the board its starting contents back where the last Play may have changed them.
    void Restore();
    // Marks a cell of a settled board as changed by this Play.
    void Lower(Grid::CellPos p) {
        int& from = _changedFrom[static_cast<std::size_t>(p.x)];
        from = std::min(from, p.y);
    }

    Grid::GridModel _start;
    Grid::GridModel _board;
    bool _superActive;
    std::vector<int> _distance;  // to the nearest obstacle of the starting board, -1 where there is none
    // The starting board's obstacles (their cells, row by row), for which _distance was made.
    std::vector<std::size_t> _obstacles;
    std::vector<std::size_t> _obstaclesBefore;
    // Nothing on the starting board can fall: then a move changes a column only from its lowest
    // changed cell up, and the rules look for falls only in the columns it changed.
    bool _settled = false;
    // Per column, the lowest row the last Play may have changed (Rows() where it changed nothing);
    // empty when the whole board must be restored.
    std::vector<int> _changedFrom;
    std::vector<GameLogic::FallMove> _falls;  // the starting board's, while it is studied
    GameLogic::TurnPlay _play;
};

}  // namespace Match3::Tools
