// The mixer's voice list, volume and outputs, and the audio source component on top of it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/Audio/AudioMixer.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Engine/Engine.h"
#include "Support/TestSupport.h"

namespace Match3::Platform {
namespace {

// Checks the mixer by feeding it clips of one constant value and pulling frames by hand, so each
// expected sample is a plain product of clip value, one-shot volume and global volume. A manual
// output renders only when a test asks, which makes voice counts exact; one test lets SDL's audio
// thread do the pulling instead. The component tests run a headless engine and read its mixer the
// same way. Sample memory is freed by a separate collect step, not by rendering.
AudioClipRef Constant(float value, int samples, int rate = AudioMixer::DefaultRate) {
    auto clip = AudioClip::Create("test", samples, rate);
    std::vector<float> data(static_cast<std::size_t>(samples), value);
    clip->SetData(data, 0);
    return clip;
}

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

// Frames of the mixer's own channel count.
std::vector<float> Pull(AudioMixer& mixer, int frames) {
    // One frame holds one sample per channel. The tests find frame f at index f * 2, so they count
    // on a stereo mixer.
    std::vector<float> out(static_cast<std::size_t>(frames * mixer.Channels()));
    mixer.Render(out);
    return out;
}

// Forces the SDL audio driver for one test; restored afterwards.
class AudioDriverOverride {
public:
    // Must be constructed before the mixer, because the driver is chosen when the device opens.
    // The override priority also beats a driver set in the environment.
    explicit AudioDriverOverride(const char* driver) { SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE); }
    ~AudioDriverOverride() { SDL_ResetHint(SDL_HINT_AUDIODRIVER); }
    // A copy would reset the hint when it dies, while the other object still relies on it.
    AudioDriverOverride(const AudioDriverOverride&) = delete;
    AudioDriverOverride& operator=(const AudioDriverOverride&) = delete;
};

TEST(AudioClipTest, HoldsSamplesAndRefusesDataThatDoesNotFit) {
    auto clip = AudioClip::Create("tone", 4, 22050);
    EXPECT_EQ(clip->Samples(), 4);
    EXPECT_FLOAT_EQ(clip->Length(), 4.0f / 22050.0f);
    const float data[] = {0.1f, 0.2f};
    // The offset counts samples: this fills 2 and 3, and leaves 0 and 1 at the silence the clip
    // was created with.
    clip->SetData(data, 2);
    std::vector<float> back(4);
    clip->GetData(back, 0);
    EXPECT_EQ(back, (std::vector<float>{0.0f, 0.0f, 0.1f, 0.2f}));

    const float three[] = {1.0f, 1.0f, 1.0f};
    // Three samples from offset 2 would end at 5, past the clip's 4.
    EXPECT_THROW(clip->SetData(three, 2), std::invalid_argument);
    EXPECT_THROW(clip->SetData(data, -1), std::invalid_argument);
    const float nan[] = {std::nanf("")};
    EXPECT_THROW(clip->SetData(nan, 0), std::invalid_argument);
    clip->GetData(back, 0);
    EXPECT_EQ(back, (std::vector<float>{0.0f, 0.0f, 0.1f, 0.2f})) << "a refused write changes nothing";

    EXPECT_THROW(AudioClip::Create("bad", -1, 22050), std::invalid_argument);
    EXPECT_THROW(AudioClip::Create("bad", 10, 0), std::invalid_argument);
}

TEST(AudioMixerTest, AClipPlaysToCompletionAndIsRemoved) {
    AudioMixer mixer(AudioOutput::Manual);
    auto clip = Constant(0.5f, 100);
    // A weak pointer watches the samples without keeping them alive, so it shows when the last
    // owner lets go.
    std::weak_ptr<const std::vector<float>> samples = clip->Data();
    ASSERT_TRUE(mixer.PlayOneShot(clip, 0.5f));
    clip.reset();  // the voice keeps what it plays
    EXPECT_EQ(mixer.ActiveVoices(), 1);

    const auto first = Pull(mixer, 60);
    EXPECT_FLOAT_EQ(first.front(), 0.25f);
    EXPECT_FLOAT_EQ(first.back(), 0.25f);
    EXPECT_EQ(mixer.ActiveVoices(), 1);

    const auto second = Pull(mixer, 60);
    // The first pull used 60 of 100 frames, so frame 39 here is sample 99, the last one. The
    // silence check below starts at frame 41.
    EXPECT_FLOAT_EQ(second[39 * 2], 0.25f) << "the 100th sample";
    EXPECT_FLOAT_EQ(Peak(std::vector<float>(second.begin() + 41 * 2, second.end())), 0.0f);
    EXPECT_EQ(mixer.ActiveVoices(), 0);

    EXPECT_FALSE(samples.expired()) << "released on the main thread, not in the mix";
    // Rendering has already dropped the voice from the active count, yet its samples live until
    // this call.
    mixer.Collect();
    EXPECT_TRUE(samples.expired());
}

TEST(AudioMixerTest, OneShotsOverlapAndTheGlobalVolumeMutesThemInFlight) {
    AudioMixer mixer(AudioOutput::Manual);
    auto clip = Constant(0.3f, 1000);
    mixer.PlayOneShot(clip);
    mixer.PlayOneShot(clip);
    EXPECT_FLOAT_EQ(Pull(mixer, 10)[0], 0.6f);

    // The global volume is applied while mixing, not stored in a voice when it starts, so voices
    // already playing follow it: at 0.5 the pair gives 0.6 * 0.5 = 0.3.
    mixer.SetVolume(0.0f);
    EXPECT_FLOAT_EQ(Peak(Pull(mixer, 10)), 0.0f);
    EXPECT_EQ(mixer.ActiveVoices(), 2) << "muting stops no sound";

    mixer.SetVolume(0.5f);
    EXPECT_FLOAT_EQ(Pull(mixer, 10)[0], 0.3f);

    // Values outside 0 to 1 are clamped, not refused.
    mixer.SetVolume(3.0f);
    EXPECT_FLOAT_EQ(mixer.Volume(), 1.0f);
    mixer.SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(mixer.Volume(), 0.0f);
}

TEST(AudioMixerTest, ManyOneShotsKeepTheNewestAndStopByOwner) {
    AudioMixer mixer(AudioOutput::Manual);
    auto clip = Constant(0.01f, 1000);
    // Five more than fit, so the five oldest give way. Even i goes to owner 1 and odd i to owner
    // 2, which leaves 16 voices each.
    for (int i = 0; i < AudioMixer::MaxVoices + 5; ++i) mixer.PlayOneShot(clip, 1.0f, i % 2 == 0 ? 1 : 2);
    EXPECT_EQ(mixer.ActiveVoices(), AudioMixer::MaxVoices);
    // The tolerance covers the rounding that builds up over many float additions.
    EXPECT_NEAR(Pull(mixer, 1)[0], 0.01f * AudioMixer::MaxVoices, 1e-5f);
    // The newest voices are i = 5..36; the odd ones belong to owner 2.
    mixer.Stop(1);
    EXPECT_EQ(mixer.ActiveVoices(), 16);
    EXPECT_EQ(mixer.ActiveVoicesOf(2), 16);
    mixer.StopAll();
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST(AudioMixerTest, WithoutOutputPlayingIsANoOpThatIsStillCounted) {
    Testing::LogCapture logs;
    AudioMixer mixer(AudioOutput::None);
    EXPECT_FALSE(mixer.PlayOneShot(Constant(0.5f, 10)));
    EXPECT_FALSE(mixer.PlayOneShot(nullptr));
    EXPECT_EQ(mixer.ActiveVoices(), 0);
    // The null clip counts as a request too.
    EXPECT_EQ(mixer.OneShotsRequested(), 2u);
    EXPECT_TRUE(logs.Lines(LogLevel::Warning).empty());
}

TEST(AudioMixerTest, AFailedDeviceLogsOneWarningAndStaysSilent) {
    AudioDriverOverride driver("no-such-driver");
    Testing::LogCapture logs;
    AudioMixer mixer(AudioOutput::Device);
    EXPECT_FALSE(mixer.HasDevice());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(mixer.PlayOneShot(Constant(0.5f, 10)));
    const auto warnings = logs.Lines(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    // Searching backwards from position 0 can match only there, so this tests the prefix and
    // leaves the reason in the brackets free.
    EXPECT_EQ(warnings[0].rfind("[AudioMixer] No audio output (", 0), 0u) << warnings[0];
}

TEST(AudioMixerTest, TheDeviceCallbackPlaysAClipToItsEnd) {
    AudioDriverOverride driver("dummy");
    AudioMixer mixer(AudioOutput::Device);
    ASSERT_TRUE(mixer.HasDevice()) << SDL_GetError();
    ASSERT_TRUE(mixer.PlayOneShot(Constant(0.5f, 2205, 22050)));  // 0.1 s
    // The audio thread runs in real time, so the wait is bounded at 3 s. Unsigned subtraction
    // stays right even if the tick counter wraps.
    const std::uint32_t start = SDL_GetTicks();
    while (mixer.ActiveVoices() > 0 && SDL_GetTicks() - start < 3000) SDL_Delay(5);
    EXPECT_EQ(mixer.ActiveVoices(), 0) << "the audio thread consumed the voice";
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.RegisterScene("A", [](Scene&) {});
        engine.Boot("A");
        source = engine.ActiveScene().CreateObject("speaker")->AddComponent<AudioSource>();
    }
    // Declared before the source, so it is destroyed after the fixture has dropped its pointer to
    // the component.
    Engine engine{EngineOptions{.headless = true, .renderEveryFrame = false, .audio = AudioOutput::Manual}};
    std::shared_ptr<AudioSource> source;
};

TEST_F(AudioSourceTest, PlaysAtItsVolumeAndStopsWhenDisabledOrDestroyed) {
    auto clip = Constant(0.5f, 10000);
    source->SetVolume(0.22f);
    source->PlayOneShot(clip);
    source->PlayOneShot(clip, 0.5f);
    EXPECT_TRUE(source->IsPlaying());
    // The source's volume scales both shots, one at 1 and one at 0.5: 0.5 * 0.22 * 1.5 = 0.165.
    EXPECT_NEAR(Pull(engine.GetAudio(), 1)[0], 0.5f * 0.22f * 1.5f, 1e-6f);

    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    source->PlayOneShot(clip);
    EXPECT_EQ(engine.GetAudio().ActiveVoices(), 0) << "a disabled source plays nothing";

    source->SetEnabled(true);
    source->PlayOneShot(clip);
    auto other = engine.ActiveScene().CreateObject("other")->AddComponent<AudioSource>();
    other->PlayOneShot(clip);
    source->Object().Destroy();
    // The count is taken after a full step, once the destruction has been carried out.
    engine.Step(Platform::FixedStep);
    EXPECT_EQ(engine.GetAudio().ActiveVoices(), 1) << "only the destroyed source's sound stops";
    EXPECT_TRUE(other->IsPlaying());
}

}  // namespace
}  // namespace Match3::Platform
