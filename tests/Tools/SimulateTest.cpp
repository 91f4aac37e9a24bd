// simulate: whole bot games on a small level file, repeatable for a seed, with the documented table.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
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
    ASSERT_TRUE(std::regex_match(rows[1], cells, std::regex(R"(\| .+ \| 12 \| (\d+\.\d)% \| ([\d.]+|-) \| ([\d.]+|-) \|)")))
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
