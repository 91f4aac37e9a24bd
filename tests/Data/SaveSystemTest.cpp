// Level progress: the clamping of every read and write, and the immediate flush.
#include "Data/SaveSystem.h"

#include <fstream>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "Data/LevelLoader.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Platform/Storage/ResourceStore.h"
#include "Support/TestSupport.h"

namespace Match3::Data {
namespace {

using Platform::PreferenceStore;

// Checks how the current level is read, saved and unlocked, using a real preference file in a
// temporary directory. SaveSystem works on the process-wide current store, and the tests open the
// same file with a second store to see what was written. Whatever is stored or passed in, the
// level returned lies between 1 and 40.
class SaveSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        _store = std::make_shared<PreferenceStore>(File());
        PreferenceStore::SetCurrent(_store);
        // LevelLoader reads the build's own level files, so the tests can show that a clamped
        // level really loads.
        Platform::ResourceStore::SetCurrent(std::make_shared<Platform::ResourceStore>(MENDREL_BUILD_RESOURCES));
    }
    void TearDown() override {
        // The current stores are global and would outlive this test, so they are cleared rather
        // than left for the next one.
        PreferenceStore::SetCurrent(nullptr);
        Platform::ResourceStore::SetCurrent(nullptr);
    }
    std::filesystem::path File() const { return _dir / "prefs.json"; }
    // What a fresh read of the file holds: proves the value was flushed at once.
    int OnDisk() const { return PreferenceStore(File()).GetInt(SaveSystem::KEY_LEVEL, -999); }

    // Declared before the store and therefore destroyed after it.
    Testing::TempDir _dir;
    std::shared_ptr<PreferenceStore> _store;
};

TEST_F(SaveSystemTest, AnAbsentKeyMeansLevelOneAndAStoredLevelIsReadClampedToALevelThatExists) {
    EXPECT_EQ(SaveSystem::GetCurrentLevel(), 1);
    // A value written by hand or by an older build: play must still open a level file.
    const std::pair<const char*, int> cases[] = {
        {"0", 1}, {"41", 40}, {"-1", 1}, {"999999", 40}, {"-2147483648", 1}, {"17", 17},
    };
    for (const auto& [stored, read] : cases) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the new store is made.
        std::ofstream(File(), std::ios::trunc) << "{\"current_level\":" << stored << "}";
        PreferenceStore::SetCurrent(std::make_shared<PreferenceStore>(File()));
        EXPECT_EQ(SaveSystem::GetCurrentLevel(), read) << stored;
        EXPECT_NO_THROW(LevelLoader::Load(SaveSystem::GetCurrentLevel())) << stored;
        EXPECT_EQ(OnDisk(), std::stoi(stored)) << "reading leaves the stored value alone";
    }
}

TEST_F(SaveSystemTest, SaveCurrentLevelClampsAndFlushes) {
    const std::pair<int, int> cases[] = {
        {0, 1},   {1, 1},   {-7, 1},  {std::numeric_limits<int>::min(), 1},
        {17, 17}, {40, 40}, {41, 40}, {std::numeric_limits<int>::max(), 40},
    };
    for (const auto& [given, stored] : cases) {
        SaveSystem::SaveCurrentLevel(given);
        EXPECT_EQ(SaveSystem::GetCurrentLevel(), stored) << given;
        EXPECT_EQ(OnDisk(), stored) << given;
    }
}

TEST_F(SaveSystemTest, UnlockNextLevelStopsAtTheLastLevel) {
    // Has to run before the loop writes the key: an absent key reads as 1, so 2 is stored.
    SaveSystem::UnlockNextLevel();
    EXPECT_EQ(OnDisk(), 2) << "from the absent key, level 1";
    // The stored value is clamped before one is added: -3 reads as 1 and becomes 2, and the
    // largest int reads as 40, so the addition cannot overflow.
    const std::pair<int, int> cases[] = {
        {1, 2}, {39, 40}, {40, 40}, {-3, 2}, {std::numeric_limits<int>::max(), 40},
    };
    for (const auto& [before, after] : cases) {
        // Written straight to the store, because SaveCurrentLevel would clamp the value first.
        _store->SetInt("current_level", before);
        SaveSystem::UnlockNextLevel();
        EXPECT_EQ(SaveSystem::GetCurrentLevel(), after) << before;
        EXPECT_EQ(OnDisk(), after) << before;
    }
}

}  // namespace
}  // namespace Match3::Data
