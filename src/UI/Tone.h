// The game's synthesised sound effects: a short rising chirp with a fading envelope, made sample by
// sample (the game ships no audio files).
#pragma once

#include "Platform/Audio/AudioClip.h"

namespace Match3::UI {

// Samples per second of the generated sounds.
inline constexpr int ToneRate = 22050;

// A new mono clip "Mendrel generated sound" of duration x 22050 samples (truncated): a sine starting at
// `frequency` and rising 280 Hz per second, at peak 0.6, fading quadratically to silence.
// Throws std::invalid_argument for a negative, non-finite or longer than an hour duration.
Platform::AudioClipRef Tone(float frequency, float duration);

}  // namespace Match3::UI
