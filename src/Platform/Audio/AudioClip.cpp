// Clip storage with copy-on-write samples.
#include "Platform/Audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Match3::Platform {
namespace {

// Comparing the count with the room left avoids a sum that could overflow, and the earlier tests
// guarantee that length - offset is not negative. In a clip of 10 samples, offset 8 leaves room
// for 2, so a count of 3 throws; offset 10 passes only with a count of 0.
void CheckRange(const std::string& name, std::size_t count, int offset, int length) {
    if (offset < 0 || static_cast<std::size_t>(offset) > static_cast<std::size_t>(length) ||
        count > static_cast<std::size_t>(length - offset)) {
        throw std::invalid_argument("Audio clip \"" + name + "\": " + std::to_string(count) + " samples at offset " +
                                    std::to_string(offset) + " do not fit in its " + std::to_string(length) +
                                    " samples.");
    }
}

}  // namespace

AudioClip::AudioClip(std::string name, int lengthSamples, int frequency) : _name(std::move(name)), _frequency(frequency) {
    // Must come before the cast to size_t below, which would turn -1 into an enormous size. The
    // message reads _name because the parameter has already been moved from.
    if (lengthSamples < 0) {
        throw std::invalid_argument("Audio clip \"" + _name + "\": length " + std::to_string(lengthSamples) +
                                    " is negative.");
    }
    // The lower bound also keeps Length() from dividing by zero.
    if (frequency < 1 || frequency > MaxFrequency) {
        throw std::invalid_argument("Audio clip \"" + _name + "\": frequency " + std::to_string(frequency) +
                                    " is outside 1.." + std::to_string(MaxFrequency) + ".");
    }
    _samples = std::make_shared<const std::vector<float>>(static_cast<std::size_t>(lengthSamples), 0.0f);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int frequency) {
    return std::make_shared<AudioClip>(std::move(name), lengthSamples, frequency);
}

void AudioClip::SetData(std::span<const float> samples, int offset) {
    CheckRange(_name, samples.size(), offset, Samples());
    // Both checks run before anything is copied, so a refused call leaves the clip as it was. A
    // NaN would pass through the clamp in MixVoices and reach the output.
    if (!std::all_of(samples.begin(), samples.end(), [](float s) { return std::isfinite(s); })) {
        throw std::invalid_argument("Audio clip \"" + _name + "\": samples must be finite numbers.");
    }
    // A fresh vector: voices that are playing keep hearing the samples they started with.
    auto next = std::make_shared<std::vector<float>>(*_samples);
    std::copy(samples.begin(), samples.end(), next->begin() + offset);
    // The new vector becomes read-only here; the old one lives until the last voice holding it
    // lets go.
    _samples = std::move(next);
}

void AudioClip::GetData(std::span<float> out, int offset) const {
    CheckRange(_name, out.size(), offset, Samples());
    std::copy_n(_samples->begin() + offset, out.size(), out.begin());
}

}  // namespace Match3::Platform
