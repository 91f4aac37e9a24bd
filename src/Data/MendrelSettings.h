// The player's settings (target frame rate, sound on or off), kept in the preference store and
// pushed to the engine. Every read goes to the store.
#pragma once

namespace Match3::Platform {
class Engine;
}

namespace Match3::Data {

class MendrelSettings {
public:
    MendrelSettings() = delete;

    static constexpr const char* FpsKey = "mendrel.settings.fps";
    static constexpr const char* SoundKey = "mendrel.settings.sound";
    static constexpr int DefaultFps = 120;

    // The stored target frame rate; a stored value outside the offered rates is used as it is.
    static int Fps();
    static bool Sound();
    // The global volume that Sound stands for: 1 on, 0 muted.
    static float Volume();

    // Accepts 60, 90 or 120 only; any other rate is ignored without effect.
    static void SetFps(int fps, Platform::Engine& engine);
    static void ToggleSound(Platform::Engine& engine);

    // Turns vertical sync off so the target frame rate rules, sets that rate and the global volume.
    static void Apply(Platform::Engine& engine);
};

}  // namespace Match3::Data
