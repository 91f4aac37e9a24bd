// The home screen: the title and the estate's name over the estate, the status line and the buttons
// that open the other screens; in a level it is the pause menu, its play button resuming the level.
#pragma once

#include <memory>

#include "UI/Shell/ShellScreen.h"

namespace Match3::Platform {
class GameObject;
class TextLabel;
}  // namespace Match3::Platform

namespace Match3::UI {

class HomeScreen : public ShellScreen {
public:
    using ShellScreen::ShellScreen;

    void Build(const std::shared_ptr<Platform::GameObject>& root, bool inLevel);
    // Follows the status, the estate's name and the release notice once a frame.
    void Refresh();
    void Show(bool shown);
    bool Shown() const;
    std::shared_ptr<Platform::GameObject> Panel() const { return home.lock(); }
    std::shared_ptr<Platform::TextLabel> Status() const { return status.lock(); }

private:
    void Play();

    bool inLevel = false;
    std::weak_ptr<Platform::GameObject> home;
    std::weak_ptr<Platform::GameObject> updateNotice;
    std::weak_ptr<Platform::TextLabel> status;
    std::weak_ptr<Platform::TextLabel> subtitle;
};

}  // namespace Match3::UI
