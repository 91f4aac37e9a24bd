// The social hub: the community data loaded from the account server, shown as the player ranking and
// the player's clan, with clan creation, joining, leaving and the shared chests.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Data/AccountRecords.h"
#include "UI/Shell/ShellScreen.h"

namespace Match3::Platform {
class GameObject;
class TextLabel;
}  // namespace Match3::Platform

namespace Match3::UI {

class SocialHub : public ShellScreen {
public:
    using ShellScreen::ShellScreen;

    // Loads the community data, then shows the open tab; a guest gets the account screen instead.
    void Show();
    void Close();
    void Render();

    int Tab() const { return socialTab; }
    int Generation() const { return socialGeneration; }
    float Height() const { return socialY; }
    std::shared_ptr<Platform::GameObject> Content() const { return socialContent.lock(); }
    std::shared_ptr<Platform::TextLabel> StatusLine() const { return socialStatus.lock(); }

private:
    std::shared_ptr<Platform::GameObject> Container(float height);
    void Row(const std::string& title, const std::string& detail, const std::string& button,
             std::function<void()> action, bool disabled);
    void ClanAction(const std::string& action, const std::string& name, int clan, int step);

    // The last community reply, the tab shown, the rows' content and the height they use, the status
    // line, and the counter that drops replies to an earlier load.
    std::optional<Data::AccountReply> socialData;
    int socialTab = 0;
    std::weak_ptr<Platform::GameObject> socialContent;
    float socialY = 0.0f;
    std::weak_ptr<Platform::TextLabel> socialStatus;
    int socialGeneration = 0;
};

}  // namespace Match3::UI
