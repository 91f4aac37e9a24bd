// The mixing arithmetic, free of any device: voices resampled to the output rate, summed, scaled by
// the global volume and clipped. The audio callback and the tests run exactly this.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Match3::Platform {

// One sound being heard: a clip's samples, where it is in them and how loud it is.
struct MixVoice {
    std::shared_ptr<const std::vector<float>> samples;
    int sampleRate = 44100;
    float gain = 1.0f;
    double position = 0.0;   // in source samples
    std::uint64_t owner = 0; // the audio source that started it (0: none)
    bool finished = false;
};

// Overwrites `out`, interleaved frames of `channels` samples at `outputRate`, with the sum of the
// voices (a mono voice goes to every channel, linearly interpolated between source samples) times
// `volume`, clipped to -1..1. Advances every voice, also at volume 0, and marks those that ran out.
void MixVoices(std::span<MixVoice> voices, float volume, int outputRate, int channels, std::span<float> out);

}  // namespace Match3::Platform
