// The game and the server's replay agree: bot games on every level, played by the game's turn engine
// (with continues bought, boosters placed, and swipes given during a turn), sent as the move list the
// turn engine recorded, end on the same board, moves, goals and outcome when the server's side plays
// that list from the seed, and every won game is verified. Seeded, so a failure repeats.
#include <gtest/gtest.h>

#include <string>

#include "GameLogic/Rules/LevelPlay.h"
#include "GameLogic/Rules/LevelReplay.h"
#include "GameLogic/Rules/MoveList.h"
#include "Platform/System/Random.h"
#include "Tools/Bot.h"
#include "Tools/GridDump.h"
#include "Tools/LevelSession.h"
#include "Tools/LevelSource.h"
#include "Tools/ToolArguments.h"

namespace Match3::Tools {
namespace {

struct Played {
    std::string moves;
    int continues = 0;
    int bombs = 0;
};

// One bot game; `variant` picks the extras: a bomb placed first, swipes given a few frames into the
// previous turn (queued by the turn engine), one continue after a loss.
Played PlayGame(LevelSession& session, std::uint64_t seed, int variant) {
    Played played;
    Bot bot(seed ^ 0xb07ull);
    const bool timed = variant % 3 == 1;
    if (variant % 4 == 2) {
        const Grid::GridModel& model = session.Model();
        for (int col = 0; col < model.Columns() && played.bombs == 0; ++col) {
            if (model.GetCell(0, col).IsCube() && session.Place(Grid::CellType::TNT, {col, 0}).empty()) ++played.bombs;
        }
    }
    for (int turn = 0; turn < 200; ++turn) {
        if (session.Lost() && played.continues == 0 && variant % 2 == 1) {
            session.Continue(GameLogic::LevelReplay::ContinueMoves);
            ++played.continues;
        }
        if (session.Won() || session.Lost()) break;
        const auto move = bot.Choose(session.Model());
        if (!move) break;
        if (move->kind == BotMove::Kind::Tap) {
            session.Tap(move->from);
        } else if (timed) {
            // A second swipe and a tap given while the first swipe's turn runs: the swipe waits in the
            // turn engine's queue and is listed once played (or not at all when the board refuses it
            // by then), the tap is dropped and never listed.
            const auto legal = LegalMoves(session.Model());
            const int frame = static_cast<int>(session.InputFrame());
            session.SwipeAt(frame, move->from, move->to);
            session.TapAt(frame + 2, move->from);
            for (auto other = legal.rbegin(); other != legal.rend(); ++other) {
                if (other->kind != BotMove::Kind::Swap || *other == *move) continue;
                session.SwipeAt(frame + 4, other->from, other->to);
                break;
            }
            session.Settle();
        } else {
            session.Swipe(move->from, move->to);
        }
    }
    session.Settle();
    played.moves = session.PlayedMoves();
    return played;
}

TEST(GameServerAgreementTest, BotGamesOnEveryLevelReplayToTheSameEndAndEveryWinIsVerified) {
    LevelSession session(LevelSession::SceneKind::Game);
    int games = 0;
    int wins = 0;
    for (int level = 1; level <= 40; ++level) {
        const LevelSource source = LevelSource::Open(LevelChoice{level, ""});
        for (int run = 0; run < 5; ++run) {
            const std::uint64_t seed = Platform::Random::Derive(0xa9ee, static_cast<std::uint64_t>(level * 100 + run));
            const int streak = run % 4 == 3 ? 10 : run % 4;
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed) + " streak " +
                         std::to_string(streak) + " variant " + std::to_string(run));
            session.Begin(source, seed, streak);
            const Played played = PlayGame(session, seed, run);

            std::string error;
            const auto moves = GameLogic::MoveList::Parse(played.moves, error);
            ASSERT_TRUE(moves) << error << ": " << played.moves;
            GameLogic::LevelPlay replay(source.Data(), seed, streak);
            for (const GameLogic::PlayedMove& move : *moves) {
                bool took = false;
                switch (move.kind) {
                    case GameLogic::PlayedMove::Kind::Swap: took = replay.Swipe(move.from, move.to); break;
                    case GameLogic::PlayedMove::Kind::Tap: took = replay.Tap(move.from); break;
                    case GameLogic::PlayedMove::Kind::Place: took = replay.Place(move.booster, move.from); break;
                    case GameLogic::PlayedMove::Kind::Continue: took = replay.Continue(move.amount); break;
                }
                ASSERT_TRUE(took) << GameLogic::MoveList::Token(move) << " in " << played.moves;
            }
            EXPECT_EQ(DumpRows(replay.Model()), DumpRows(session.Model())) << played.moves;
            EXPECT_EQ(replay.MovesRemaining(), session.MovesRemaining());
            EXPECT_EQ(replay.Won(), session.Won());
            EXPECT_EQ(replay.Lost(), session.Lost());
            if (session.Won()) {
                GameLogic::ReplayAllowance allowance;
                allowance.continues = played.continues;
                allowance.boosters = {{Grid::CellType::TNT, played.bombs}};
                const auto verdict = GameLogic::LevelReplay::Check(source.Data(), seed, streak, played.moves, allowance);
                EXPECT_TRUE(verdict.verified) << verdict.reason;
                ++wins;
            }
            ++games;
        }
    }
    EXPECT_EQ(games, 200);
    // The bot wins most games: a run that won none would check nothing of the verdict.
    EXPECT_GT(wins, games / 3);
}

}  // namespace
}  // namespace Match3::Tools
