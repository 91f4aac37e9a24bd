// Counters and balances are 32-bit: a step that would overflow stops at the limit instead of wrapping.
#pragma once

#include <limits>

namespace Match3::Economy {

constexpr int AddSaturated(int value, int amount) {
    if (amount > 0 && value > std::numeric_limits<int>::max() - amount) return std::numeric_limits<int>::max();
    if (amount < 0 && value < std::numeric_limits<int>::min() - amount) return std::numeric_limits<int>::min();
    return value + amount;
}

}  // namespace Match3::Economy
