// The rewards screen (the daily gift and the chest of five wins) and the estate's tasks (a renovation
// for three stars): claims the player makes from home.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Math/Vector.h"
#include "UI/Shell/ShellScreen.h"

namespace Match3::Platform {
class Button;
class GameObject;
class Image;
}  // namespace Match3::Platform

namespace Match3::UI {

class RewardScreens : public ShellScreen {
public:
    using ShellScreen::ShellScreen;

    void ShowRewards();
    void ShowTasks();

    // The tasks' stars ("Task star"): lit for each star held towards a renovation, dark for the rest.
    static constexpr Platform::Color LitStar{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Platform::Color DarkStar{0.25f, 0.2f, 0.4f, 0.8f};

private:
    // Claims `reward` through the wallet; the dialog's body shows `success` or the refusal, and a
    // granted claim runs `granted`.
    void Claim(const std::string& reward, const std::string& success, std::function<void()> granted = {});
    // The tasks' row of stars, one for each star of a renovation's price, lit for the stars held.
    void AddStarRow(const std::shared_ptr<Platform::GameObject>& panel, float y);
    void LightStars();

    static constexpr float StarSize = 150.0f;

    std::weak_ptr<Platform::Button> dailyButton;
    std::vector<std::weak_ptr<Platform::Image>> stars;
};

}  // namespace Match3::UI
