// The home screen: the title and the estate's name over the estate, the status line on its band (a
// heart and a diamond at the ends of its first line) and the buttons that open the other screens; in a
// level it is the pause menu, its play button resuming the level.
#pragma once

#include <memory>
#include <string>

#include "Platform/Text/TextBlock.h"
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

    // Reference units between the status line's first line and the icons at its ends, and their size.
    static constexpr float IconGap = 14.0f;
    static constexpr float IconSize = 52.0f;
    // The band under the status line (beside the line's label) and the icons on the label.
    static constexpr const char* BandName = "Status band";
    static constexpr const char* IconName = "Status icon";

private:
    void Play();
    // Puts the heart and the diamond at the ends of the status text's first line.
    void PlaceIcons(const std::string& text);

    bool inLevel = false;
    std::weak_ptr<Platform::GameObject> home;
    std::weak_ptr<Platform::GameObject> updateNotice;
    std::weak_ptr<Platform::TextLabel> status;
    std::weak_ptr<Platform::TextLabel> subtitle;
    std::weak_ptr<Platform::GameObject> heart;
    std::weak_ptr<Platform::GameObject> diamond;
    // The status text and its first line measured as drawn, their pictures kept until the text changes.
    Platform::TextBlock measuredText;
    Platform::TextBlock measuredLine;
};

}  // namespace Match3::UI
