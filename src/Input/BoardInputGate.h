// Who may hold the board's pointer input: the in-level store overlay says when a dialog, a shell screen
// or an account request blocks the board, and the interface kit says whether a button or an input
// field lies under a screen point. Each registers itself here; with nothing registered the board is
// never blocked and no point lies over a button.
#pragma once

#include <memory>

#include "Platform/Math/Vector.h"

namespace Match3::Input {

class IBoardBlocker {
public:
    virtual ~IBoardBlocker() = default;
    virtual bool BlockBoard() const = 0;
};

class IPointerTargets {
public:
    virtual ~IPointerTargets() = default;
    // Whether a button or an input field (on a hit object or one of its ancestors) lies under the point.
    virtual bool OverButton(Platform::Vec2 screenPoint) const = 0;
};

class BoardInputGate {
public:
    BoardInputGate() = delete;

    // Held weakly: a provider that dies simply stops answering. An empty pointer unregisters.
    static void RegisterBlocker(std::weak_ptr<IBoardBlocker> blocker);
    static void RegisterPointerTargets(std::weak_ptr<IPointerTargets> targets);

    static bool BlockBoard();
    static bool OverButton(Platform::Vec2 screenPoint);
};

}  // namespace Match3::Input
