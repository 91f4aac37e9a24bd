// What the level interface asks of the menu shell: whether a shell screen covers the game, and the
// victory and connection dialogs it shows. The shell registers itself when it is created; until then
// (and in a scene without one) nothing covers the game and the level interface shows its own popups.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Core/WeakSlot.h"

namespace Match3::UI {

class IGameShell {
public:
    virtual ~IGameShell() = default;
    // A shell screen or dialog covers the game.
    virtual bool Blocked() const = 0;
    // The victory screen for the level just won.
    virtual void Victory(int completed) = 0;
    // The connection dialog with a message and a retry.
    virtual void NetworkFailure(const std::string& message, std::function<void()> retry) = 0;
};

// Register and Current come from the slot: a shell that dies reads as none.
class ShellLink : public Core::WeakSlot<IGameShell> {
public:
    // False without a shell.
    static bool Blocked();
};

}  // namespace Match3::UI
