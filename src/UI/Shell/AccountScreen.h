// The account screen: the sign-in and registration form for a guest, the signed-in player's name and
// status with refresh, sign-out and (for an admin) the administration page.
#pragma once

#include <memory>

#include "UI/Shell/ShellScreen.h"

namespace Match3::Platform {
class GameObject;
}

namespace Match3::UI {

class AccountScreen : public ShellScreen {
public:
    using ShellScreen::ShellScreen;

    void Show();

private:
    void ShowSignedIn(const std::shared_ptr<Platform::GameObject>& panel);
    void ShowForm(const std::shared_ptr<Platform::GameObject>& panel);
};

}  // namespace Match3::UI
