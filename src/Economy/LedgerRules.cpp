// The ledger's pure regeneration arithmetic, kept apart from the preference store so the game's web
// server applies the same rule without the engine.
#include <algorithm>

#include "Data/MendrelEconomy.h"

namespace Match3::Data {

MendrelEconomy::Regeneration MendrelEconomy::Regenerate(int count, std::int64_t scheduled, std::int64_t now) {
    if (count >= Capacity) return {Capacity, 0};
    const int c = std::max(count, 0);
    std::int64_t s = scheduled;
    if (scheduled <= 0 || scheduled > now + RefillSeconds) s = now + RefillSeconds;
    if (now < s) return {c, s};
    const std::int64_t due = (now - s) / RefillSeconds + 1;
    const int k = static_cast<int>(std::min<std::int64_t>(Capacity - c, due));
    const int regained = c + k;
    return {regained, regained == Capacity ? 0 : s + std::int64_t{k} * RefillSeconds};
}

}  // namespace Match3::Data
