// The rewards screen (the daily gift and the chest of five wins) and the estate's tasks (a renovation
// for three stars): claims the player makes from home.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "UI/Shell/ShellScreen.h"

namespace Match3::Platform {
class Button;
}  // namespace Match3::Platform

namespace Match3::UI {

class RewardScreens : public ShellScreen {
public:
    using ShellScreen::ShellScreen;

    void ShowRewards();
    void ShowTasks();

private:
    // Claims `reward` through the wallet; the dialog's body shows `success` or the refusal, and a
    // granted claim runs `granted`.
    void Claim(const std::string& reward, const std::string& success, std::function<void()> granted = {});
    std::weak_ptr<Platform::Button> dailyButton;
};

}  // namespace Match3::UI
