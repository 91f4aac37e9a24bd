// The settings screen: the frame rate, the release check and the sound switch.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "UI/Shell/ShellScreen.h"

namespace Match3::Platform {
class Button;
}

namespace Match3::UI {

class SettingsScreen : public ShellScreen {
public:
    using ShellScreen::ShellScreen;

    void Show();

private:
    void Rate(int fps);
    void CheckRelease();

    // The frame-rate buttons with their rates.
    std::vector<std::pair<int, std::weak_ptr<Platform::Button>>> rateButtons;
};

}  // namespace Match3::UI
