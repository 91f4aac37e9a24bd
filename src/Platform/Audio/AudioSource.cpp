// One-shots of an audio source, tagged with its id so they stop with it.
#include "Platform/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "Platform/Audio/AudioMixer.h"
#include "Platform/Engine/Engine.h"

namespace Match3::Platform {

void AudioSource::SetVolume(float volume) {
    if (!std::isnan(volume)) _volume = std::clamp(volume, 0.0f, 1.0f);
}

std::uint64_t AudioSource::Id() {
    // Zero means no id yet; the mixer's ids start at 1, so a real one is never mistaken for it.
    if (_id == 0) _id = GetEngine().GetAudio().NewOwnerId();
    return _id;
}

void AudioSource::PlayOneShot(const AudioClipRef& clip, float volumeScale) {
    if (!clip || !IsActiveAndEnabled()) return;
    // The product is fixed when the sound starts: volume 0.5 with scale 0.5 gives a gain of 0.25.
    GetEngine().GetAudio().PlayOneShot(clip, _volume * volumeScale, Id());
}

void AudioSource::Stop() {
    // Without this test, a source that never played would stop the voices that have no owner.
    if (_id != 0) GetEngine().GetAudio().Stop(_id);
}

bool AudioSource::IsPlaying() const {
    return _id != 0 && GetEngine().GetAudio().ActiveVoicesOf(_id) > 0;
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace Match3::Platform
