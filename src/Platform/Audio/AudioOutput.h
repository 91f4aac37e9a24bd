// Where the engine's sound goes; chosen when the engine starts.
#pragma once

namespace Match3::Platform {

enum class AudioOutput {
    Device,  // the default sound device; when it cannot be opened, one warning and silence
    Manual,  // no device: the owner pulls samples with AudioMixer::Render (tests, offline rendering)
    None,    // no sound at all (headless runs); playing is a no-op
};

}  // namespace Match3::Platform
