// Level files read from a temporary resource folder: paths, the mapped record and every failure.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Data/LevelLoader.h"
#include "Platform/Storage/ResourceStore.h"
#include "Support/TestSupport.h"

namespace Match3::Data {
namespace {

// Runs the level loader against real files in a temporary folder. The fixture makes that folder
// the current resource store, a test writes JSON into its Levels subfolder, and Load turns a level
// number into a path, reads the file and returns the record or throws a std::runtime_error.
// FailureOf turns that exception into text so that whole messages can be compared. The current
// store is shared static state, so it is set before a test body runs and cleared after it.
class LevelLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.Path() / "Levels");
        Platform::ResourceStore::SetCurrent(std::make_shared<Platform::ResourceStore>(dir.Path()));
    }
    // GoogleTest calls this before it destroys the fixture, so the current store is cleared while
    // the folder behind it still exists.
    void TearDown() override { Platform::ResourceStore::SetCurrent(nullptr); }

    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a following Load. Opening truncates, so a second call with the same name replaces the
    // content, and an empty text leaves an empty file.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir.Path() / "Levels" / (name + ".json"), std::ios::binary) << text;
    }

    // The message of the std::runtime_error that Load(number) throws.
    static std::string FailureOf(int number) {
        // Only std::runtime_error is turned into text. Another exception type escapes to
        // GoogleTest and fails the test, which pins the type as well as the message.
        try {
            LevelLoader::Load(number);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "(no error)";
    }

    // Builds the inside of a JSON array without its brackets: Codes(3) gives "rand","rand","rand".
    // The comma goes before each element but the first, so none trails.
    static std::string Codes(int count, const std::string& code = "rand") {
        std::string text;
        for (int i = 0; i < count; ++i) text += (i ? ",\"" : "\"") + code + "\"";
        return text;
    }

    Testing::TempDir dir;
};

// The padding counts digits and not the sign, so -3 becomes -03. The last value is the smallest
// int, written as a subtraction because 2147483648 does not fit an int; negating it would
// overflow, so the path must be formed without that.
TEST_F(LevelLoaderTest, ResourcePathHasAtLeastTwoDigits) {
    EXPECT_EQ(LevelLoader::ResourcePath(7), "Levels/level_07");
    EXPECT_EQ(LevelLoader::ResourcePath(12), "Levels/level_12");
    EXPECT_EQ(LevelLoader::ResourcePath(40), "Levels/level_40");
    EXPECT_EQ(LevelLoader::ResourcePath(0), "Levels/level_00");
    EXPECT_EQ(LevelLoader::ResourcePath(123), "Levels/level_123");
    EXPECT_EQ(LevelLoader::ResourcePath(-3), "Levels/level_-03");
    EXPECT_EQ(LevelLoader::ResourcePath(-2147483647 - 1), "Levels/level_-2147483648");
}

TEST_F(LevelLoaderTest, LoadsTheNumberedFileWithEveryField) {
    // Six codes match 3×2 cells. The unknown member "author" must not make the load fail.
    Write("level_07", R"({"level_number": 7, "grid_width": 3, "grid_height": 2, "move_count": 25,
                          "grid": ["r", "g", "b", "y", "bo", "rand"], "author": "ignored"})");
    Write("level_12", R"({"level_number": 12, "grid_width": 1, "grid_height": 1, "grid": ["s"]})");
    const auto seven = LevelLoader::Load(7);
    EXPECT_EQ(seven.level_number, 7);
    EXPECT_EQ(seven.grid_width, 3);
    EXPECT_EQ(seven.grid_height, 2);
    EXPECT_EQ(seven.move_count, 25);
    EXPECT_EQ(seven.grid, (std::vector<std::string>{"r", "g", "b", "y", "bo", "rand"}));
    const auto twelve = LevelLoader::Load(12);
    EXPECT_EQ(twelve.level_number, 12);
    EXPECT_EQ(twelve.move_count, 0) << "an absent member keeps its default";
}

// Nothing is written here, so the Levels folder exists but is empty. The message starts with
// "Resources/" although the real folder is a temporary one.
TEST_F(LevelLoaderTest, MissingFileNamesThePath) {
    EXPECT_EQ(FailureOf(7), "Level file not found at Resources/Levels/level_07.json");
    EXPECT_EQ(FailureOf(12), "Level file not found at Resources/Levels/level_12.json");
}

TEST_F(LevelLoaderTest, FailuresCarryTheirMessages) {
    const std::string parse = "Failed to parse level JSON at Resources/Levels/level_05.json";
    // The JSON library continues this message with a column and details, so the expected text
    // stops at the line number.
    const std::string syntax = parse + ": text is not valid JSON: [json.exception.parse_error.101] parse error at line 1";
    struct Case {
        const char* what;
        std::string text;
        std::string message;  // the whole message, or (ending in "line 1") its start
    };
    // Several cases also fix the order of the checks. 65×1 with an empty grid reports the size and
    // not 0 cells instead of 65, so the sides are checked before the cells are counted. That also
    // rejects 2147483647×2147483647 without relying on its product. A missing side counts as 0.
    // The short grid has 80 codes for 9×9 = 81, and its message names the requested level 5, not
    // the 99 in the file.
    const std::vector<Case> cases = {
        {"broken syntax", R"({"grid_width": 9,)", syntax},
        {"empty file", "", syntax},
        {"not an object", "[1, 2, 3]", parse + ": the value should be an object, found array"},
        {"null", "null", parse + ": the value should be an object, found null"},
        {"wrong member type", R"({"grid_width": "9", "grid_height": 9, "grid": []})",
         parse + ": member 'grid_width' should be an integer, found string"},
        {"a code that is not a string", R"({"grid_width": 1, "grid_height": 1, "grid": [5]})",
         parse + ": member 'grid[0]' should be a string, found integer"},
        {"width beyond 32 bits", R"({"grid_width": 4294967296, "grid_height": 1, "grid": ["r"]})",
         parse + ": member 'grid_width' is out of range: 4294967296"},
        {"one code short, numbered by the request",
         R"({"level_number": 99, "grid_width": 9, "grid_height": 9, "grid": [)" + Codes(80) + "]}",
         "Level 5: grid array has 80 cells, expected 81"},
        {"one code too many", R"({"grid_width": 2, "grid_height": 1, "grid": [)" + Codes(3) + "]}",
         "Level 5: grid array has 3 cells, expected 2"},
        {"grid missing", R"({"grid_width": 9, "grid_height": 9})", "Level 5: grid array is missing, expected 81 cells"},
        {"grid null", R"({"grid_width": 2, "grid_height": 2, "grid": null})",
         "Level 5: grid array is missing, expected 4 cells"},
        {"zero width", R"({"grid_width": 0, "grid_height": 5, "grid": []})",
         "Level 5: grid size 0×5 is outside 1..64 per side"},
        {"zero height", R"({"grid_width": 3, "grid_height": 0, "grid": []})",
         "Level 5: grid size 3×0 is outside 1..64 per side"},
        {"no size at all", R"({"grid": []})", "Level 5: grid size 0×0 is outside 1..64 per side"},
        {"negative height", R"({"grid_width": 3, "grid_height": -1, "grid": ["r"]})",
         "Level 5: grid size 3×-1 is outside 1..64 per side"},
        {"too wide", R"({"grid_width": 65, "grid_height": 1, "grid": []})",
         "Level 5: grid size 65×1 is outside 1..64 per side"},
        {"sides whose product overflows 32 bits",
         R"({"grid_width": 2147483647, "grid_height": 2147483647, "grid": []})",
         "Level 5: grid size 2147483647×2147483647 is outside 1..64 per side"},
    };
    // The cases reuse one file name, so each Load has to read the file again; a result cached by
    // level number would fail from the second case on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("level_05", c.text);
        if (c.message.ends_with("line 1")) {
            EXPECT_TRUE(FailureOf(5).starts_with(c.message)) << FailureOf(5);
        } else {
            EXPECT_EQ(FailureOf(5), c.message);
        }
    }
}

// Parse gets its text directly, so it must work with no current store. The path argument serves
// the error message, which puts "Resources/" before it and ".json" after it.
TEST_F(LevelLoaderTest, ParseWorksWithoutTheResourceStore) {
    Platform::ResourceStore::SetCurrent(nullptr);
    const auto data = LevelLoader::Parse(R"({"grid_width": 1, "grid_height": 2, "grid": ["v", "ice"]})", 3,
                                         "Levels/anything");
    EXPECT_EQ(data.grid_height, 2);
    try {
        LevelLoader::Parse("{", 3, "Levels/anything");
        // Reached only if Parse accepts the cut-off text. FAIL records the failure and returns
        // from the test.
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("Failed to parse level JSON at Resources/Levels/anything.json: "))
            << e.what();
    }
}

}  // namespace
}  // namespace Match3::Data
