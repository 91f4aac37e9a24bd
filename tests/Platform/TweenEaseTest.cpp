// Easing curves: exact endpoints, the shapes that matter (back overshoot, default = quadratic out) and names.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Platform/Tween/Ease.h"
#include "Support/TestSupport.h"

namespace Match3::Platform {
namespace {

// Samples the easing functions at their ends, at the middle and across the range, then looks
// curves up by name. This list drives both the endpoint test and the round trip through names, so
// a curve missing from it gets neither check. The name test also captures the log, because an
// unknown name is reported there and not by an error.
constexpr Ease kAll[] = {Ease::Linear,  Ease::InSine,   Ease::OutSine, Ease::InQuad,  Ease::OutQuad,
                         Ease::InCubic, Ease::OutCubic, Ease::InBack,  Ease::OutBack, Ease::Default};

TEST(TweenEase, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne) {
    for (Ease ease : kAll) {
        SCOPED_TRACE(std::string(EaseName(ease)));
        // The ends are compared exactly, without a tolerance, so that an eased value lands on its
        // target and not just beside it.
        EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f);
        // Input outside 0 to 1 is clamped, even for the back curves, whose results leave that
        // range only in between.
        EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f);
    }
}

TEST(TweenEase, ShapesAtTheMiddleAndTheBackCurvesLeaveTheRange) {
    struct Case {
        Ease ease;
        float atHalf;
    };
    // The values follow from the formulas: OutQuad gives 1 - 0.5 * 0.5 = 0.75 and InSine gives 1 -
    // cos(45 degrees), about 0.2929. OutBack mirrors InBack, so their two values add up to 1.
    const Case cases[] = {
        {Ease::Linear, 0.5f},    {Ease::InQuad, 0.25f},     {Ease::OutQuad, 0.75f},     {Ease::Default, 0.75f},
        {Ease::InCubic, 0.125f}, {Ease::OutCubic, 0.875f},  {Ease::InSine, 0.2928932f}, {Ease::OutSine, 0.7071068f},
        {Ease::InBack, -0.0876975f}, {Ease::OutBack, 1.0876975f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)));
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.atHalf, 1e-5f);
    }
    float highest = 0.0f;
    float lowest = 0.0f;
    // The samples run from 0.01 to 0.99, leaving out the clamped ends, where no overshoot can
    // show.
    for (int i = 1; i < 100; ++i) {
        highest = std::max(highest, EaseValue(Ease::OutBack, static_cast<float>(i) / 100.0f));
        lowest = std::min(lowest, EaseValue(Ease::InBack, static_cast<float>(i) / 100.0f));
    }
    EXPECT_GT(highest, 1.05f);
    EXPECT_LT(lowest, -0.05f);
}

TEST(TweenEase, NamesFromDataAndTheWarningForAnUnknownOne) {
    struct Case {
        const char* name;
        Ease ease;
    };
    // Case and dashes do not matter, the direction may come before or after the curve, and
    // "quadratic" is accepted for Quad.
    const Case cases[] = {{"OutBack", Ease::OutBack},   {"out-back", Ease::OutBack},   {"back-in", Ease::InBack},
                          {"sine-in", Ease::InSine},    {"SINE-OUT", Ease::OutSine},   {"quadratic-in", Ease::InQuad},
                          {"cubic-in", Ease::InCubic},  {"cubic-out", Ease::OutCubic}, {"linear", Ease::Linear},
                          {"Default", Ease::Default}};
    Testing::LogCapture log;
    for (const auto& c : cases) EXPECT_EQ(EaseFromName(c.name), c.ease) << c.name;
    // Each curve's own name must lead back to it, so a name written out can be read in again.
    for (Ease ease : kAll) EXPECT_EQ(EaseFromName(EaseName(ease)), ease) << EaseName(ease);
    // The capture began before the lookups, so an empty log shows that no known name gave a
    // warning.
    EXPECT_TRUE(log.Lines().empty());

    // An unknown name does not fail; it yields the default curve and logs a single warning that
    // quotes the name.
    EXPECT_EQ(EaseFromName("OutBounce"), Ease::Default);
    ASSERT_EQ(log.Lines(LogLevel::Warning).size(), 1u);
    EXPECT_EQ(log.Lines(LogLevel::Warning)[0], "[Tween] Unknown ease \"OutBounce\"; using the default.");
}

}  // namespace
}  // namespace Match3::Platform
