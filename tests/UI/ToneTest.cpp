// The generated chirps: lengths, range, envelope and rising pitch.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "UI/Tone.h"

namespace Match3::UI {
namespace {

std::vector<float> Samples(const Platform::AudioClip& clip) {
    std::vector<float> data(static_cast<std::size_t>(clip.Samples()));
    clip.GetData(data, 0);
    return data;
}

// Upward zero crossings in a stretch of samples: the pitch times the stretch's length.
int Crossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int count = 0;
    for (std::size_t i = from + 1; i < to; ++i) count += (s[i - 1] < 0.0f && s[i] >= 0.0f) ? 1 : 0;
    return count;
}

TEST(ToneTest, TheThreeSoundsHaveTheirLengthsAndStayInRange) {
    struct Case {
        float frequency, duration;
        int samples;
    };
    for (const Case c : {Case{540.0f, 0.1f, 2205}, Case{110.0f, 0.25f, 5512}, Case{880.0f, 0.45f, 9922}}) {
        const auto clip = Tone(c.frequency, c.duration);
        EXPECT_EQ(clip->Name(), "Mendrel generated sound");
        EXPECT_EQ(clip->Frequency(), 22050);
        ASSERT_EQ(clip->Samples(), c.samples) << c.frequency;
        const auto s = Samples(*clip);
        EXPECT_EQ(s.front(), 0.0f);
        EXPECT_NEAR(s.back(), 0.0f, 1e-5f);
        float peak = 0.0f;
        for (float v : s) peak = std::max(peak, std::fabs(v));
        EXPECT_LE(peak, 0.6f);
        EXPECT_GT(peak, 0.5f) << "the envelope starts at full level";
    }
}

TEST(ToneTest, TheEnvelopeFallsAndThePitchRises) {
    const auto s = Samples(*Tone(540.0f, 0.45f));
    // The first and last 0.1 s: 540 -> 568 Hz against 624 -> 652 Hz, about 55 against 64 cycles.
    const int early = Crossings(s, 0, 2205);
    const int late = Crossings(s, s.size() - 2205, s.size());
    EXPECT_NEAR(early, 55, 2);
    EXPECT_NEAR(late, 64, 2);
    // Quadratic fade: halfway the level is a quarter of the start's.
    float firstPeak = 0.0f;
    float middlePeak = 0.0f;
    for (std::size_t i = 0; i < 100; ++i) firstPeak = std::max(firstPeak, std::fabs(s[i]));
    for (std::size_t i = s.size() / 2; i < s.size() / 2 + 100; ++i) middlePeak = std::max(middlePeak, std::fabs(s[i]));
    EXPECT_NEAR(middlePeak / firstPeak, 0.25f, 0.03f);
}

TEST(ToneTest, ABadDurationIsRefused) {
    EXPECT_EQ(Tone(440.0f, 0.0f)->Samples(), 0);
    EXPECT_THROW(Tone(440.0f, -1.0f), std::invalid_argument);
    EXPECT_THROW(Tone(440.0f, std::nanf("")), std::invalid_argument);
}

}  // namespace
}  // namespace Match3::UI
