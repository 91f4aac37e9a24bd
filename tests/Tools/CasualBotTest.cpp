// The casual bot: every choice is a legal move the turn engine takes, a seed repeats a whole game,
// and its glance prefers what a person would see first.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Platform/Storage/ResourceStore.h"
#include "Support/BoardPicture.h"
#include "Support/TestSupport.h"
#include "Tools/BotMoves.h"
#include "Tools/CasualBot.h"
#include "Tools/LevelSession.h"
#include "Tools/LevelSource.h"

namespace Match3::Tools {
namespace {

// Plays `level` to its end with a casual bot of `botSeed`; every move must be one of the board's legal
// moves and must cost a move (or end the level) in the real turn engine.
std::vector<std::string> PlayCasualGame(int level, std::uint64_t seed, std::uint64_t botSeed) {
    const auto source = LevelSource::Open(LevelChoice{level, {}});
    LevelSession session(LevelSession::SceneKind::TurnOnly);
    session.Begin(source, seed, 0);
    CasualBot bot(botSeed);
    std::vector<std::string> played;
    while (!session.Won() && !session.Lost()) {
        const auto legal = LegalMoves(session.Model());
        const auto move = bot.Choose(session.Model());
        if (!move) {
            ADD_FAILURE() << "no move chosen on a board with " << legal.size() << " legal moves";
            break;
        }
        EXPECT_NE(std::find(legal.begin(), legal.end(), *move), legal.end()) << move->ToScript();
        const int before = session.MovesRemaining();
        if (move->kind == BotMove::Kind::Tap) {
            session.Tap(move->from);
        } else {
            session.Swipe(move->from, move->to);
        }
        EXPECT_TRUE(session.MovesRemaining() < before || session.Won() || session.Lost())
            << "the engine refused " << move->ToScript();
        played.push_back(move->ToScript());
        if (played.size() > 200) break;
    }
    return played;
}

TEST(CasualBotTest, PlaysOnlyLegalMovesAndASeedRepeatsTheGame) {
    Testing::LogCapture quiet;
    Platform::ResourceStore::SetCurrent(std::make_shared<Platform::ResourceStore>(MENDREL_BUILD_RESOURCES));
    for (const int level : {7, 26}) {
        SCOPED_TRACE(level);
        const auto first = PlayCasualGame(level, 11, 5);
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(PlayCasualGame(level, 11, 5), first);
        EXPECT_NE(PlayCasualGame(level, 11, 6), first) << "another bot seed makes other choices";
    }
}

TEST(CasualBotTest, NoLegalMoveNoChoice) {
    CasualBot bot(1);
    EXPECT_FALSE(bot.Choose(Testing::MakeBoard(R"(
        r g b
        g b r)")).has_value());
}

TEST(CasualBotTest, AGlancePrefersPlainPowerUpsObstaclesAndTheBottom) {
    const auto appeal = [](const char* picture, const char* from, const char* to, bool corners = false) {
        const auto board = Testing::MakeBoard(picture);
        const auto cell = [](const char* text) { return Grid::CellPos{text[0] - '0', text[2] - '0'}; };
        return CasualBot::Appeal(board, {BotMove::Kind::Swap, cell(from), cell(to)}, corners);
    };
    // A line of four high up against a line of three at the bottom.
    const char* four = R"(
        r r b r y
        b g r g b
        g y y b y)";
    EXPECT_GT(appeal(four, "2,1", "2,2"), appeal(four, "3,0", "4,0"));
    // The same three in a row, once beside a box and once in the open (and lower).
    const char* box = R"(
        b g b bo g
        g r r y r
        b y g b g
        r g r r y)";
    EXPECT_GT(appeal(box, "3,2", "4,2"), appeal(box, "0,0", "1,0") + 5.0);
    // Equal matches: the lower one is preferred.
    const char* rows = R"(
        y r r b r
        b g y g b
        y b g b g
        g r r b r)";
    EXPECT_GT(appeal(rows, "3,0", "4,0"), appeal(rows, "3,3", "4,3"));
    // An L shape is worth a bomb only to a glance that notices it.
    const char* corner = R"(
        r g b y
        r b g b
        g r r y
        r b y g)";
    EXPECT_GT(appeal(corner, "0,1", "0,0", true), appeal(corner, "0,1", "0,0", false) + 10.0);
}

}  // namespace
}  // namespace Match3::Tools
