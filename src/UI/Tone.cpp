// Chirp synthesis, all in 32-bit floats.
#include "UI/Tone.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace Match3::UI {

// Fills a clip with a sine wave that rises in pitch while it fades to silence. The duration is
// checked first, because it sets the sample count and the buffer size.
Platform::AudioClipRef Tone(float frequency, float duration) {
    // NaN fails both range comparisons, so it needs the finite test. Zero is allowed: n is then 0
    // and the loop, with its division by n, never runs.
    if (!std::isfinite(duration) || duration < 0.0f || duration > 3600.0f) {
        throw std::invalid_argument("Tone duration must be 0 to 3600 seconds, not " + std::to_string(duration) + ".");
    }
    const int n = static_cast<int>(duration * static_cast<float>(ToneRate));
    std::vector<float> samples(static_cast<std::size_t>(n));
    const float twoPi = 6.2831855f;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(ToneRate);
        const float fade = 1.0f - static_cast<float>(i) / static_cast<float>(n);
        // The squared term makes the pitch at time t equal to frequency + 280t. The fade is
        // squared too: halfway through, the peak is 0.5 x 0.5 x 0.6 = 0.15.
        samples[static_cast<std::size_t>(i)] = std::sin(twoPi * (frequency * t + 140.0f * t * t)) * fade * fade * 0.6f;
    }
    auto clip = Platform::AudioClip::Create("Mendrel generated sound", n, ToneRate);
    clip->SetData(samples, 0);
    return clip;
}

}  // namespace Match3::UI
