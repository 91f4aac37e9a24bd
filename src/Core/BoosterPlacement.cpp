// The registered booster-placement overlay.
#include "Core/BoosterPlacement.h"

namespace Match3::Core {

// The shared pointer from Current keeps the overlay alive between the check and the return.
std::shared_ptr<IBoosterPlacement> BoosterPlacement::Armed() {
    auto overlay = Current();
    if (overlay && overlay->PendingBooster().has_value()) return overlay;
    return nullptr;
}

}  // namespace Match3::Core
