// The replay tool tells a game as the game tells it: bot games played through the level scene (its
// animated board and turn engine), with every bus event recorded, print the same event lines when the
// replay tool plays their moves on the headless turn player. Plain boards, starter gifts and the
// stronger light ball, a bought booster, a continue after a loss. The recorded runs of
// tests/Tools/Golden pin the same for the games they hold; this holds when those are recorded afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "GameLogic/Rules/LevelReplay.h"
#include "Platform/System/Random.h"
#include "Tools/Bot.h"
#include "Tools/CasualBot.h"
#include "Tools/EventRecorder.h"
#include "Tools/LevelSession.h"
#include "Tools/LevelSource.h"
#include "Tools/ToolArguments.h"
#include "ToolRun.h"

namespace Match3::Tools {
namespace {

struct SceneGame {
    std::string moves;  // in the replay's syntax
    std::vector<std::string> events;
    int placed = 0;
    int continued = 0;
};

// A bot game through the scene; `variant` 1 places a TNT on the first cube from the bottom first, 2 has
// the casual bot play and buys one continue after a loss.
SceneGame PlayInScene(const LevelSource& source, std::uint64_t seed, int streak, int variant) {
    // Gone before the tool runs: its scene would answer the tool's events on the bus.
    LevelSession session(LevelSession::SceneKind::Game);
    SceneGame game;
    EventRecorder recorder;
    recorder.Attach();
    session.Begin(source, seed, streak);
    const auto add = [&game](const std::string& move) { game.moves += (game.moves.empty() ? "" : "; ") + move; };
    if (variant == 1) {
        const Grid::GridModel& model = session.Model();
        for (int cell = 0; cell < model.Rows() * model.Columns(); ++cell) {
            const Grid::CellPos at{cell % model.Columns(), cell / model.Columns()};
            if (!model.GetCell(at.y, at.x).IsCube()) continue;
            EXPECT_EQ(session.Place(Grid::CellType::TNT, at), "");
            add("place TNT " + std::to_string(at.x) + "," + std::to_string(at.y));
            ++game.placed;
            break;
        }
    }
    Bot strong(seed ^ 0xa11ull);
    CasualBot casual(seed ^ 0xca5ull);
    for (int turn = 0; turn < 200; ++turn) {
        if (session.Lost() && variant == 2 && game.continued == 0) {
            session.Continue(GameLogic::LevelReplay::ContinueMoves);
            add("continue " + std::to_string(GameLogic::LevelReplay::ContinueMoves));
            ++game.continued;
        }
        if (session.Won() || session.Lost()) break;
        const auto move = variant == 2 ? casual.Choose(session.Model()) : strong.Choose(session.Model());
        if (!move) break;
        add(move->ToScript());
        if (move->kind == BotMove::Kind::Tap) {
            session.Tap(move->from);
        } else {
            session.Swipe(move->from, move->to);
        }
    }
    recorder.Detach();
    game.events = recorder.Lines();
    return game;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(ReplayAgreementTest, TheReplayToolPrintsTheEventsTheLevelScenePublishes) {
    const struct {
        int level;
        int streak;
        int variant;
    } cases[] = {{3, 0, 0}, {12, 3, 1}, {20, 10, 0}, {25, 0, 2}, {30, 10, 2}, {40, 3, 1}};
    int placed = 0;
    int continued = 0;
    for (const auto& c : cases) {
        const std::uint64_t seed = Platform::Random::Derive(0x5eed, static_cast<std::uint64_t>(c.level));
        SCOPED_TRACE("level " + std::to_string(c.level) + " seed " + std::to_string(seed) + " streak " +
                     std::to_string(c.streak) + " variant " + std::to_string(c.variant));
        const LevelSource source = LevelSource::Open(LevelChoice{c.level, ""});
        const SceneGame game = PlayInScene(source, seed, c.streak, c.variant);
        ASSERT_FALSE(game.moves.empty());
        placed += game.placed;
        continued += game.continued;

        const auto run = Testing::RunMendrelTool({"replay", "--level", std::to_string(c.level), "--seed",
                                                  std::to_string(seed), "--streak", std::to_string(c.streak),
                                                  "--moves", game.moves});
        ASSERT_EQ(run.code, 0) << run.err;
        auto printed = Lines(run.out);
        ASSERT_FALSE(printed.empty());
        printed.pop_back();  // the final board
        for (std::size_t i = 0; i < std::min(printed.size(), game.events.size()); ++i) {
            ASSERT_EQ(printed[i], game.events[i]) << "line " << i + 1 << " of " << game.moves;
        }
        EXPECT_EQ(printed.size(), game.events.size()) << game.moves;
    }
    // The seeds are fixed: these games do buy a booster and lose once.
    EXPECT_GT(placed, 0);
    EXPECT_GT(continued, 0);
}

}  // namespace
}  // namespace Match3::Tools
