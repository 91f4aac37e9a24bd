// Player settings: preference keys and their application to the engine's frame pacing and volume.
#include "Data/MendrelSettings.h"

#include "Platform/Engine/Engine.h"
#include "Platform/Storage/PreferenceStore.h"

namespace Match3::Data {

namespace {

Platform::PreferenceStore& Store() { return Platform::PreferenceStore::Current(); }

}  // namespace

int MendrelSettings::Fps() { return Store().GetInt(FpsKey, DefaultFps); }

bool MendrelSettings::Sound() { return Store().GetInt(SoundKey, 1) == 1; }

float MendrelSettings::Volume() { return Sound() ? 1.0f : 0.0f; }

void MendrelSettings::SetFps(int fps, Platform::Engine& engine) {
    if (fps != 60 && fps != 90 && fps != 120) return;
    Store().SetInt(FpsKey, fps);
    Store().Flush();
    Apply(engine);
}

void MendrelSettings::ToggleSound(Platform::Engine& engine) {
    Store().SetInt(SoundKey, Sound() ? 0 : 1);
    Store().Flush();
    Apply(engine);
}

void MendrelSettings::Apply(Platform::Engine& engine) {
    Platform::Time& time = engine.GetTime();
    time.SetVSyncCount(0);
    time.SetTargetFrameRate(Fps());
    // The global volume (Volume()) goes to the engine's audio mixer here once the engine has one;
    // muting is global, no playing sound is stopped.
}

}  // namespace Match3::Data
