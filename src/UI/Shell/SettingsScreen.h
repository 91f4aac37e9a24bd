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

    // The sound button's speaker: with waves while sound is on, crossed out while it is off.
    static constexpr const char* SoundOnIcon = "Mendrel/Icons/SoundOn";
    static constexpr const char* SoundOffIcon = "Mendrel/Icons/SoundOff";

private:
    void Rate(int fps);
    void CheckRelease();
    // The sound button's speaker follows the sound setting.
    void ShowSound();


    // The frame-rate buttons with their rates.
    std::vector<std::pair<int, std::weak_ptr<Platform::Button>>> rateButtons;
    std::weak_ptr<Platform::Button> soundButton;
};

}  // namespace Match3::UI
