// Level cell codes: the exact table, unknown codes, and the shared random cube stream.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Grid/CellTypeParser.h"

namespace Match3::Grid {
namespace {

TEST(CellTypeParserTest, EveryCodeMakesItsCell) {
    struct Code {
        const char* code;
        CellType type;
        int colorIndex;
    };
    const std::vector<Code> table = {
        {"r", CellType::Red, 0},           {"g", CellType::Green, 1},
        {"b", CellType::Blue, 2},          {"y", CellType::Yellow, 3},
        {"bo", CellType::Box, -1},         {"s", CellType::Stone, -1},
        {"v", CellType::Vase1, -1},        {"ice", CellType::Ice2, -1},
        {"hro", CellType::HorizontalRocket, -1}, {"vro", CellType::VerticalRocket, -1},
        {"tnt", CellType::TNT, -1},        {"lb", CellType::LightBall, -1},
        {"zap", CellType::Lightning, -1},
    };
    for (const auto& entry : table) {
        SCOPED_TRACE(entry.code);
        const Cell cell = CellTypeParser::ParseFixed(entry.code);
        EXPECT_EQ(cell.Type, entry.type);
        EXPECT_EQ(cell.ColorIndex, entry.colorIndex);
    }
}

TEST(CellTypeParserTest, CodesAreExact) {
    const std::vector<std::string> codes = {"R", " r", "r ", "Bo", "", "rand ", "v2", "ice1", "empty",
                                            std::string("r\0", 2)};
    for (const std::string& code : codes) {
        try {
            CellTypeParser::ParseFixed(code);
            ADD_FAILURE() << "'" << code << "' was accepted";
        } catch (const std::invalid_argument& e) {
            // c_str comparison: what() ends at the embedded NUL of the last code.
            EXPECT_STREQ(e.what(), ("Unknown cell code: '" + code + "'").c_str());
        }
    }
}

TEST(CellTypeParserTest, RandIsAUniformCubeFromTheAttemptsStream) {
    LevelStream stream(99);
    std::vector<CellType> first;
    int counts[4] = {0, 0, 0, 0};
    constexpr int draws = 4000;
    for (int i = 0; i < draws; ++i) {
        const Cell cell = CellTypeParser::Parse("rand", stream);
        ASSERT_TRUE(cell.IsCube());
        ASSERT_EQ(cell.ColorIndex, static_cast<int>(cell.Type) - 1);
        ++counts[cell.ColorIndex];
        if (i < 50) first.push_back(cell.Type);
    }
    for (int count : counts) {
        EXPECT_GT(count, draws / 4 - 200);
        EXPECT_LT(count, draws / 4 + 200);
    }
    // Parse("rand") and the refill's cubes draw from the same lane of the same seed.
    LevelStream again(99);
    for (std::size_t i = 0; i < first.size(); ++i) {
        const Cell cell = i % 2 == 0 ? CellTypeParser::Parse("rand", again) : again.DrawCube();
        EXPECT_EQ(cell.Type, first[i]) << i;
    }
    // A code that may draw nothing refuses "rand".
    EXPECT_THROW(CellTypeParser::ParseFixed("rand"), std::invalid_argument);
}

}  // namespace
}  // namespace Match3::Grid
