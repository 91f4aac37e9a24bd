// Recorded tool runs: every file in tests/Tools/Golden holds a command line and the exact output the
// tool printed for it (events, final board, info log, bot tables and traces); a rerun must print the
// same bytes. The timing columns of the simulate tables are masked, as they differ on every run.
//
// ctest runs every fourth file; MENDREL_GOLDEN=all runs them all (scripts/golden-runs.sh does that on
// a Release build). MENDREL_GOLDEN_RECORD=CASES writes the files afresh from a cases list, one run a
// line: a file name, then the arguments, all separated by tabs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ToolRun.h"

namespace Match3::Tools {
namespace {

namespace fs = std::filesystem;

const fs::path GoldenDir = fs::path(MENDREL_SOURCE_DIR) / "tests" / "Tools" / "Golden";
constexpr const char* ArgsPrefix = "args:";
constexpr const char* ErrMarker = "--- stderr ---";

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
    return fields;
}

// The engine-turns/s and bot-ms/turn columns of each row of a simulate table, and the speed sentence of the
// markdown form.
std::string MaskTimings(const std::string& text) {
    constexpr std::size_t TimingStart = 78;
    constexpr std::size_t TimingWidth = 29;
    std::istringstream in(text);
    std::string masked;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Engine speed of this run:", 0) == 0) {
            line = "Engine speed of this run: (masked)";
        } else if (line.size() >= TimingStart + TimingWidth && line.rfind("level ", 0) != 0 && line[0] != '|') {
            line.replace(TimingStart, TimingWidth, TimingWidth, '~');
        }
        masked += line + '\n';
    }
    return masked;
}

std::string Render(const std::vector<std::string>& args) {
    const auto run = Testing::RunMendrelTool(args);
    std::string argsLine = ArgsPrefix;
    for (const auto& arg : args) argsLine += "\t" + arg;
    const bool table = !args.empty() && args.front() == "simulate";
    return argsLine + "\ncode: " + std::to_string(run.code) + "\n" + (table ? MaskTimings(run.out) : run.out) +
           ErrMarker + "\n" + run.err;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fs::path> GoldenFiles() {
    std::vector<fs::path> files;
    if (!fs::is_directory(GoldenDir)) return files;
    for (const auto& entry : fs::directory_iterator(GoldenDir)) {
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The first line where two outputs part, for a readable failure.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream a(expected);
    std::istringstream b(actual);
    std::string la;
    std::string lb;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, la));
        const bool moreB = static_cast<bool>(std::getline(b, lb));
        if (!moreA && !moreB) return "no line differs (line endings?)";
        if (!moreA || !moreB || la != lb) {
            return "line " + std::to_string(line) + "\n  recorded: " + (moreA ? la : "<end>") +
                   "\n  now:      " + (moreB ? lb : "<end>");
        }
    }
}

// The files to compare: all with MENDREL_GOLDEN=all, else every fourth.
std::vector<fs::path> ChosenFiles() {
    const char* which = std::getenv("MENDREL_GOLDEN");
    const bool all = which != nullptr && std::string(which) == "all";
    std::vector<fs::path> chosen;
    const auto files = GoldenFiles();
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (all || i % 4 == 0) chosen.push_back(files[i]);
    }
    return chosen;
}

TEST(GoldenRunTest, TheRecordedRunsArePresent) { EXPECT_GE(GoldenFiles().size(), 100u) << GoldenDir; }

// Not a check: writes the files when asked to.
TEST(GoldenRunTest, RecordWhenAsked) {
    const char* cases = std::getenv("MENDREL_GOLDEN_RECORD");
    if (cases == nullptr) GTEST_SKIP() << "MENDREL_GOLDEN_RECORD not set";
    std::ifstream in(cases);
    ASSERT_TRUE(in) << cases;
    fs::create_directories(GoldenDir);
    for (std::string line; std::getline(in, line);) {
        auto fields = SplitTabs(line);
        if (fields.size() < 2) continue;
        const std::string name = fields.front();
        fields.erase(fields.begin());
        std::ofstream(GoldenDir / (name + ".txt"), std::ios::binary) << Render(fields);
    }
}

class GoldenRun : public testing::TestWithParam<fs::path> {};

TEST_P(GoldenRun, PrintsTheRecordedBytes) {
    if (std::getenv("MENDREL_GOLDEN_RECORD") != nullptr) GTEST_SKIP() << "recording";
    const std::string recorded = ReadAll(GetParam());
    const std::string firstLine = recorded.substr(0, recorded.find('\n'));
    ASSERT_EQ(firstLine.rfind(ArgsPrefix, 0), 0u) << GetParam();
    auto args = SplitTabs(firstLine);
    args.erase(args.begin());
    const std::string now = Render(args);
    EXPECT_TRUE(now == recorded) << GetParam().filename() << ": " << FirstDifference(recorded, now);
}

INSTANTIATE_TEST_SUITE_P(Recorded, GoldenRun, testing::ValuesIn(ChosenFiles()),
                         [](const testing::TestParamInfo<fs::path>& param) {
                             std::string name = param.param.stem().string();
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace Match3::Tools
