// Wins the server can prove: "start" draws the attempt's seed, "win" brings the attempt's moves, and
// only moves that win the level on the server's own replay (with the continues and boosters bought in
// that attempt, and the starter gifts of the server's streak) are paid. Everything else is refused,
// pays nothing and leaves the attempt open.
#include <cstdint>
#include <string>
#include <vector>

#include "Data/LevelLoader.h"
#include "Game/Attempts.h"
#include "Game/LevelBook.h"
#include "GameLogic/Rules/LevelPlay.h"
#include "GameLogic/Rules/LevelReplay.h"
#include "GameLogic/Rules/MoveList.h"
#include "ServerFixture.h"
#include "Support/WinningMoves.h"
#include "Texts.h"

namespace Match3::Server::Testing {
namespace {

using VerifiedWinTest = ServerTest;

using Opened = OpenedAttempt;

Reply Win(Client& client, const std::string& token, const std::string& moves, const std::string& id = NewId()) {
    return SendWin(client, token, moves, id);
}

// The genuine win of the attempt: the moves, with its continues bought on the server first.
Match3::Testing::PlayedWin PlayAndBuy(Client& client, const std::string& token, const Opened& opened, int streak) {
    const auto win = Match3::Testing::WinningMoves(*LevelBook::Find(opened.level), opened.seed, streak);
    EXPECT_TRUE(win.won);
    for (int i = 0; i < win.continues; ++i) EXPECT_EQ(client.Action(token, "buy", "moves5", NewId()).status, 200);
    return win;
}

TEST_P(VerifiedWinTest, StartDrawsASeedAndAWinThatItsReplayConfirmsIsPaid) {
    const std::string token = client->Register("Deniz42");
    db->Execute("UPDATE accounts SET diamonds = 5000");
    const Opened first = StartAttempt(*client, token);
    EXPECT_EQ(first.level, 1);
    const auto win = PlayAndBuy(*client, token, first, 0);
    const Reply paid = Win(*client, token, win.moves);
    ASSERT_EQ(paid.status, 200) << paid.body.dump();
    const Account after = Read(*db, "Deniz42");
    EXPECT_EQ(after.wins, 1);
    EXPECT_EQ(after.level, 2);
    EXPECT_EQ(after.streak, 1);
    EXPECT_FALSE(after.active);
    EXPECT_EQ(after.diamonds, 5000 - 20 * win.continues + 5);

    // The next attempt opens the next level with a seed of its own.
    const Opened second = StartAttempt(*client, token);
    EXPECT_EQ(second.level, 2);
    EXPECT_NE(second.seed, first.seed);
    // A start over the open attempt settles that one as a loss.
    const Opened third = StartAttempt(*client, token);
    EXPECT_EQ(third.level, 2);
    const auto attempts = Attempts::Last(*db, after.id, 10);
    ASSERT_EQ(attempts.size(), 3u);
    EXPECT_EQ(attempts[2].verdict, "won");
    EXPECT_EQ(attempts[2].seed, first.seed);
    EXPECT_EQ(attempts[2].moves, static_cast<std::int64_t>(std::count(win.moves.begin(), win.moves.end(), ' ') + 1));
    EXPECT_EQ(attempts[1].verdict, "lost");
    EXPECT_EQ(attempts[1].seed, second.seed);
    EXPECT_EQ(attempts[0].verdict, "open");
    EXPECT_EQ(attempts[0].seed, third.seed);
}

struct Forgery {
    const char* name;
    // The list sent in place of the genuine one.
    std::function<std::string(const Match3::Testing::PlayedWin& genuine, const Opened& opened)> forge;
};

std::vector<std::string> Tokens(const std::string& moves) {
    std::vector<std::string> tokens;
    std::string token;
    for (char c : moves + " ") {
        if (c != ' ') {
            token += c;
        } else if (!token.empty()) {
            tokens.push_back(token);
            token.clear();
        }
    }
    return tokens;
}

std::string Join(const std::vector<std::string>& tokens) {
    std::string text;
    for (const auto& t : tokens) text += (text.empty() ? "" : " ") + t;
    return text;
}

TEST_P(VerifiedWinTest, ForgedResultsAreRefusedPayNothingAndLeaveTheAttemptOpen) {
    const auto buyContinues = [](Client& c, const std::string& token, int n) {
        for (int i = 0; i < n; ++i) ASSERT_EQ(c.Action(token, "buy", "moves5", NewId()).status, 200);
    };
    const std::vector<Forgery> rows = {
        {"a move list cut short",
         [](const auto& genuine, const Opened&) {
             auto t = Tokens(genuine.moves);
             t.pop_back();
             return Join(t);
         }},
        {"one move changed",
         [](const auto& genuine, const Opened&) {
             auto t = Tokens(genuine.moves);
             t.front() = "t0,0";  // a tap on a plain cube of the first board
             return Join(t);
         }},
        {"an extra move after the win", [](const auto& genuine, const Opened&) { return genuine.moves + " s0,0r"; }},
        {"the win of a different seed",
         [](const auto&, const Opened& opened) {
             // Another seed's win that does not also happen to win this attempt's board.
             const Grid::LevelData& level = *LevelBook::Find(opened.level);
             for (std::uint64_t other = opened.seed + 1; other != opened.seed + 50; ++other) {
                 const auto win = Match3::Testing::WinningMoves(level, other, 0);
                 const GameLogic::ReplayAllowance allowance{.continues = win.continues, .boosters = {}};
                 if (win.won && !GameLogic::LevelReplay::Check(level, opened.seed, 0, win.moves, allowance).verified) {
                     return win.moves;
                 }
             }
             ADD_FAILURE() << "every other seed's win also wins seed " << opened.seed;
             return std::string();
         }},
        {"a booster never bought", [](const auto& genuine, const Opened&) { return "pb0,0 " + genuine.moves; }},
        {"a continue never bought",
         [](const auto& genuine, const Opened&) {
             return genuine.moves + (genuine.continues == 0 ? " c5" : "");
         }},
        {"a continue of other than five moves", [](const auto& genuine, const Opened&) { return "c7 " + genuine.moves; }},
        {"starter gifts the streak does not owe",
         [](const auto&, const Opened& opened) {
             // Played with the gifts of a streak of 3; the server's streak is 0.
             return Match3::Testing::WinningMoves(*LevelBook::Find(opened.level), opened.seed, 3).moves;
         }},
        {"a list over the cap",
         [](const auto& genuine, const Opened&) {
             std::string text = genuine.moves;
             while (text.size() <= GameLogic::MoveList::MaxTextBytes) text += " t0,0";
             return text;
         }},
        {"no move list at all", [](const auto&, const Opened&) { return std::string(); }},
        {"text that is no move list", [](const auto&, const Opened&) { return std::string("swap 1,1 2,1"); }},
    };
    int n = 0;
    for (const Forgery& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string name = "Forger" + std::to_string(++n);
        const std::string token = client->Register(name);
        db->Execute("UPDATE accounts SET diamonds = 5000 WHERE username = $1", {name});
        const Opened opened = StartAttempt(*client, token);
        const auto genuine = Match3::Testing::WinningMoves(*LevelBook::Find(opened.level), opened.seed, 0);
        ASSERT_TRUE(genuine.won);
        // Only the continues the genuine win needs are bought; forged ones beyond them are not.
        buyContinues(*client, token, genuine.continues);
        const Account before = Read(*db, name);

        const Reply refused = Win(*client, token, row.forge(genuine, opened));
        EXPECT_EQ(refused.status, 409) << refused.body.dump();
        EXPECT_EQ(refused.Error(), Texts::WinUnverified);
        const Account after = Read(*db, name);
        EXPECT_EQ(ProfileJson(after), ProfileJson(before)) << "something was paid";
        EXPECT_TRUE(after.active) << "the attempt was closed";

        // The attempt is still the player's: the genuine list settles it.
        const Reply paid = Win(*client, token, genuine.moves);
        EXPECT_EQ(paid.status, 200) << paid.body.dump();
        EXPECT_EQ(Read(*db, name).wins, 1);
    }
}

TEST_P(VerifiedWinTest, AReplayedIdWithAnotherListIsRefusedAndPaysOnce) {
    const std::string token = client->Register("Deniz42");
    db->Execute("UPDATE accounts SET diamonds = 5000");
    const Opened opened = StartAttempt(*client, token);
    const auto win = PlayAndBuy(*client, token, opened, 0);
    const std::string id = NewId();
    ASSERT_EQ(Win(*client, token, win.moves, id).status, 200);
    const Account paid = Read(*db, "Deniz42");

    const Reply replay = Win(*client, token, win.moves, id);
    EXPECT_EQ(replay.status, 200) << "the same id and list replay the first outcome";
    const Reply other = Win(*client, token, win.moves + " s0,0r", id);
    EXPECT_EQ(other.status, 422);
    EXPECT_EQ(other.Error(), Texts::IdReused);
    EXPECT_EQ(ProfileJson(Read(*db, "Deniz42")), ProfileJson(paid));
}

TEST_P(VerifiedWinTest, BoostersPlacedMustHaveBeenUsedInTheAttemptAndARefusedWinCanStillBeLost) {
    const std::string token = client->Register("Deniz42");
    db->Execute("UPDATE accounts SET diamonds = 5000");
    const Opened opened = StartAttempt(*client, token);
    // A bomb bought and used on the server, then placed on the first cube of the board.
    ASSERT_EQ(client->Action(token, "buy", "bomb", NewId()).status, 200);
    ASSERT_EQ(client->Action(token, "consume", "bomb", NewId()).status, 200);
    GameLogic::LevelPlay play(*LevelBook::Find(opened.level), opened.seed, 0);
    Grid::CellPos cube{0, 0};
    while (!play.Model().GetCell(cube.y, cube.x).IsCube()) ++cube.x;
    ASSERT_TRUE(play.Place(Grid::CellType::TNT, cube));
    std::string moves = "pb" + std::to_string(cube.x) + "," + std::to_string(cube.y);
    // Two bombs where one was used: refused.
    EXPECT_EQ(Win(*client, token, moves + " " + moves).Error(), Texts::WinUnverified);
    // A lost settlement of the open attempt still works after a refusal.
    ASSERT_EQ(client->Action(token, "lose", "", NewId()).status, 200);
    const Account after = Read(*db, "Deniz42");
    EXPECT_FALSE(after.active);
    EXPECT_EQ(after.wins, 0);
    const auto attempts = Attempts::Last(*db, after.id, 1);
    ASSERT_EQ(attempts.size(), 1u);
    EXPECT_EQ(attempts[0].verdict, "lost");
    EXPECT_EQ(attempts[0].refusals, 1);
    EXPECT_EQ(attempts[0].used[1], (std::pair<std::string, int>{"bomb", 1}));
}

MENDREL_BACKENDS(VerifiedWinTest);

}  // namespace
}  // namespace Match3::Server::Testing
