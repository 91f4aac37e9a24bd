// The engine's sound output: one-shot voices mixed in the SDL audio callback under a global volume.
// Voices, the volume and the device format are the only state shared with the audio thread; every
// access from the main thread holds the device lock.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioMix.h"
#include "Platform/Audio/AudioOutput.h"

namespace Match3::Platform {

class AudioMixer {
public:
    explicit AudioMixer(AudioOutput output = AudioOutput::Device);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;
    ~AudioMixer();

    static constexpr int MaxVoices = 32;
    static constexpr int DefaultRate = 44100;

    // True when voices are heard (an open device) or pulled (Manual).
    bool HasOutput() const { return _device != 0 || _output == AudioOutput::Manual; }
    bool HasDevice() const { return _device != 0; }
    // Output format: the device's, else DefaultRate in stereo.
    int SampleRate() const { return _rate; }
    int Channels() const { return _channels; }

    // Global volume 0..1, applied in the mix, so it also mutes sounds already playing.
    float Volume() const;
    void SetVolume(float volume);

    // Starts `clip` once at `gain`, overlapping whatever plays. With no output it does nothing and
    // returns false. When MaxVoices are busy the oldest voice makes room.
    bool PlayOneShot(const AudioClipRef& clip, float gain = 1.0f, std::uint64_t owner = 0);
    // Stops the voices started for `owner`, or every voice.
    void Stop(std::uint64_t owner);
    void StopAll();
    // Voices still sounding, in all or of one owner.
    int ActiveVoices() const;
    int ActiveVoicesOf(std::uint64_t owner) const;
    // Every one-shot asked for, whether or not anything could be heard (lets headless tests observe sound).
    std::uint64_t OneShotsRequested() const { return _requested; }

    // An id for an audio source, to stop its voices later.
    std::uint64_t NewOwnerId() { return ++_lastOwner; }

    // Releases finished voices and the samples they held (also done by PlayOneShot); the engine calls
    // it once a frame so that memory is freed on the main thread, never in the audio callback.
    void Collect();

    // Mixes the next frames into `out` (interleaved, Channels() per frame) as the device would.
    void Render(std::span<float> out);

private:
    class Lock;
    static void Callback(void* self, std::uint8_t* stream, int bytes);
    void OpenDevice();
    void CollectLocked();

    AudioOutput _output;
    std::uint32_t _device = 0;  // SDL_AudioDeviceID
    bool _audioInit = false;
    int _rate = DefaultRate;
    int _channels = 2;
    float _volume = 1.0f;
    std::vector<MixVoice> _voices;
    std::uint64_t _requested = 0;
    std::uint64_t _lastOwner = 0;
};

}  // namespace Match3::Platform
