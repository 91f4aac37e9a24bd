// The plain winning player.
#include "Support/WinningMoves.h"

#include <fstream>
#include <limits>
#include <sstream>
#include <numeric>
#include <vector>

#include "Data/LevelLoader.h"
#include "GameLogic/Rules/LevelPlay.h"
#include "GameLogic/Rules/LevelReplay.h"
#include "GameLogic/Rules/MoveList.h"
#include "GameLogic/Rules/TurnRules.h"

namespace Match3::Testing {
namespace {

using GameLogic::LevelPlay;
using GameLogic::PlayedMove;

int GoalsLeft(const LevelPlay& play) {
    int left = 0;
    for (const auto& [type, count] : play.GoalsRemaining()) left += count;
    return left;
}

// Expects a tap or a swap, as Candidates makes them: any other kind would go to Swipe. False means
// the play did not take the move.
bool Apply(LevelPlay& play, const PlayedMove& move) {
    return move.kind == PlayedMove::Kind::Tap ? play.Tap(move.from) : play.Swipe(move.from, move.to);
}

// Every swap and tap the board takes.
std::vector<PlayedMove> Candidates(const Grid::GridModel& model) {
    std::vector<PlayedMove> moves;
    for (int row = 0; row < model.Rows(); ++row) {
        for (int col = 0; col < model.Columns(); ++col) {
            const Grid::CellPos at{col, row};
            if (model.GetCell(row, col).IsPowerUp()) moves.push_back(PlayedMove::Tap(at));
            // Looking only at the next column and the next row lists each neighbouring pair once.
            // In the last column or row the target lies off the board, so ClassifySwipe decides
            // about that too.
            for (const Grid::CellPos to : {Grid::CellPos{col + 1, row}, Grid::CellPos{col, row + 1}}) {
                const auto kind = GameLogic::TurnRules::ClassifySwipe(model, at, to);
                if (kind == GameLogic::SwipeKind::Matching || kind == GameLogic::SwipeKind::PowerUp) {
                    moves.push_back(PlayedMove::Swap(at, to));
                }
            }
        }
    }
    return moves;
}

}  // namespace

PlayedWin WinningMoves(const Grid::LevelData& level, std::uint64_t seed, int streak) {
    LevelPlay play(level, seed, streak);
    std::vector<PlayedMove> moves;
    PlayedWin result;
    // Continues count towards the 400 entries as well, so the loop ends even if the level is never
    // won.
    while (!play.Won() && moves.size() < 400) {
        if (play.Lost()) {
            play.Continue(GameLogic::LevelReplay::ContinueMoves);
            moves.push_back(PlayedMove::Continue(GameLogic::LevelReplay::ContinueMoves));
            ++result.continues;
            continue;
        }
        // One move ahead: the move that leaves the fewest goals (a copy of the attempt tries each).
        std::optional<PlayedMove> best;
        int bestLeft = std::numeric_limits<int>::max();
        for (const PlayedMove& move : Candidates(play.Model())) {
            LevelPlay trial = play;
            if (!Apply(trial, move)) continue;
            // A winning move scores -1 and so beats every sum of goals. The strict comparison
            // keeps the first of equal moves: with 5, 3, 3 goals left, the second is played.
            const int left = trial.Won() ? -1 : GoalsLeft(trial);
            if (left < bestLeft) {
                bestLeft = left;
                best = move;
            }
        }
        // The real attempt advances here, inside the condition, and the move is listed only once
        // it was taken. With no usable candidate the loop stops, and won below stays false.
        if (!best || !Apply(play, *best)) break;
        moves.push_back(*best);
    }
    result.won = play.Won();
    result.moves = GameLogic::MoveList::Format(moves);
    return result;
}

Grid::LevelData ShippedLevel(int number) {
    const std::string path = Data::LevelLoader::ResourcePath(number);
    std::ifstream in(std::string(MENDREL_SOURCE_DIR) + "/" + Data::LevelLoader::FileName(path));
    std::ostringstream text;
    // A file that cannot be opened leaves the text empty, and Parse receives it like that.
    text << in.rdbuf();
    return Data::LevelLoader::Parse(text.str(), number, path);
}

}  // namespace Match3::Testing
