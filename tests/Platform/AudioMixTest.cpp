// The mixing arithmetic: summing, volume, clipping, resampling and voices running out.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Platform/Audio/AudioMix.h"

namespace Match3::Platform {
namespace {

// Checks the mixing function against small buffers worked out by hand. One helper wraps samples in
// a voice, the other mixes a list of voices into a fresh buffer. Both default to 100 Hz, so one
// source sample matches one output frame unless a test picks another rate. Mixing moves the voices
// forward, so successive calls on the same list continue the sound instead of restarting it.
MixVoice Voice(std::vector<float> samples, int rate = 100, float gain = 1.0f) {
    MixVoice voice;
    voice.samples = std::make_shared<const std::vector<float>>(std::move(samples));
    voice.sampleRate = rate;
    voice.gain = gain;
    return voice;
}

std::vector<float> Mix(std::vector<MixVoice>& voices, float volume, std::size_t frames, int channels = 1,
                       int rate = 100) {
    // The filler lies outside the -1 to 1 output range, so a frame that was left unwritten or
    // added to would fail the comparison.
    std::vector<float> out(frames * static_cast<std::size_t>(channels), 7.0f);  // garbage to be overwritten
    MixVoices(voices, volume, rate, channels, out);
    return out;
}

TEST(AudioMixTest, SumsVoicesScalesByGainAndVolumeAndClips) {
    struct Case {
        const char* what;
        float a, b, gainB, volume, expected;
    };
    // The last two rows fix the order of the steps: 0.8 + 0.7 = 1.5 clips to 1 at full volume, but
    // gives 0.75 at half volume. Clipping before the volume would give 0.5.
    const Case cases[] = {
        {"two voices add", 0.25f, 0.5f, 1.0f, 1.0f, 0.75f},
        {"a voice's gain scales only that voice", 0.25f, 0.5f, 0.5f, 1.0f, 0.5f},
        {"the global volume scales the sum", 0.25f, 0.5f, 1.0f, 0.5f, 0.375f},
        {"volume 0 silences", 0.6f, 0.6f, 1.0f, 0.0f, 0.0f},
        {"a loud sum clips at +1", 0.8f, 0.7f, 1.0f, 1.0f, 1.0f},
        {"a loud negative sum clips at -1", -0.8f, -0.7f, 1.0f, 1.0f, -1.0f},
        {"clipping follows the volume, so a loud sum at half volume is not clipped", 0.8f, 0.7f, 1.0f, 0.5f, 0.75f},
    };
    for (const Case& c : cases) {
        // Four samples for two frames, so neither voice runs out during the mix.
        std::vector<MixVoice> voices{Voice({c.a, c.a, c.a, c.a}), Voice({c.b, c.b, c.b, c.b}, 100, c.gainB)};
        const auto out = Mix(voices, c.volume, 2);
        EXPECT_FLOAT_EQ(out[0], c.expected) << c.what;
        EXPECT_FLOAT_EQ(out[1], c.expected) << c.what;
    }
}

TEST(AudioMixTest, AMonoVoiceReachesEveryChannel) {
    std::vector<MixVoice> voices{Voice({0.1f, 0.2f})};
    const auto out = Mix(voices, 1.0f, 2, 2);
    // Output is interleaved: both channels of frame 0 come before those of frame 1.
    EXPECT_EQ(out, (std::vector<float>{0.1f, 0.1f, 0.2f, 0.2f}));
}

TEST(AudioMixTest, ResamplesLinearlyToTheOutputRateAndFadesPastTheLastSample) {
    // 50 Hz source into 100 Hz output: every source sample is followed by the midpoint to the next.
    std::vector<MixVoice> voices{Voice({0.0f, 0.4f, 0.8f}, 50)};
    const auto out = Mix(voices, 1.0f, 8);
    // The source position moves 0.5 per frame. Frame 5 stands at 2.5, halfway between the last
    // sample, 0.8, and silence, hence 0.4; from frame 6 on the position is past the end.
    const std::vector<float> expected{0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 0.4f, 0.0f, 0.0f};
    ASSERT_EQ(out.size(), expected.size());
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], expected[i], 1e-6f) << "frame " << i;
    EXPECT_TRUE(voices[0].finished);
}

TEST(AudioMixTest, AVoiceContinuesAcrossBuffersAndFinishesWhenItRunsOut) {
    std::vector<MixVoice> voices{Voice({0.1f, 0.2f, 0.3f, 0.4f, 0.5f})};
    auto first = Mix(voices, 1.0f, 3);
    EXPECT_EQ(first, (std::vector<float>{0.1f, 0.2f, 0.3f}));
    EXPECT_FALSE(voices[0].finished);
    // Two samples are left for three frames, so the voice ends inside this buffer.
    auto second = Mix(voices, 1.0f, 3);
    EXPECT_EQ(second, (std::vector<float>{0.4f, 0.5f, 0.0f})) << "the rest of the buffer is silence";
    EXPECT_TRUE(voices[0].finished);
    auto third = Mix(voices, 1.0f, 2);
    EXPECT_EQ(third, (std::vector<float>{0.0f, 0.0f})) << "a finished voice is not heard again";
}

TEST(AudioMixTest, MutedVoicesStillAdvance) {
    std::vector<MixVoice> voices{Voice({0.5f, 0.5f, 0.5f, 0.5f})};
    // Exactly as many frames as samples: the voice must be finished once its last sample is used,
    // without a further mix.
    Mix(voices, 0.0f, 4);
    EXPECT_TRUE(voices[0].finished) << "muting must not hold sounds back to play them later";
}

TEST(AudioMixTest, EmptyOrBrokenVoicesFinishWithoutSound) {
    // One voice has an empty sample list, one was never given samples, and one has a rate of 0,
    // with which its position could not advance. Each must be marked finished rather than stay in
    // the list for good.
    std::vector<MixVoice> voices{Voice({}), MixVoice{}, Voice({0.5f}, 0)};
    const auto out = Mix(voices, 1.0f, 2);
    EXPECT_EQ(out, (std::vector<float>{0.0f, 0.0f}));
    for (const MixVoice& voice : voices) EXPECT_TRUE(voice.finished);
}

}  // namespace
}  // namespace Match3::Platform
