// replay: the JSON line formats, repeatability, the final board line, level files checked through
// the level loader, and the messages and exit codes of bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "Data/MendrelRewards.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Support/TestSupport.h"
#include "ToolRun.h"

namespace Match3::Tools {
namespace {

using Testing::RunMendrelTool;
using Json = nlohmann::ordered_json;

// The names events may use for a cell type, both in their type fields and as the keys of goal
// counts. A name that is not in this set fails the line that carries it.
const std::set<std::string> CellTypeNames = {"Empty", "Red", "Green", "Blue", "Yellow", "Box", "Stone", "Vase1",
                                             "Vase2", "HorizontalRocket", "VerticalRocket", "TNT", "LightBall",
                                             "Lightning", "Ice2", "Ice1"};
// The codes a cell of the final grid may print. They are the spellings level files use, except
// that "rand" is not among them, so a random cell still unresolved at the end of a run would fail.
const std::set<std::string> GridCodes = {".", "r", "g", "b", "y", "bo", "s", "v", "v2",
                                         "hro", "vro", "tnt", "lb", "zap", "ice", "ice1"};

// The member names in the order they were written. This works because Json is ordered_json, which
// keeps insertion order, so comparing the result with a list checks the order of the fields as
// well as their names.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

// Compares the keys first because indexing a const Json object by an absent key is undefined. The
// ASSERT returns from this helper alone, and the calling test goes on with its next check.
void ExpectCellPos(const Json& pos) {
    ASSERT_EQ(Keys(pos), (std::vector<std::string>{"x", "y"})) << pos.dump();
    EXPECT_TRUE(pos["x"].is_number_integer());
    EXPECT_TRUE(pos["y"].is_number_integer());
}

// World positions may print as whole or fractional numbers, so is_number is enough here, where a
// cell position must hold integers.
void ExpectPoint(const Json& point) {
    ASSERT_EQ(Keys(point), (std::vector<std::string>{"x", "y", "z"})) << point.dump();
    for (const char* axis : {"x", "y", "z"}) EXPECT_TRUE(point[axis].is_number());
}

// An empty object passes, as nothing here asks for a minimum number of goals.
void ExpectGoals(const Json& goals) {
    ASSERT_TRUE(goals.is_object());
    for (const auto& [type, count] : goals.items()) {
        EXPECT_TRUE(CellTypeNames.contains(type)) << type;
        EXPECT_TRUE(count.is_number_integer());
    }
}

// Every record's fields by name and in declaration order, each in its documented form.
void ExpectEventLine(const Json& line) {
    // Adds the whole line to every failure below, since the checks themselves name only a field or
    // a type.
    SCOPED_TRACE(line.dump());
    const auto keys = Keys(line);
    ASSERT_FALSE(keys.empty());
    // "event" has to be the first key: the field list below is built by skipping exactly one key,
    // and the emptiness check above keeps begin() + 1 within the vector.
    ASSERT_EQ(keys[0], "event");
    const std::string name = line["event"];
    const std::vector<std::string> fields(keys.begin() + 1, keys.end());
    // Checks that the named field holds a known cell type. It is called after the field list has
    // been asserted, so the key exists.
    auto type = [&](const char* field) { EXPECT_TRUE(CellTypeNames.contains(line[field].get<std::string>())); };
    if (name == "LevelReadyEvent") {
        // A list of one name can stand bare in the macro. Lists with commas need the extra
        // parentheses used in the other branches, or the preprocessor would split them into
        // several arguments.
        ASSERT_EQ(fields, std::vector<std::string>{"Data"});
        // Only the member names of the level data are pinned here; a test that knows the level
        // checks the values.
        EXPECT_EQ(Keys(line["Data"]),
                  (std::vector<std::string>{"level_number", "grid_width", "grid_height", "move_count", "grid"}));
    } else if (name == "GoalCountsEvent") {
        ASSERT_EQ(fields, std::vector<std::string>{"Counts"});
        ExpectGoals(line["Counts"]);
    } else if (name == "GoalUpdatedEvent") {
        ASSERT_EQ(fields, std::vector<std::string>{"Remaining"});
        ExpectGoals(line["Remaining"]);
    } else if (name == "MovesChangedEvent") {
        ASSERT_EQ(fields, std::vector<std::string>{"Remaining"});
        EXPECT_TRUE(line["Remaining"].is_number_integer());
    } else if (name == "TileClearedEvent") {
        ASSERT_EQ(fields, (std::vector<std::string>{"ObstacleType", "GridPos"}));
        type("ObstacleType");
        ExpectCellPos(line["GridPos"]);
    } else if (name == "TilePoppedEvent") {
        ASSERT_EQ(fields, (std::vector<std::string>{"Type", "GridPos"}));
        type("Type");
        ExpectCellPos(line["GridPos"]);
    } else if (name == "PowerUpCreatedEvent") {
        ASSERT_EQ(fields, (std::vector<std::string>{"WorldPos", "Type"}));
        ExpectPoint(line["WorldPos"]);
        type("Type");
    } else if (name == "PowerUpActivatedEvent") {
        ASSERT_EQ(fields, (std::vector<std::string>{"PowerUpType", "WorldPos"}));
        type("PowerUpType");
        ExpectPoint(line["WorldPos"]);
    } else if (name == "SwipedEvent") {
        ASSERT_EQ(fields, (std::vector<std::string>{"From", "To"}));
        ExpectCellPos(line["From"]);
        ExpectCellPos(line["To"]);
    } else if (name == "TappedEvent") {
        ASSERT_EQ(fields, std::vector<std::string>{"Cell"});
        ExpectCellPos(line["Cell"]);
    } else if (name == "GameWonEvent" || name == "GameLostEvent" || name == "BoardReshuffledEvent") {
        // These three carry nothing but their name, so any added field fails.
        EXPECT_TRUE(fields.empty());
    } else {
        // A record without a branch above is a failure, so a new event must be given its format
        // here before a replay that prints it can pass.
        ADD_FAILURE() << "unknown record " << name;
    }
}

// Checks the closing line against the board size the caller expects: one text per row, and one
// known code per column.
void ExpectFinalLine(const Json& line, int width, int height) {
    SCOPED_TRACE(line.dump());
    ASSERT_EQ(Keys(line), std::vector<std::string>{"final"});
    const Json& final = line["final"];
    ASSERT_EQ(Keys(final), (std::vector<std::string>{"grid", "MovesRemaining", "Remaining", "won", "lost"}));
    ASSERT_EQ(final["grid"].size(), static_cast<std::size_t>(height));
    for (const auto& row : final["grid"]) {
        const std::string text = row;
        // Has to be checked on the raw text, because the stream extraction below skips any run of
        // blanks and would count "r  g" as two codes just like "r g".
        EXPECT_EQ(text.find("  "), std::string::npos) << "single blanks between codes";
        std::istringstream codes(text);
        int count = 0;
        // The count goes up once for each code read, known or not, so an unknown code and a wrong
        // row width are reported separately.
        for (std::string code; codes >> code; ++count) EXPECT_TRUE(GridCodes.contains(code)) << code;
        EXPECT_EQ(count, width);
    }
    EXPECT_TRUE(final["MovesRemaining"].is_number_integer());
    ExpectGoals(final["Remaining"]);
    EXPECT_TRUE(final["won"].is_boolean());
    EXPECT_TRUE(final["lost"].is_boolean());
}

// A bot game on a packaged level, from simulate --trace: the seed and the moves to replay.
struct TracedGame {
    // Kept as text so that it goes back on the command line exactly as it was printed.
    std::string seed;
    std::string moves;
    bool won = false;
};

// Runs a single simulated game and reads its trace from the error stream. The seed returned is the
// one the trace prints, not the argument, since the printed one is what belongs to the printed
// moves. If no trace is found the failure is recorded and an empty game returned.
TracedGame TraceOneGame(int level, int seed) {
    const auto run = RunMendrelTool(
        {"simulate", "--level", std::to_string(level), "--runs", "1", "--seed", std::to_string(seed), "--trace"});
    EXPECT_EQ(run.code, 0) << run.err;
    std::smatch match;
    // The groups are the outcome, the seed and the moves. The raw string needs its own delimiter
    // because the pattern contains a parenthesis followed by a quote, which would end a plain one.
    const std::regex trace(R"re(run 0 (won|lost): --seed (\d+) --moves "([^"]*)")re");
    EXPECT_TRUE(std::regex_search(run.err, match, trace)) << run.err;
    if (match.empty()) return {};
    // The order follows the fields of TracedGame, not the groups. The matches point into run.err,
    // so they are copied to strings here while run is still alive.
    return {match[2], match[3], match[1] == "won"};
}

// GoogleTest builds a new fixture for each test, so each has its own TempDir member and the name
// "fixed.json" can be used by several of them.
class ReplayTest : public ::testing::Test {
protected:
    Testing::TempDir dir;

    // Writes the text as it is, valid JSON or not, and returns the path to pass to --level. The
    // stream is a temporary that closes at the end of its statement, so the file is complete
    // before the tool opens it. A second call with the same name overwrites the first file.
    std::string WriteLevel(const std::string& name, const std::string& text) {
        const auto path = dir / name;
        std::ofstream(path) << text;
        return path.string();
    }
};

// Replays a game the bot has played and checks every printed line, then the opening lines, the
// number of inputs and the outcome against the bot's own game.
TEST_F(ReplayTest, PrintsEveryEventInItsFormatThenTheFinalBoard) {
    const TracedGame game = TraceOneGame(3, 21);
    ASSERT_FALSE(game.moves.empty());
    const auto run = RunMendrelTool({"replay", "--level", "3", "--seed", game.seed, "--moves", game.moves});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto lines = run.Json();
    // Four opening events and the final line are the least a run can print; the indexes used below
    // rely on it.
    ASSERT_GE(lines.size(), 5u);

    // The last line is the board and not an event. Writing the bound as i + 1 < size also avoids
    // the wrap of size() - 1 when there are no lines.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) ExpectEventLine(lines[i]);
    ExpectFinalLine(lines.back(), 9, 10);

    // The level's first announcements, in the order they were published.
    EXPECT_EQ(lines[0]["event"], "GoalCountsEvent");
    EXPECT_EQ(lines[0]["Counts"], Json::parse(R"({"Box":6,"Vase1":4})"));
    EXPECT_EQ(lines[1]["event"], "GoalUpdatedEvent");
    EXPECT_EQ(lines[2]["event"], "LevelReadyEvent");
    EXPECT_EQ(lines[2]["Data"]["move_count"], 45);
    EXPECT_EQ(lines[3]["event"], "MovesChangedEvent");
    EXPECT_EQ(lines[3]["Remaining"], 45);

    // One input record per move, each before what it caused; the replay ends as the bot's game did.
    std::size_t swipes = 0;
    // The contains test must come first, because the final line has no "event" key. Each line adds
    // 0 or 1 to the sum.
    for (const auto& line : lines) swipes += line.contains("event") && (line["event"] == "SwipedEvent" || line["event"] == "TappedEvent");
    // The moves are joined by semicolons, so their number is one more than the separators: two
    // semicolons mean three moves.
    EXPECT_EQ(swipes, static_cast<std::size_t>(std::count(game.moves.begin(), game.moves.end(), ';') + 1));
    EXPECT_EQ(lines.back()["final"]["won"], game.won);
    // A traced game is either won or lost, so the replay must report exactly one of the two.
    EXPECT_EQ(lines.back()["final"]["lost"], !game.won);
}

TEST_F(ReplayTest, TheSameSeedAndMovesPrintTheSameLines) {
    const TracedGame game = TraceOneGame(2, 5);
    const std::vector<std::string> args = {"replay", "--level", "2", "--seed", game.seed, "--moves", game.moves};
    const auto first = RunMendrelTool(args);
    const auto second = RunMendrelTool(args);
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    // With no moves the tool still prints the opening events and the board, so these two runs
    // differ through their seeds alone.
    const auto other = RunMendrelTool({"replay", "--level", "2", "--seed", "12345", "--moves", ""});
    EXPECT_NE(other.out, RunMendrelTool({"replay", "--level", "2", "--seed", "54321", "--moves", ""}).out)
        << "the seed picks the random cubes";
}

// Each case expects the position of the bad move, counted from 1, and its text. Empty entries are
// not counted, which is why "tap 1,1;; tap 9,0" names move 2. On the 9 wide board x runs from 0 to
// 8, so 9,0 lies just outside.
TEST_F(ReplayTest, AMalformedMoveIsNamedAndNothingIsPlayed) {
    const struct {
        const char* moves;
        const char* named;
    } cases[] = {
        {"swap 1,0 2,0; jump 1,1", "move 2 (jump 1,1)"},
        {"swap 1,0", "move 1 (swap 1,0)"},
        {"swap 1,0 2,0 3,0", "move 1 (swap 1,0 2,0 3,0)"},
        {"tap 2,x", "move 1 (tap 2,x)"},
        {"tap 3", "move 1 (tap 3)"},
        {"tap 1,1; swap 0,0 2,0", "move 2 (swap 0,0 2,0)"},  // not neighbours
        {"tap 1,1;; tap 9,0", "move 2 (tap 9,0)"},           // off the 9 x 10 board
        {"swap 0,-1 0,0", "move 1 (swap 0,-1 0,0)"},
        {"place Box 1,1", "move 1 (place Box 1,1)"},                // not a booster
        {"place TNT", "move 1 (place TNT)"},
        {"continue 0", "move 1 (continue 0)"},
        {"@x swap 1,0 2,0", "move 1 (@x swap 1,0 2,0)"},
        {"@9 tap 1,1; @3 tap 1,1", "move 2 (@3 tap 1,1)"},          // frames never go back
        {"tap 1,1; place orb 9,1", "move 2 (place orb 9,1)"},     // off the board
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moves);
        const auto run = RunMendrelTool({"replay", "--level", "3", "--seed", "1", "--moves", c.moves});
        EXPECT_EQ(run.code, ExitBadInput);
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        // Holds even where the first move is good, as in "swap 1,0 2,0; jump 1,1": the list is
        // checked to its end before any event is printed.
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

// Covers an absent or unknown command, required options left out, values out of range or not
// numbers, an unknown option and an option without its value, for simulate as well as replay.
TEST_F(ReplayTest, BadArgumentsGiveAMessageAndExitCodeTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"rewind"},
        {"replay", "--level", "3", "--moves", ""},
        {"replay", "--seed", "1", "--moves", ""},
        {"replay", "--level", "3", "--seed", "1"},
        {"replay", "--level", "0", "--seed", "1", "--moves", ""},
        {"replay", "--level", "3", "--seed", "-4", "--moves", ""},
        {"replay", "--level", "3", "--seed", "1", "--moves", "", "--streak", "many"},
        {"replay", "--level", "3", "--seed", "1", "--moves", "", "--fast"},
        {"replay", "--level", "3", "--seed"},
        {"replay", "--level", "99", "--seed", "1", "--moves", ""},
        {"simulate", "--runs", "3"},
        {"simulate", "--level", "all", "--runs", "0"},
    };
    for (const auto& args : cases) {
        // Joined only to name the failing case in the trace; the tool gets the separate arguments,
        // so an empty --moves value is still passed as one.
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        SCOPED_TRACE(joined);
        const auto run = RunMendrelTool(args);
        EXPECT_EQ(run.code, ExitBadInput);
        // The prefix shows that the tool itself reported the problem; the wording after it is left
        // open.
        EXPECT_NE(run.err.find("mendrel-tool: "), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

TEST_F(ReplayTest, ALevelFileIsCheckedThroughTheLevelLoader) {
    // This path is never written, so the first case meets a file that does not exist.
    const std::string missing = (dir / "missing.json").string();
    const struct {
        std::string file;
        std::string message;
    } cases[] = {
        {missing, "Level file not found at " + missing},
        {WriteLevel("short.json", R"({"level_number":5,"grid_width":2,"grid_height":2,"move_count":9,"grid":["r","g","b"]})"),
         "Level 5: grid array has 3 cells, expected 4"},
        {WriteLevel("code.json", R"({"level_number":5,"grid_width":2,"grid_height":1,"move_count":9,"grid":["r","R"]})"),
         "Unknown cell code: 'R'"},
        {WriteLevel("broken.json", "{\"level_number\": 5,"),
         "Failed to parse level JSON at " + (dir / "broken.json").string() + ": text is not valid JSON"},
        // Each message says what is wrong, and quotes no more than a few dozen bytes of the file.
        {WriteLevel("type.json", R"({"level_number":5,"grid_width":"2","grid_height":1,"grid":["r","g"]})"),
         "Failed to parse level JSON at " + (dir / "type.json").string() +
             ": member 'grid_width' should be an integer, found string"},
        {WriteLevel("nogrid.json", R"({"level_number":5,"grid_width":2,"grid_height":2,"move_count":9})"),
         "Level 5: grid array is missing, expected 4 cells"},
        {WriteLevel("hugecode.json", R"({"level_number":5,"grid_width":2,"grid_height":1,"grid":["r",")" +
                                         std::string(1 << 20, 'x') + "\"]}"),
         "Unknown cell code: '" + std::string(32, 'x') + "…' (1048576 bytes)\n"},
        // Only a regular file of a sensible size is read at all.
        {dir.Path().string(), "Level file could not be read at " + dir.Path().string() + ": it is not a regular file"},
        {"/dev/zero", "Level file could not be read at /dev/zero: it is not a regular file"},
        {WriteLevel("big.json", std::string(5 << 20, ' ')),
         "Level file could not be read at " + (dir / "big.json").string() + ": it is larger than 4194304 bytes"},
        {WriteLevel("hugetext.json", "{\"level_number\": 5, \"grid\": [\"" + std::string(1 << 20, 'x')),
         "Failed to parse level JSON at " + (dir / "hugetext.json").string() + ": text is not valid JSON"},
    };
    // The sizes pick the stage that refuses a file. big.json has 5 << 20 = 5242880 bytes, over the
    // limit of 4194304, and is turned down for its size. hugetext.json has a little over 1 << 20 =
    // 1048576 bytes, passes that limit and fails in the parser.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto run = RunMendrelTool({"replay", "--level", c.file, "--seed", "1", "--moves", ""});
        EXPECT_EQ(run.code, ExitBadInput);
        // The failure text is cut to 2000 characters, so a message that did quote a whole file
        // would not flood the test log.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err.substr(0, 2000);
        // Bounds the whole error output: the file with a cell code of 1048576 bytes must be
        // reported in under 1000, with 32 of those bytes quoted.
        EXPECT_LT(run.err.size(), 1000u) << run.err.substr(0, 2000);
    }
}

// A fixed board from a file: the swap of (2,1) and (2,2) lines up three reds in row 1, beside a box,
// a vase and ice in row 0; the stone is out of reach. Rows are written bottom row first.
constexpr const char* FixedLevel = R"({"level_number": 7, "grid_width": 5, "grid_height": 7, "move_count": 20, "grid": [
    "bo", "v", "ice", "bo", "s",
    "r", "r", "b", "y", "g",
    "y", "g", "r", "y", "g",
    "b", "y", "g", "b", "y",
    "g", "b", "y", "g", "b",
    "y", "g", "b", "y", "g",
    "b", "y", "g", "b", "y"]})";

// A file is accepted when its cells could come to hold a match, even if none is in reach now:
// "row" passes with r, g and b, although no swap lines up three equal cubes. It is refused when
// neither a match nor a power-up could ever start anything.
TEST_F(ReplayTest, ALevelThatCanNeverMatchIsRefusedAndAStuckGameIsNamed) {
    const auto level = [&](const std::string& name, int width, int height, const std::string& codes) {
        // The codes go into the array as given, so the caller writes the quotes and commas. They
        // must number width times height, or the file would be refused for its cell count instead.
        return WriteLevel(name + ".json", "{\"level_number\":5,\"grid_width\":" + std::to_string(width) +
                                              ",\"grid_height\":" + std::to_string(height) +
                                              ",\"move_count\":9,\"grid\":[" + codes + "]}");
    };
    const struct {
        std::string file;
        bool playable;
    } cases[] = {
        {level("obstacles", 3, 2, R"("s","bo","ice","s","v","bo")"), false},
        {level("isolated", 3, 3, R"("r","s","g","s","rand","s","b","s","y")"), false},
        {level("boxed", 2, 2, R"("r","g","bo","b")"), false},
        {level("vaseonly", 3, 1, R"("r","g","v")"), false},  // no cube can reach the vase from outside
        {level("row", 3, 1, R"("r","g","b")"), true},
        {level("square", 2, 2, R"("rand","rand","rand","rand")"), true},
        {level("vase", 4, 1, R"("r","g","v","b")"), true},   // b moves into the vase's cell
        {level("powerup", 2, 1, R"("s","tnt")"), true},      // a tap sets it off
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto run = RunMendrelTool({"replay", "--level", c.file, "--seed", "1", "--moves", ""});
        if (c.playable) {
            EXPECT_EQ(run.code, 0) << run.err;
        } else {
            EXPECT_EQ(run.code, ExitBadInput);
            // The message repeats the path as it was given, which ties the refusal to this file;
            // only its beginning is pinned.
            EXPECT_NE(run.err.find("Level file " + c.file + " cannot be played: no power-up"), std::string::npos)
                << run.err;
        }
    }
    // Playable at the start, it can run out of matches: two blue cubes boxed in, once the red row is gone.
    const auto stuck = RunMendrelTool({"replay", "--level", level("spent", 3, 2, R"("r","r","b","b","s","r")"),
                                       "--seed", "1", "--moves", "swap 2,0 2,1"});
    // The bottom row is r r b with a red above the b, so the swap makes r r r and clears it.
    // Getting stuck afterwards is an outcome of play, not bad input: the exit code stays 0 and the
    // notice goes to the error stream.
    EXPECT_EQ(stuck.code, 0) << stuck.err;
    EXPECT_NE(stuck.err.find("the game is stuck"), std::string::npos) << stuck.err << stuck.out;
}

// Follows one swap on the fixed board through its events: input, move count, three pops, the box
// beside them, and then the board and goals that are left.
TEST_F(ReplayTest, ALevelFilePlaysAndTheFinalGridUsesTheCellCodes) {
    const auto file = WriteLevel("fixed.json", FixedLevel);
    const auto run = RunMendrelTool({"replay", "--level", file, "--seed", "3", "--moves", "swap 2,1 2,2"});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto lines = run.Json();
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) ExpectEventLine(lines[i]);
    ExpectFinalLine(lines.back(), 5, 7);

    // Index of the first event with this name, or lines.size() if there is none, which then fails
    // the range check below.
    auto at = [&](const std::string& name) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].contains("event") && lines[i]["event"] == name) return i;
        }
        return lines.size();
    };
    const std::size_t swipe = at("SwipedEvent");
    // Covers both a swipe that was not found and a run too short for the five records read after
    // it.
    ASSERT_LT(swipe + 5, lines.size());
    EXPECT_EQ(lines[swipe], Json::parse(R"({"event":"SwipedEvent","From":{"x":2,"y":1},"To":{"x":2,"y":2}})"));
    // The move is paid for before anything pops: 20 becomes 19 directly after the swipe.
    EXPECT_EQ(lines[swipe + 1], Json::parse(R"({"event":"MovesChangedEvent","Remaining":19})"));
    // Collected in a set because the order in which the three reds pop is not part of the format;
    // their cells are. The swap brought the red of (2,2) down to (2,1), next to those at (0,1) and
    // (1,1).
    std::set<std::pair<int, int>> popped;
    for (std::size_t i = swipe + 2; i < swipe + 5; ++i) {
        EXPECT_EQ(lines[i]["event"], "TilePoppedEvent");
        EXPECT_EQ(lines[i]["Type"], "Red");
        popped.insert({lines[i]["GridPos"]["x"].get<int>(), lines[i]["GridPos"]["y"].get<int>()});
    }
    EXPECT_EQ(popped, (std::set<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 1}}));
    EXPECT_EQ(lines[swipe + 5], Json::parse(R"({"event":"TileClearedEvent","ObstacleType":"Box","GridPos":{"x":0,"y":0}})"));

    // Bottom row: a cube fell into the box's cell; the vase is cracked, the ice has one layer left.
    const std::string bottom = lines.back()["final"]["grid"].back();
    EXPECT_TRUE(std::regex_match(bottom, std::regex("[rgby] v2 ice1 bo s"))) << bottom;
    EXPECT_EQ(lines.back()["final"]["MovesRemaining"], 19);
    // Goals count whole obstacles and not layers. The vase and the ice were each hit once and
    // still count 1, under Vase1 and Ice1, while the boxes went from 2 to 1.
    EXPECT_EQ(lines.back()["final"]["Remaining"], Json::parse(R"({"Box":1,"Vase1":1,"Ice1":1,"Stone":1})"));
}

// The order of what a run prints: the input records and the events of the turns they set off.
std::vector<std::string> Order(const std::vector<Json>& lines) {
    // Turns the lines into short words such as "swipe 2,1" or "moves 19", so that a test can
    // compare a sequence without the pops and goal updates between them. Activations become a bare
    // "fired", without their position.
    std::vector<std::string> order;
    for (const auto& line : lines) {
        // Skips the final line, which has no event name to read.
        if (!line.contains("event")) continue;
        const std::string name = line["event"];
        const auto at = [&](const char* field) {
            return std::to_string(line[field]["x"].get<int>()) + "," + std::to_string(line[field]["y"].get<int>());
        };
        if (name == "PowerUpCreatedEvent") order.push_back("created " + line["Type"].get<std::string>());
        if (name == "SwipedEvent") order.push_back("swipe " + at("From"));
        if (name == "TappedEvent") order.push_back("tap " + at("Cell"));
        if (name == "MovesChangedEvent") order.push_back("moves " + std::to_string(line["Remaining"].get<int>()));
        if (name == "PowerUpActivatedEvent") order.push_back("fired");
    }
    return order;
}

// Boosters go on cubes only; timed input comes during the turn before it, as a player gives it: a
// swipe waits in the one-slot queue and is played after that turn, a tap is dropped (the bought TNT
// it aims at stays on the board).
TEST_F(ReplayTest, BoostersContinuesAndTimedMovesReachTheTurnEngine) {
    const auto file = WriteLevel("fixed.json", FixedLevel);
    const auto run = RunMendrelTool({"replay", "--level", file, "--seed", "3", "--moves",
                                     "place TNT 4,6; place TNT 0,0; @0 swap 2,1 2,2; @3 tap 4,6; @5 swap 3,3 4,3"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("move 2 (place TNT 0,0) was not placed: only a cube takes a booster"), std::string::npos)
        << run.err << " (a box is no cube)";
    const auto lines = run.Json();
    const auto order = Order(lines);
    // The comparison below takes the first nine entries, and begin() + 9 must not pass the end.
    ASSERT_GE(order.size(), 9u);
    // Placing shows up as a tap, followed by "created TNT" if it succeeds: the tap on 0,0 has
    // none, as a box is there. The tap at frame 3 is recorded although it does nothing, and the
    // swap of frame 5 follows it and takes the count from 19 to 18.
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 9),
              (std::vector<std::string>{"moves 20", "tap 4,6", "created TNT", "tap 0,0", "swipe 2,1", "moves 19",
                                        "tap 4,6", "swipe 3,3", "moves 18"}));
    EXPECT_EQ(std::count(order.begin(), order.end(), "fired"), 0) << "the tap on the TNT during the turn was dropped";
    // Two swaps were paid for out of 20; the placed booster and the dropped tap cost nothing.
    EXPECT_EQ(lines.back()["final"]["MovesRemaining"], 18);
}

// How a timed move is read without frames: during the turn of the move before it, however far apart
// the frames are. The queue holds one swipe (the newest); an untimed move or the end of the list
// plays it first; a move right after the initial settle or after an untimed one that began no turn
// meets an idle board.
TEST_F(ReplayTest, TimedMovesComeDuringTheTurnBeforeThem) {
    const auto file = WriteLevel("fixed.json", FixedLevel);
    const struct {
        const char* moves;
        int movesLeft;
        const char* why;
    } cases[] = {
        {"@0 swap 2,1 2,2", 19, "the first move meets the idle board"},
        // Each of the two later swaps matches when played after the first.
        {"@0 swap 2,1 2,2; @900 swap 2,6 3,6; @901 swap 3,3 4,3", 18, "the newest swipe replaces the waiting one"},
        {"swap 2,1 2,2; @1 swap 2,6 3,6; swap 3,3 4,3", 17, "an untimed move plays the waiting swipe first"},
        {"swap 2,1 2,2; @1 place TNT 4,6; tap 4,6", 19, "no booster during a turn: the tap finds a cube"},
        {"place TNT 4,6; swap 2,1 2,2; @1 tap 4,6", 19, "a tap during a turn is dropped"},
        {"place TNT 4,6; tap 2,2; @1 tap 4,6", 19, "a tap on a cube begins no turn: the next tap is played"},
    };
    // The moves left show how many turns were played, as each takes one from 20. Three swaps end
    // at 17 when all are played, but at 18 when the swap of frame 901 replaces the one of frame
    // 900 in the queue.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moves);
        const auto run = RunMendrelTool({"replay", "--level", file, "--seed", "3", "--moves", c.moves});
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.Json().back()["final"]["MovesRemaining"], c.movesLeft) << c.why;
    }
    // In the table a refused booster shows only through the tap after it; here the reason itself
    // is checked. The message quotes the move with its frame mark.
    const auto refused =
        RunMendrelTool({"replay", "--level", file, "--seed", "3", "--moves", "swap 2,1 2,2; @1 place TNT 4,6"});
    EXPECT_NE(refused.err.find("move 2 (@1 place TNT 4,6) was not placed: a turn is running"), std::string::npos)
        << refused.err;
}

TEST_F(ReplayTest, AContinueResumesALostLevel) {
    std::string oneMove = FixedLevel;
    // The 16 is the length of "move_count": 20 with its quotes. The spelling in FixedLevel must
    // stay as it is: if the text is not found, replace throws out_of_range.
    oneMove.replace(oneMove.find("\"move_count\": 20"), 16, "\"move_count\": 1");
    const auto file = WriteLevel("one.json", oneMove);
    const auto run = RunMendrelTool(
        {"replay", "--level", file, "--seed", "3", "--moves", "swap 2,1 2,2; swap 3,3 4,3; continue 5; swap 3,3 4,3"});
    ASSERT_EQ(run.code, 0) << run.err;
    // A swap after the loss is reported and skipped, and the run goes on, so the continue that
    // follows can still take effect.
    EXPECT_NE(run.err.find("move 2 (swap 3,3 4,3) comes after the level was lost"), std::string::npos) << run.err;
    std::vector<int> moves;
    bool lost = false;
    for (const auto& line : run.Json()) {
        if (line.contains("event") && line["event"] == "MovesChangedEvent") moves.push_back(line["Remaining"]);
        if (line.contains("event") && line["event"] == "GameLostEvent") lost = true;
    }
    EXPECT_TRUE(lost);
    // The level opens with 1 move and the first swap uses it up. The second swap adds no entry
    // because it is not played, the continue sets 5, and the last swap leaves 4.
    EXPECT_EQ(moves, (std::vector<int>{1, 0, 5, 4}));
    // The final line gives the state at the end: the loss was published during the run, but the
    // continue has lifted it.
    EXPECT_EQ(run.Json().back()["final"]["lost"], false);
}

TEST_F(ReplayTest, TheStreakGivesStarterPowerUpsOnATemporaryStoreOnly) {
    // The player's own store, which a replay must neither read nor change.
    const auto prefsFile = dir / "prefs.json";
    // Holds a streak of 7, different from each streak passed below, so a replay that read this
    // store would show the wrong gifts.
    auto playerStore = std::make_shared<Platform::PreferenceStore>(prefsFile);
    playerStore->SetInt(Data::MendrelRewards::StreakKey, 7);
    // Puts the value on disk before the file is read for comparison. It comes before SetCurrent,
    // so stopping here leaves no store installed.
    ASSERT_TRUE(playerStore->Flush());
    Platform::PreferenceStore::SetCurrent(playerStore);
    std::ifstream before(prefsFile);
    const std::string saved((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());

    const auto file = WriteLevel("fixed.json", FixedLevel);
    // Runs with no moves, so the row shows the board as the gifts left it, before any play.
    auto bottomRow = [&](const char* streak) {
        const auto run = RunMendrelTool({"replay", "--level", file, "--seed", "3", "--streak", streak, "--moves", ""});
        EXPECT_EQ(run.code, 0) << run.err;
        // Rows print from the top, so with 7 rows index 6 is row 0 and index 5 is row 1. Row 0 of
        // the fixed board holds only obstacles, which is why the first cubes are found in row 1.
        return run.Json().back()["final"]["grid"][5].get<std::string>();  // row 1
    };
    // Row 1 reads r r b y g: the gifts take the first cubes from the bottom-left, in gift order.
    EXPECT_EQ(bottomRow("0"), "r r b y g");
    // A streak of 2 gives three gifts, which replace r, r and b; a streak of 3 adds a fourth on
    // the y.
    EXPECT_EQ(bottomRow("2"), "hro zap tnt y g");
    EXPECT_EQ(bottomRow("3"), "hro zap tnt lb g");

    std::ifstream after(prefsFile);
    // Compares the file byte for byte, while the next check covers the value held in memory, which
    // could change without being flushed.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), saved);
    EXPECT_EQ(playerStore->GetInt(Data::MendrelRewards::StreakKey), 7);
    // The current store is shared beyond this test, so it is cleared here; otherwise later tests
    // would start with this one and its streak of 7.
    Platform::PreferenceStore::SetCurrent(nullptr);
}

}  // namespace
}  // namespace Match3::Tools
