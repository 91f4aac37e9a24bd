// The victory screen's contents on the frame's panel: the title, three stars that fly in one by one and
// burst into sparks as the last one lands, the reward and streak lines counting up to their values,
// and the way on. Everything moves on real time and has settled after SettleSeconds.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "UI/Shell/ShellScreen.h"

namespace Match3::Platform {
class GameObject;
class ScreenParticles;
}  // namespace Match3::Platform

namespace Match3::UI {

class VictoryScreen : public ShellScreen {
public:
    using ShellScreen::ShellScreen;

    // The stars: the rise they fly in from (reference units), the wait before the first, the step
    // between two, and each one's flight.
    static constexpr float StarFlight = 260.0f;
    static constexpr float StarDelay = 0.1f;
    static constexpr float StarStep = 0.2f;
    static constexpr float StarSeconds = 0.35f;
    // When the last star lands.
    static constexpr float LastLanding = StarDelay + 2.0f * StarStep + StarSeconds;
    // The reward and the streak count from zero while the stars fly.
    static constexpr float CountDelay = StarDelay + StarSeconds;
    static constexpr float CountSeconds = LastLanding - CountDelay + 0.15f;
    // Longest life of the burst's particles.
    static constexpr float BurstSeconds = 1.3f;
    // Every motion of the screen is over after this.
    static constexpr float SettleSeconds = LastLanding + BurstSeconds;

    // The reward and streak lines with the counts at `progress` (0..1) of their way up; at 1 the exact
    // lines of the win.
    static std::string RewardText(float progress, int streak, bool super);

    // Fills the frame's fresh victory panel for the won level `completed`.
    void Build(const std::shared_ptr<Platform::GameObject>& panel, int completed);

private:
    void AddStars(const std::shared_ptr<Platform::GameObject>& panel, float y);
    void CountUp(const std::shared_ptr<Platform::TextLabel>& label, int streak, bool super);
    // The burst of star number `star` landing, at the element `at` (the star, or for the last one the
    // whole row, which bursts bigger).
    static void Burst(const std::weak_ptr<Platform::ScreenParticles>& layer,
                      const std::weak_ptr<Platform::GameObject>& at, std::size_t star);
};

}  // namespace Match3::UI
