// simulate: whole bot games on a small level file, repeatable for a seed, with the documented table.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Support/TestSupport.h"
#include "ToolRun.h"

namespace Match3::Tools {
namespace {

using Testing::RunMendrelTool;

// Six boxes under a random board: small enough for many games in a test.
constexpr const char* TinyLevel = R"({"level_number": 1, "grid_width": 6, "grid_height": 6, "move_count": 12, "grid": [
    "bo", "rand", "bo", "rand", "bo", "rand",
    "rand", "bo", "rand", "bo", "rand", "bo",
    "rand", "rand", "rand", "rand", "rand", "rand",
    "rand", "rand", "rand", "rand", "rand", "rand",
    "rand", "rand", "rand", "rand", "rand", "rand",
    "rand", "rand", "rand", "rand", "rand", "rand"]})";

// The markdown table rows: everything but the speed, which is the one part a rerun may change.
std::vector<std::string> TableRows(const std::string& out) {
    std::vector<std::string> rows;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("| ", 0) == 0) rows.push_back(line);
    }
    return rows;
}

TEST(SimulateTest, IsRepeatableForASeedAndReportsEachLevel) {
    Testing::TempDir dir;
    const auto file = (dir / "tiny.json").string();
    std::ofstream(file) << TinyLevel;

    const std::vector<std::string> args = {"simulate", "--level", file, "--runs", "6", "--seed", "4", "--markdown", "--trace"};
    const auto first = RunMendrelTool(args);
    const auto second = RunMendrelTool(args);
    ASSERT_EQ(first.code, 0) << first.err;
    const auto rows = TableRows(first.out);
    ASSERT_EQ(rows.size(), 2u) << first.out;  // the header, then one level
    EXPECT_EQ(rows, TableRows(second.out));
    EXPECT_EQ(first.err, second.err) << "the same games, move for move";

    std::smatch cells;
    ASSERT_TRUE(std::regex_match(
        rows[1], cells,
        std::regex(R"(\| .+ \| 12 \| (\d+\.\d)% \| (\d+)–(\d+)% \| ([\d.]+|-) \| ([\d.]+|-) \| ([\d.]+%|-) \|)")))
        << rows[1];
    EXPECT_NE(first.out.find("turns per second"), std::string::npos);
    EXPECT_NE(first.out.find("mendrel-tool simulate --level all --runs 6 --seed 4 --markdown > docs/balance.md"),
              std::string::npos);

    // Every game traced, and the traced outcomes add up to the win rate.
    const std::regex game(R"(run (\d+) (won|lost): --seed \d+ --moves ")");
    int games = 0;
    int won = 0;
    for (auto it = std::sregex_iterator(first.err.begin(), first.err.end(), game); it != std::sregex_iterator(); ++it) {
        ++games;
        won += (*it)[2] == "won";
    }
    EXPECT_EQ(games, 6);
    char rate[16];
    std::snprintf(rate, sizeof rate, "%.1f", 100.0 * won / games);
    EXPECT_EQ(cells[1].str(), rate);
}

// Each bot plays the same seeds in a table of its own: a run of both gives each bot's table as a run
// of that bot alone, the casual bot's traces are marked, and an unknown bot is refused.
TEST(SimulateTest, BothBotsPlayTheSameSeedsInTablesOfTheirOwn) {
    Testing::TempDir dir;
    const auto file = (dir / "tiny.json").string();
    std::ofstream(file) << TinyLevel;
    const auto run = [&](const std::string& bots) {
        return RunMendrelTool({"simulate", "--level", file, "--runs", "4", "--seed", "2", "--markdown", "--trace",
                               "--bot", bots, "--jobs", "2"});
    };
    const auto strong = run("strong");
    const auto casual = run("casual");
    const auto both = run("strong,casual");
    ASSERT_EQ(both.code, 0) << both.err;
    auto expected = TableRows(strong.out);
    const auto casualRows = TableRows(casual.out);
    expected.insert(expected.end(), casualRows.begin(), casualRows.end());
    EXPECT_EQ(TableRows(both.out), expected);
    const auto traces = [](const std::string& err) {
        std::vector<std::string> lines;
        std::istringstream in(err);
        for (std::string line; std::getline(in, line);) {
            if (line.find(" run ") != std::string::npos) lines.push_back(line);
        }
        return lines;
    };
    auto expectedTraces = traces(strong.err);
    const auto casualTraces = traces(casual.err);
    expectedTraces.insert(expectedTraces.end(), casualTraces.begin(), casualTraces.end());
    EXPECT_EQ(traces(both.err), expectedTraces);
    EXPECT_EQ(expectedTraces.size(), 8u);
    EXPECT_NE(both.out.find("## The casual bot"), std::string::npos);
    EXPECT_NE(both.out.find("--bot strong,casual --markdown > docs/balance.md"), std::string::npos);
    EXPECT_NE(casual.err.find(" casual run 0 "), std::string::npos) << casual.err;
    EXPECT_EQ(strong.err.find("casual"), std::string::npos);
    EXPECT_NE(casual.err, strong.err) << "the casual bot chooses otherwise";

    const auto bad = RunMendrelTool({"simulate", "--level", "1", "--bot", "clever"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("--bot clever: the bots are strong and casual"), std::string::npos) << bad.err;
}

TEST(SimulateTest, ADifferentSeedPlaysDifferentGames) {
    Testing::TempDir dir;
    const auto file = (dir / "tiny.json").string();
    std::ofstream(file) << TinyLevel;
    const auto a = RunMendrelTool({"simulate", "--level", file, "--runs", "2", "--seed", "1", "--trace"});
    const auto b = RunMendrelTool({"simulate", "--level", file, "--runs", "2", "--seed", "2", "--trace"});
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_NE(a.err, b.err);
}

// Worker processes play the very same games: table rows and traces match a single run for any count,
// including more workers than games.
TEST(SimulateTest, AnyNumberOfJobsPrintsTheSameTableAndTraces) {
    Testing::TempDir dir;
    const auto file = (dir / "tiny.json").string();
    std::ofstream(file) << TinyLevel;
    const auto run = [&](const std::string& jobs) {
        return RunMendrelTool({"simulate", "--level", file, "--runs", "5", "--seed", "3", "--markdown",
                               "--trace", "--jobs", jobs});
    };
    const auto single = run("1");
    ASSERT_EQ(single.code, 0) << single.err;
    ASSERT_FALSE(single.err.empty());
    for (const char* jobs : {"2", "7", "64"}) {
        SCOPED_TRACE(jobs);
        const auto parallel = run(jobs);
        ASSERT_EQ(parallel.code, 0) << parallel.err;
        EXPECT_EQ(TableRows(parallel.out), TableRows(single.out));
        EXPECT_EQ(parallel.err, single.err);
    }
    const auto bad = RunMendrelTool({"simulate", "--level", "1", "--jobs", "0"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("--jobs 0 is not a whole number in 1..1024"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace Match3::Tools
