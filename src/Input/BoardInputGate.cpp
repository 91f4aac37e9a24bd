// The board input gate's two registrations.
#include "Input/BoardInputGate.h"

#include "Core/WeakSlot.h"

namespace Match3::Input {

using Blocker = Core::WeakSlot<IBoardBlocker>;
using Targets = Core::WeakSlot<IPointerTargets>;

// Each interface type has its own slot, so registering a blocker leaves the pointer targets
// untouched.
void BoardInputGate::RegisterBlocker(std::weak_ptr<IBoardBlocker> blocker) { Blocker::Register(std::move(blocker)); }

void BoardInputGate::RegisterPointerTargets(std::weak_ptr<IPointerTargets> targets) {
    Targets::Register(std::move(targets));
}

// The gate keeps no answer of its own, so callers ask again whenever they need the current state.
bool BoardInputGate::BlockBoard() {
    return Blocker::AskOr(false, [](const IBoardBlocker& blocker) { return blocker.BlockBoard(); });
}

bool BoardInputGate::OverButton(Platform::Vec2 screenPoint) {
    // The point is passed on unconverted, so it must already be in the provider's screen
    // coordinates.
    return Targets::AskOr(false, [screenPoint](const IPointerTargets& targets) { return targets.OverButton(screenPoint); });
}

}  // namespace Match3::Input
