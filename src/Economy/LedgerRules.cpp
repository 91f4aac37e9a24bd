// The ledgers' pure arithmetic, kept apart from the preference store so the game's web server applies
// the same rules without the engine.
#include "Economy/LedgerRules.h"

#include <algorithm>

namespace Match3::Economy {

// Keeps lives and their timer as plain numbers the caller stores: a count, the moment the next
// life is due, and 0 for that moment when lives are full.
LedgerRules::Regeneration LedgerRules::Regenerate(int count, std::int64_t scheduled, std::int64_t now) {
    constexpr int Capacity = Catalogue::Capacity;
    constexpr int RefillSeconds = Catalogue::RefillSeconds;
    if (count >= Capacity) return {Capacity, 0};
    const int c = std::max(count, 0);
    std::int64_t s = scheduled;
    // An unset due moment, or one more than a full interval ahead, starts a fresh interval.
    if (scheduled <= 0 || scheduled > now + RefillSeconds) s = now + RefillSeconds;
    if (now < s) return {c, s};
    // The life due at s itself counts: now == s gives 1, now == s + RefillSeconds gives 2.
    const std::int64_t due = (now - s) / RefillSeconds + 1;
    const int k = static_cast<int>(std::min<std::int64_t>(Capacity - c, due));
    const int regained = c + k;
    return {regained, regained == Capacity ? 0 : s + std::int64_t{k} * RefillSeconds};
}

void LedgerRules::LoseLife(int& lives, std::int64_t& next, std::int64_t now) {
    // Tested before the decrement, so a timer already running keeps its moment.
    if (lives == Catalogue::Capacity) next = now + Catalogue::RefillSeconds;
    lives = std::max(0, lives - 1);
}

bool LedgerRules::Refill(int& lives, std::int64_t& next, int& diamonds) {
    if (lives >= Catalogue::Capacity || !Pay(diamonds, Catalogue::RefillPrice)) return false;
    lives = Catalogue::Capacity;
    next = 0;
    return true;
}

}  // namespace Match3::Economy
