// The registered booster-placement overlay.
#include "Core/BoosterPlacement.h"

#include <utility>

namespace Match3::Core {
namespace {

// A function-local static is created on first use, so registration works even during static
// initialisation.
std::weak_ptr<IBoosterPlacement>& Slot() {
    static std::weak_ptr<IBoosterPlacement> overlay;
    return overlay;
}

}  // namespace

void BoosterPlacement::Register(std::weak_ptr<IBoosterPlacement> overlay) { Slot() = std::move(overlay); }

std::shared_ptr<IBoosterPlacement> BoosterPlacement::Current() { return Slot().lock(); }

// The shared pointer from Current keeps the overlay alive between the check and the return.
std::shared_ptr<IBoosterPlacement> BoosterPlacement::Armed() {
    auto overlay = Current();
    if (overlay && overlay->PendingBooster().has_value()) return overlay;
    return nullptr;
}

}  // namespace Match3::Core
