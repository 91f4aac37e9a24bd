// The plain winning player.
#include "Support/WinningMoves.h"

#include <vector>

#include "GameLogic/Rules/BoardMoves.h"
#include "GameLogic/Rules/LevelPlay.h"
#include "GameLogic/Rules/LevelReplay.h"
#include "GameLogic/Rules/MoveList.h"

namespace Match3::Testing {

PlayedWin WinningMoves(const Grid::LevelData& level, std::uint64_t seed, int streak) {
    using GameLogic::PlayedMove;
    GameLogic::LevelPlay play(level, seed, streak);
    std::vector<PlayedMove> moves;
    PlayedWin result;
    while (!play.Won() && moves.size() < 400) {
        if (play.Lost()) {
            play.Continue(GameLogic::LevelReplay::ContinueMoves);
            moves.push_back(PlayedMove::Continue(GameLogic::LevelReplay::ContinueMoves));
            ++result.continues;
            continue;
        }
        const Grid::GridModel& model = play.Model();
        bool played = false;
        for (int row = 0; row < model.Rows() && !played; ++row) {
            for (int col = 0; col < model.Columns() && !played; ++col) {
                if (!model.GetCell(row, col)->IsPowerUp()) continue;
                played = play.Tap({col, row});
                if (played) moves.push_back(PlayedMove::Tap({col, row}));
            }
        }
        Grid::CellPos from;
        Grid::CellPos to;
        if (!played && GameLogic::BoardMoves::Find(model, from, to) && play.Swipe(from, to)) {
            moves.push_back(PlayedMove::Swap(from, to));
            played = true;
        }
        if (!played) break;
    }
    result.won = play.Won();
    result.moves = GameLogic::MoveList::Format(moves);
    return result;
}

}  // namespace Match3::Testing
