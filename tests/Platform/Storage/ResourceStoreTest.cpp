// Packaged resources by path: extension order, missing files and paths that try to leave the root.
#include "Platform/Storage/ResourceStore.h"

#include <fstream>

#include <gtest/gtest.h>

#include "Support/TestSupport.h"

namespace Match3::Platform {
namespace {

namespace fs = std::filesystem;

class ResourceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(_dir / "Levels");
        // The same path without extension matches both this file and the .txt below, so the text
        // that comes back shows which extension is tried first.
        Write("Levels/level_01.json", "{\"level_number\":1}");
        Write("Levels/level_01.txt", "shadowed");
        Write("Levels/notes.txt", "plain");
        Write("Mendrel/Tiles.png", "png");
        // When a test takes Levels as its root, this file lies one step above it: a "../secret"
        // that got through would find a real file instead of merely failing.
        Write("secret.json", "outside the Levels folder but inside the root");
    }
    void Write(const std::string& relative, const std::string& text) {
        fs::create_directories((_dir / relative).parent_path());
        std::ofstream(_dir / relative, std::ios::binary) << text;
    }

    Testing::TempDir _dir;
    Testing::LogCapture _log;
};

TEST_F(ResourceStoreTest, LoadsJsonBeforeTextAndFindsPictures) {
    ResourceStore store(_dir.Path());
    EXPECT_EQ(store.LoadText("Levels/level_01"), "{\"level_number\":1}");
    EXPECT_EQ(store.LoadText("Levels/notes"), "plain");
    // A "." segment stays inside the root and is accepted.
    EXPECT_EQ(store.LoadText("Levels/./level_01"), "{\"level_number\":1}");
    EXPECT_EQ(store.FindPicture("Mendrel/Tiles"), _dir / "Mendrel/Tiles.png");

    EXPECT_FALSE(store.LoadText("Levels/level_02"));
    EXPECT_FALSE(store.LoadText("Levels"));  // a folder is not a text
    EXPECT_FALSE(store.FindPicture("Mendrel/Boosters"));
    EXPECT_TRUE(_log.Lines(LogLevel::Warning).empty()) << "missing resources are the caller's to report";
}

TEST_F(ResourceStoreTest, RefusesPathsThatLeaveTheRoot) {
    ResourceStore store(_dir / "Levels");
    // The last case is 14 characters long with a null after level_01. The explicit length keeps
    // the rest; otherwise the string would end at the null and name a file that exists.
    const std::string cases[] = {"../secret", "level_01/../../secret", "/etc/passwd", "..", "",
                                 std::string("level_01\0.json", 14)};
    for (const auto& path : cases) {
        Testing::LogCapture log;
        EXPECT_FALSE(store.LoadText(path)) << path;
        EXPECT_FALSE(store.FindPicture(path)) << path;
        // Each refused call logs one warning, so the two calls give 2, whereas a resource that is
        // merely missing logs none.
        EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 2u) << path;
    }
    // The same store still serves a proper path after the refusals.
    EXPECT_EQ(store.LoadText("level_01"), "{\"level_number\":1}");
}

TEST(ResourceStoreCurrentTest, SetCurrentReplacesTheStoreAndNullGoesBackToTheDefaultRoot) {
    Testing::TempDir dir;
    ResourceStore::SetCurrent(std::make_shared<ResourceStore>(dir.Path()));
    EXPECT_EQ(ResourceStore::Current().Root(), dir.Path());
    // Null also keeps the temporary root from reaching later tests.
    ResourceStore::SetCurrent(nullptr);
    EXPECT_EQ(ResourceStore::Current().Root(), ResourceStore::DefaultRoot());
    EXPECT_EQ(ResourceStore::DefaultRoot().filename(), "Resources");
}

}  // namespace
}  // namespace Match3::Platform
