// The board input gate's two registrations.
#include "Input/BoardInputGate.h"

namespace Match3::Input {
namespace {

// The two slots are independent, and both are empty until something registers.
struct Providers {
    std::weak_ptr<IBoardBlocker> blocker;
    std::weak_ptr<IPointerTargets> targets;
};

// A static inside the function is created on first use, so registering works even during static
// initialization.
Providers& Current() {
    static Providers providers;
    return providers;
}

}  // namespace

// A new registration replaces the previous one; there is no list.
void BoardInputGate::RegisterBlocker(std::weak_ptr<IBoardBlocker> blocker) { Current().blocker = std::move(blocker); }

void BoardInputGate::RegisterPointerTargets(std::weak_ptr<IPointerTargets> targets) {
    Current().targets = std::move(targets);
}

bool BoardInputGate::BlockBoard() {
    // The lock keeps the blocker alive during the call.
    const auto blocker = Current().blocker.lock();
    return blocker && blocker->BlockBoard();
}

bool BoardInputGate::OverButton(Platform::Vec2 screenPoint) {
    const auto targets = Current().targets.lock();
    return targets && targets->OverButton(screenPoint);
}

}  // namespace Match3::Input
