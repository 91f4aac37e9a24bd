// A component that plays clips as overlapping one-shots through the engine's mixer at its own volume.
// It never plays on its own; disabling or destroying it silences what it started.
#pragma once

#include <cstdint>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Scene/Component.h"

namespace Match3::Platform {

class AudioSource : public Component {
public:
    float Volume() const { return _volume; }
    // Clamped to 0..1; applies to one-shots started afterwards.
    void SetVolume(float volume);

    // Plays `clip` once at Volume() x `volumeScale`; a null clip or an inactive source plays nothing.
    void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1.0f);
    // Stops every one-shot this source started.
    void Stop();
    bool IsPlaying() const;

protected:
    void OnDisable() override;

private:
    std::uint64_t Id();

    float _volume = 1.0f;
    std::uint64_t _id = 0;  // owner id at the mixer, taken on first play
};

}  // namespace Match3::Platform
