// The bot's legal moves: exactly the swaps and taps the turn engine accepts, on small pictures and
// checked against the engine itself on a real level.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "GameLogic/Rules/TurnRules.h"
#include "Platform/Diagnostics/Log.h"
#include "Platform/Storage/ResourceStore.h"
#include "Support/BoardPicture.h"
#include "Support/TestSupport.h"
#include "Tools/BotMoves.h"
#include "Tools/LevelSession.h"
#include "Tools/LevelSource.h"

namespace Match3::Tools {
namespace {

std::vector<std::string> Scripts(const std::vector<BotMove>& moves) {
    std::vector<std::string> scripts;
    for (const auto& move : moves) scripts.push_back(move.ToScript());
    return scripts;
}

TEST(BotMovesTest, ListsMatchingSwapsPowerUpSwapsAndTapsInBoardOrder) {
    const struct {
        const char* picture;
        std::vector<std::string> moves;
    } cases[] = {
        // Only (1,0)-(1,1) lines up three reds; the rocket may swap with the vase, the light ball with a
        // cube but not with a vase; the box moves nowhere.
        {R"(
            b y g lb
            r g r v
            g r bo hro)",
         {"swap 1,0 1,1", "swap 3,0 3,1", "tap 3,0", "swap 2,2 3,2", "tap 3,2"}},
        // Two power-ups swap both ways (the blast centres on the target); stone, ice and an empty cell
        // never swap, not even with a power-up.
        {R"(
            tnt vro lb
            s   ice .)",
         {"swap 0,1 1,1", "swap 1,1 0,1", "tap 0,1", "swap 1,1 2,1", "swap 2,1 1,1", "tap 1,1", "tap 2,1"}},
        // A vase trades places with a cube that then matches; two vases never swap.
        {R"(
            v v g
            r v r
            g r b)",
         {"swap 1,0 1,1"}},
        // No match anywhere: nothing to play.
        {R"(
            r g b
            g b r)",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(Scripts(LegalMoves(Testing::MakeBoard(c.picture))), c.moves);
    }
}

// The plain list: every pair of neighbours through the swipe decision that reads the board's cells.
std::vector<BotMove> PlainLegalMoves(const Grid::GridModel& model) {
    std::vector<BotMove> moves;
    for (int row = 0; row < model.Rows(); ++row) {
        for (int col = 0; col < model.Columns(); ++col) {
            const Grid::CellPos here{col, row};
            for (const Grid::CellPos there : {Grid::CellPos{col + 1, row}, Grid::CellPos{col, row + 1}}) {
                switch (GameLogic::TurnRules::ClassifySwipe(model, here, there)) {
                    case GameLogic::SwipeKind::Matching: moves.push_back({BotMove::Kind::Swap, here, there}); break;
                    case GameLogic::SwipeKind::PowerUp:
                        moves.push_back({BotMove::Kind::Swap, here, there});
                        if (model.GetCell(row, col).IsPowerUp() && model.GetCell(there.y, there.x).IsPowerUp()) {
                            moves.push_back({BotMove::Kind::Swap, there, here});
                        }
                        break;
                    default: break;
                }
            }
            if (model.GetCell(row, col).IsPowerUp()) moves.push_back({BotMove::Kind::Tap, here, here});
        }
    }
    return moves;
}

// The list read from the colour grid against the plain one, on random boards of every cell type, from
// one cell to 9x9, mostly cubes of few colours so that matches are common.
TEST(BotMovesTest, TheColourGridListIsThePlainList) {
    std::mt19937 random(2025);
    GameLogic::ColourGrid colours;
    std::vector<BotMove> fast;
    int listed = 0;
    for (int round = 0; round < 2000; ++round) {
        const int rows = 1 + static_cast<int>(random() % 9);
        const int cols = 1 + static_cast<int>(random() % 9);
        const unsigned others = random() % 40;  // per cent of cells that are no cube
        Grid::GridModel board;
        board.Resize(rows, cols);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                if (random() % 100 < others) {
                    const auto type = static_cast<Grid::CellType>(random() % Grid::CellTypeCount);
                    const int colour = Grid::Cell::IsCubeType(type) ? static_cast<int>(type) - 1 : -1;
                    board.SetCellSilent(r, c, Grid::Cell::Make(type, colour));
                } else {
                    const auto colour = static_cast<int>(random() % 3);
                    board.SetCellSilent(r, c, Grid::Cell::Make(static_cast<Grid::CellType>(colour + 1), colour));
                }
            }
        }
        colours.Read(board);
        LegalMoves(colours, fast);
        const auto plain = PlainLegalMoves(board);
        ASSERT_EQ(Scripts(fast), Scripts(plain)) << Testing::DrawBoard(board);
        listed += static_cast<int>(plain.size());
    }
    EXPECT_GT(listed, 5000) << "the boards offer moves to compare";
}

// Every swap the generator lists costs a move in the real turn engine, and every neighbour swap it
// leaves out costs nothing: the generator and the engine's swipe decision agree on a real board.
TEST(BotMovesTest, AgreesWithTheTurnEngineOnARealLevel) {
    Testing::LogCapture quiet;
    Platform::ResourceStore::SetCurrent(std::make_shared<Platform::ResourceStore>(MENDREL_BUILD_RESOURCES));
    const auto level = LevelSource::Open(LevelChoice{1, {}});
    LevelSession session(LevelSession::SceneKind::Game);
    constexpr std::uint64_t Seed = 17;
    session.Begin(level, Seed, 0);
    const Grid::GridModel& board = session.Model();
    const auto listed = LegalMoves(board);
    ASSERT_FALSE(listed.empty());
    std::set<std::string> legal;
    for (const auto& move : listed) legal.insert(move.ToScript());

    std::vector<BotMove> every;
    for (int row = 0; row < board.Rows(); ++row) {
        for (int col = 0; col < board.Columns(); ++col) {
            for (const Grid::CellPos to : {Grid::CellPos{col + 1, row}, Grid::CellPos{col, row + 1}}) {
                if (!board.IsInBounds(to.y, to.x)) continue;
                every.push_back({BotMove::Kind::Swap, {col, row}, to});
                every.push_back({BotMove::Kind::Swap, to, {col, row}});
            }
            if (board.GetCell(row, col).IsPowerUp()) every.push_back({BotMove::Kind::Tap, {col, row}, {col, row}});
        }
    }
    const int moves = session.MovesRemaining();
    for (const auto& move : every) {
        SCOPED_TRACE(move.ToScript());
        session.Begin(level, Seed, 0);  // the same board again
        if (move.kind == BotMove::Kind::Tap) {
            session.Tap(move.from);
        } else {
            session.Swipe(move.from, move.to);
        }
        const bool played = session.MovesRemaining() == moves - 1;
        const std::string reverse = BotMove{move.kind, move.to, move.from}.ToScript();
        // A matching swap is listed in one direction only; either direction plays the same swap.
        EXPECT_EQ(played, legal.contains(move.ToScript()) || legal.contains(reverse));
    }
}

}  // namespace
}  // namespace Match3::Tools
