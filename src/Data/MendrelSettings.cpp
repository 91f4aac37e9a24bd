// Player settings: preference keys and their application to the engine's frame pacing and volume.
#include "Data/MendrelSettings.h"

#include "Platform/Audio/AudioMixer.h"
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
    // Muting is global: no playing sound is stopped, it just falls silent in the mix.
    engine.GetAudio().SetVolume(Volume());
}

}  // namespace Match3::Data
