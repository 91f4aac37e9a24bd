// Player settings: defaults, accepted frame rates, the sound toggle and what reaches the engine.
#include <gtest/gtest.h>

#include "Data/MendrelSettings.h"
#include "Support/LedgerFixture.h"

namespace Match3::Data {
namespace {

using Settings = MendrelSettings;

// Checks the player settings in the preference store and how they reach the engine's frame timing.
// SetFps validates, stores and applies a rate in one call, while Apply passes on whatever is
// stored without checking it. Sound is a stored number in which 1 means on, and the volume follows
// from it.
class MendrelSettingsTest : public Testing::LedgerFixture {
protected:
    Platform::Time& Time() { return engine.GetTime(); }
};

TEST_F(MendrelSettingsTest, FreshInstallRunsAt120WithSoundOn) {
    // Start values that differ from the expected ones, so the checks after Apply cannot pass on
    // what was there before.
    Time().SetVSyncCount(1);
    Time().SetTargetFrameRate(30);
    EXPECT_EQ(Settings::Fps(), 120);
    EXPECT_TRUE(Settings::Sound());
    EXPECT_EQ(Settings::Volume(), 1.0f);
    Settings::Apply(engine);
    EXPECT_EQ(Time().VSyncCount(), 0);
    EXPECT_EQ(Time().TargetFrameRate(), 120);
}

TEST_F(MendrelSettingsTest, OnlyTheOfferedRatesAreAccepted) {
    Time().SetTargetFrameRate(30);
    for (int rejected : {75, 0, -1, 59, 121, 240}) {
        Settings::SetFps(rejected, engine);
        // A rejected rate must leave no key behind and must not touch the engine, which stays at
        // 30.
        EXPECT_FALSE(Store().HasKey(Settings::FpsKey)) << rejected;
        EXPECT_EQ(Time().TargetFrameRate(), 30) << rejected;
    }
    for (int accepted : {90, 60, 120}) {
        Settings::SetFps(accepted, engine);
        EXPECT_EQ(Settings::Fps(), accepted);
        EXPECT_EQ(Time().TargetFrameRate(), accepted);
        EXPECT_EQ(StoreOnDisk()->GetInt(Settings::FpsKey), accepted);
    }
}

TEST_F(MendrelSettingsTest, AStoredRateOutsideTheOfferIsUsedAsItIs) {
    // Written past SetFps, so the list of offered rates is not consulted.
    Store().SetInt(Settings::FpsKey, 45);
    Settings::Apply(engine);
    EXPECT_EQ(Settings::Fps(), 45);
    EXPECT_EQ(Time().TargetFrameRate(), 45);
}

TEST_F(MendrelSettingsTest, ToggleSoundFlipsAndPersists) {
    Settings::ToggleSound(engine);
    EXPECT_FALSE(Settings::Sound());
    EXPECT_EQ(Settings::Volume(), 0.0f);
    EXPECT_EQ(StoreOnDisk()->GetInt(Settings::SoundKey, -1), 0);
    Settings::ToggleSound(engine);
    EXPECT_TRUE(Settings::Sound());
    EXPECT_EQ(StoreOnDisk()->GetInt(Settings::SoundKey, -1), 1);
}

TEST_F(MendrelSettingsTest, AnyStoredSoundValueButOneIsOff) {
    Store().SetInt(Settings::SoundKey, 2);
    EXPECT_FALSE(Settings::Sound());
    // A stored 2 reads as off, so the toggle turns sound on and writes a plain 1.
    Settings::ToggleSound(engine);
    EXPECT_EQ(Store().GetInt(Settings::SoundKey), 1);
    EXPECT_TRUE(Settings::Sound());
}

}  // namespace
}  // namespace Match3::Data
