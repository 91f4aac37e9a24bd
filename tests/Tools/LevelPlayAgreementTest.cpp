// The headless whole-level player against the game: every recorded replay of tests/Tools/Golden
// (bot games on every level with several seeds and streaks, and the hand-written lists) played again
// on the rule core alone must end on the board, moves, goals and outcome the game's turn engine
// printed for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Data/LevelLoader.h"
#include "GameLogic/Rules/LevelPlay.h"
#include "Platform/Storage/ResourceStore.h"
#include "Tools/EventJson.h"
#include "Tools/GridDump.h"
#include "Tools/MoveScript.h"

namespace Match3::Tools {
namespace {

namespace fs = std::filesystem;

// Turns each recorded replay back into its inputs and expected end, plays the moves on a LevelPlay
// and compares the two ends. RecordedReplays fills one entry per file from the command line and
// the final JSON line; the test then builds the level from level, seed and streak and feeds it the
// parsed moves in order. A final that is still null means the file held no final line, and the
// test stops there.
struct Recorded {
    std::string name;
    int level = 0;
    std::uint64_t seed = 0;
    int streak = 0;
    std::string moves;
    nlohmann::json final;
};

// Empty fields between tabs are kept, but a trailing one is dropped: "a\t\tb" gives three fields,
// "a\t" gives one, and an empty line gives none.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
    return fields;
}

// The replays of the recorded runs, with the final line the game printed.
std::vector<Recorded> RecordedReplays() {
    std::vector<Recorded> runs;
    const fs::path dir = fs::path(MENDREL_SOURCE_DIR) / "tests" / "Tools" / "Golden";
    for (const auto& entry : fs::directory_iterator(dir)) {
        // rfind from position 0 can match only at the start, so this is a prefix test.
        if (entry.path().filename().string().rfind("replay-", 0) != 0) continue;
        std::ifstream in(entry.path());
        std::string line;
        std::getline(in, line);
        const auto args = SplitTabs(line);
        Recorded run;
        run.name = entry.path().stem().string();
        // Field 0 is the line's prefix, not an argument. Testing i + 1 keeps the value lookup in
        // range, even when the line was empty; an option that is absent leaves its default.
        for (std::size_t i = 1; i + 1 < args.size(); ++i) {
            if (args[i] == "--level") run.level = std::stoi(args[i + 1]);
            if (args[i] == "--seed") run.seed = std::stoull(args[i + 1]);
            if (args[i] == "--streak") run.streak = std::stoi(args[i + 1]);
            if (args[i] == "--moves") run.moves = args[i + 1];
        }
        while (std::getline(in, line)) {
            // The prefix test keeps the parser, which throws on malformed text, away from the
            // other output lines.
            if (line.rfind("{\"final\":", 0) == 0) run.final = nlohmann::json::parse(line)["final"];
        }
        runs.push_back(std::move(run));
    }
    return runs;
}

nlohmann::json Goals(const GameLogic::LevelPlay& play) {
    Core::GoalMap goals;
    for (const auto& [type, count] : play.GoalsRemaining()) goals[type] = count;
    return GoalsJson(goals);
}

TEST(LevelPlayAgreementTest, EveryRecordedReplayEndsAsTheGameEndedIt) {
    Platform::ResourceStore::SetCurrent(
        std::make_shared<Platform::ResourceStore>(fs::path(MENDREL_SOURCE_DIR) / "Resources"));
    const auto runs = RecordedReplays();
    // Without a minimum, an empty list would pass the loop with nothing compared.
    ASSERT_GE(runs.size(), 100u);
    int checked = 0;
    for (const Recorded& run : runs) {
        SCOPED_TRACE(run.name);
        ASSERT_FALSE(run.final.is_null()) << "no final line";
        GameLogic::LevelPlay play(Data::LevelLoader::Load(run.level), run.seed, run.streak);
        for (const ScriptedMove& move : ParseMoves(run.moves)) {
            // The calls below take no frame, so a move tied to one could not be replayed
            // faithfully.
            ASSERT_FALSE(move.atFrame) << "a timed move: " << move.Name();
            switch (move.kind) {
                case ScriptedMove::Kind::Swap: play.Swipe(move.from, move.to); break;
                case ScriptedMove::Kind::Tap: play.Tap(move.from); break;
                case ScriptedMove::Kind::Place: play.Place(move.booster, move.from); break;
                case ScriptedMove::Kind::Continue: play.Continue(move.amount); break;
            }
        }
        EXPECT_EQ(nlohmann::json(DumpRows(play.Model())), run.final["grid"]);
        EXPECT_EQ(play.MovesRemaining(), run.final["MovesRemaining"].get<int>());
        EXPECT_EQ(Goals(play), run.final["Remaining"]);
        EXPECT_EQ(play.Won(), run.final["won"].get<bool>());
        EXPECT_EQ(play.Lost(), run.final["lost"].get<bool>());
        ++checked;
    }
    EXPECT_EQ(checked, static_cast<int>(runs.size()));
    Platform::ResourceStore::SetCurrent(nullptr);
}

}  // namespace
}  // namespace Match3::Tools
