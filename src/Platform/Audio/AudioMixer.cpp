// Device opening, the audio callback and the main thread's side of the shared voice list.
#include "Platform/Audio/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Platform/Diagnostics/Log.h"

namespace Match3::Platform {

// Holds the device lock for a scope; without a device nothing runs on another thread.
class AudioMixer::Lock {
public:
    // Keeps its own copy of the device id, so the destructor unlocks exactly what was locked here.
    explicit Lock(const AudioMixer& mixer) : _device(mixer._device) {
        if (_device != 0) SDL_LockAudioDevice(_device);
    }
    ~Lock() {
        if (_device != 0) SDL_UnlockAudioDevice(_device);
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    SDL_AudioDeviceID _device;
};

AudioMixer::AudioMixer(AudioOutput output) : _output(output) {
    // PlayOneShot makes room before adding a voice, so the list never outgrows this reservation
    // and push_back does not allocate while the callback waits for the lock.
    _voices.reserve(MaxVoices);
    if (_output == AudioOutput::Device) OpenDevice();
}

AudioMixer::~AudioMixer() {
    // Closing the device ends the callbacks, which must happen before the voices they read are
    // destroyed.
    if (_device != 0) SDL_CloseAudioDevice(_device);
    if (_audioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioMixer::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("[AudioMixer] No audio output (") + SDL_GetError() + "); sounds are muted.");
        return;
    }
    // Recorded apart from _device, so the destructor shuts the subsystem down even when opening
    // the device fails.
    _audioInit = true;
    SDL_AudioSpec want{};
    want.freq = DefaultRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    // Counted in frames: at 44100 Hz, 1024 frames last about 23 ms.
    want.samples = 1024;
    want.callback = &AudioMixer::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The format stays float (SDL converts if the hardware differs); rate and channels are the device's.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
        nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device == 0) {
        Log::Warning(std::string("[AudioMixer] No audio output (") + SDL_GetError() + "); sounds are muted.");
        return;
    }
    // Set before the device is unpaused, so the callback never sees them change.
    _rate = have.freq;
    _channels = have.channels;
    _device = device;
    // SDL opens devices paused, so callbacks begin only after this call.
    SDL_PauseAudioDevice(_device, 0);
}

void AudioMixer::Callback(void* self, std::uint8_t* stream, int bytes) {
    // SDL holds the device lock while it calls back.
    auto& mixer = *static_cast<AudioMixer*>(self);
    // SDL gives the length in bytes: 8192 bytes are 2048 floats, or 1024 stereo frames.
    std::span<float> out(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float));
    MixVoices(mixer._voices, mixer._volume, mixer._rate, mixer._channels, out);
}

float AudioMixer::Volume() const {
    Lock lock(*this);
    return _volume;
}

void AudioMixer::SetVolume(float volume) {
    // std::clamp would return a NaN unchanged, so it is dropped and the old volume stays.
    if (std::isnan(volume)) return;
    Lock lock(*this);
    _volume = std::clamp(volume, 0.0f, 1.0f);
}

bool AudioMixer::PlayOneShot(const AudioClipRef& clip, float gain, std::uint64_t owner) {
    // Counted before any test can refuse the sound, so silent runs count too.
    ++_requested;
    if (!HasOutput() || !clip || clip->Samples() == 0) return false;
    MixVoice voice;
    voice.samples = clip->Data();
    voice.sampleRate = clip->Frequency();
    // A gain above 1 is kept, since the mix clips the final sum; a negative or non-finite one
    // plays as silence.
    voice.gain = std::isfinite(gain) ? std::max(0.0f, gain) : 0.0f;
    voice.owner = owner;
    Lock lock(*this);
    CollectLocked();
    // Finished voices are already gone, so a sounding voice is cut only when all 32 places are
    // busy. New voices join at the back and removal keeps the order, which makes the front one the
    // oldest.
    if (_voices.size() >= static_cast<std::size_t>(MaxVoices)) _voices.erase(_voices.begin());
    _voices.push_back(std::move(voice));
    return true;
}

// Only marks the voices: the mix skips them from then on, and the next collection removes them.
// Owner 0 matches the voices started without an owner.
void AudioMixer::Stop(std::uint64_t owner) {
    Lock lock(*this);
    for (MixVoice& voice : _voices) {
        if (voice.owner == owner) voice.finished = true;
    }
}

void AudioMixer::StopAll() {
    Lock lock(*this);
    for (MixVoice& voice : _voices) voice.finished = true;
}

int AudioMixer::ActiveVoices() const {
    Lock lock(*this);
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(), [](const MixVoice& v) { return !v.finished; }));
}

int AudioMixer::ActiveVoicesOf(std::uint64_t owner) const {
    Lock lock(*this);
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(),
                                          [owner](const MixVoice& v) { return !v.finished && v.owner == owner; }));
}

void AudioMixer::Collect() {
    Lock lock(*this);
    CollectLocked();
}

// The caller must already hold the Lock. Erasing a voice drops its share of the samples, which
// frees them if no clip or other voice still holds them.
void AudioMixer::CollectLocked() {
    std::erase_if(_voices, [](const MixVoice& v) { return v.finished; });
}

// Advances the same voices as the callback does, so successive calls continue where the last one
// ended.
void AudioMixer::Render(std::span<float> out) {
    Lock lock(*this);
    MixVoices(_voices, _volume, _rate, _channels, out);
}

}  // namespace Match3::Platform
