// Resampling, summing and clipping of voices; runs on the audio thread, so it never allocates.
#include "Platform/Audio/AudioMix.h"

#include <algorithm>

namespace Match3::Platform {
namespace {

// The sample at fractional `position`; past the last sample the signal is silence, which also
// lets the final interpolation fade to zero instead of ending on a step.
float SampleAt(const std::vector<float>& samples, double position) {
    const auto index = static_cast<std::size_t>(position);
    const auto fraction = static_cast<float>(position - static_cast<double>(index));
    const float a = index < samples.size() ? samples[index] : 0.0f;
    const float b = index + 1 < samples.size() ? samples[index + 1] : 0.0f;
    return a + (b - a) * fraction;
}

}  // namespace

void MixVoices(std::span<MixVoice> voices, float volume, int outputRate, int channels, std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    if (channels < 1 || outputRate < 1) return;
    const std::size_t frames = out.size() / static_cast<std::size_t>(channels);
    for (MixVoice& voice : voices) {
        if (voice.finished) continue;
        if (!voice.samples || voice.samples->empty() || voice.sampleRate < 1) {
            voice.finished = true;
            continue;
        }
        const std::vector<float>& samples = *voice.samples;
        const double step = static_cast<double>(voice.sampleRate) / static_cast<double>(outputRate);
        const auto end = static_cast<double>(samples.size());
        std::size_t frame = 0;
        for (; frame < frames && voice.position < end; ++frame) {
            const float value = SampleAt(samples, voice.position) * voice.gain;
            float* at = out.data() + frame * static_cast<std::size_t>(channels);
            for (int c = 0; c < channels; ++c) at[c] += value;
            voice.position += step;
        }
        if (voice.position >= end) voice.finished = true;
    }
    for (float& sample : out) sample = std::clamp(sample * volume, -1.0f, 1.0f);
}

}  // namespace Match3::Platform
