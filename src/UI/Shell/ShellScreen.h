// What every screen family of the shell shares: the frame it is built on. The frame owns its screens,
// so an action that finds the frame alive finds its screen alive too.
#pragma once

#include <functional>
#include <utility>

#include "UI/Shell/GameShell.h"

namespace Match3::UI {

class ShellScreen {
public:
    explicit ShellScreen(GameShell& shell) : frame(shell) {}
    virtual ~ShellScreen() = default;
    ShellScreen(const ShellScreen&) = delete;
    ShellScreen& operator=(const ShellScreen&) = delete;

protected:
    static constexpr Platform::Color White = GameShell::White;
    static constexpr Platform::Color Gold = GameShell::Gold;

    GameShell& Frame() const { return frame; }
    // Runs `call` later only while the frame, and so this screen, is alive.
    std::function<void()> Guard(std::function<void()> call) const {
        return frame.Guard([call = std::move(call)](GameShell&) { call(); });
    }

    // The shell's layout helpers.
    template <class... Args>
    static auto Text(Args&&... args) {
        return GameShell::Text(std::forward<Args>(args)...);
    }
    template <class... Args>
    static auto Btn(Args&&... args) {
        return GameShell::Btn(std::forward<Args>(args)...);
    }
    template <class... Args>
    static auto Rect(Args&&... args) {
        return GameShell::Rect(std::forward<Args>(args)...);
    }

private:
    GameShell& frame;
};

}  // namespace Match3::UI
