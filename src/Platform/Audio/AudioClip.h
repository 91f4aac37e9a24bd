// A mono sound held in memory as float samples, made at run time (the game synthesises its sounds).
// Voices that play a clip share an immutable snapshot of its samples, so a clip may change or die
// while it is heard.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Match3::Platform {

class AudioClip {
public:
    // `lengthSamples` silent samples at `frequency` samples per second. Throws std::invalid_argument for
    // a negative length or a frequency outside 1..MaxFrequency.
    AudioClip(std::string name, int lengthSamples, int frequency);

    static constexpr int MaxFrequency = 384000;

    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int frequency);

    const std::string& Name() const { return _name; }
    int Samples() const { return static_cast<int>(_samples->size()); }
    int Frequency() const { return _frequency; }
    // Seconds.
    float Length() const { return static_cast<float>(Samples()) / static_cast<float>(_frequency); }

    // Writes `samples` starting at sample `offset`. Throws std::invalid_argument (and changes nothing)
    // when they do not fit in the clip or one of them is not finite.
    void SetData(std::span<const float> samples, int offset);
    // Copies samples from `offset` into `out`; throws std::invalid_argument when the range leaves the clip.
    void GetData(std::span<float> out, int offset) const;

    // The current samples; playing voices keep the snapshot they started with.
    std::shared_ptr<const std::vector<float>> Data() const { return _samples; }

private:
    std::string _name;
    int _frequency;
    std::shared_ptr<const std::vector<float>> _samples;
};

using AudioClipRef = std::shared_ptr<AudioClip>;

}  // namespace Match3::Platform
