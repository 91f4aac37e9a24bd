// Bounded draws by rejection, so no value of a range is favoured.
#include "Platform/System/Random.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace Match3::Platform {

Random::Random() : _engine((static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}()) {}

std::int64_t Random::Range(std::int64_t minInclusive, std::int64_t maxInclusive) {
    if (minInclusive > maxInclusive) {
        throw std::invalid_argument("Random range is empty: " + std::to_string(minInclusive) + ".." +
                                    std::to_string(maxInclusive));
    }
    const std::uint64_t span = static_cast<std::uint64_t>(maxInclusive) - static_cast<std::uint64_t>(minInclusive);
    std::uint64_t draw = _engine();
    if (span != std::numeric_limits<std::uint64_t>::max()) {
        const std::uint64_t count = span + 1;
        // Draws below 2^64 mod count are rejected: the rest is a whole number of copies of the range.
        const std::uint64_t threshold = (0 - count) % count;
        while (draw < threshold) draw = _engine();
        draw %= count;
    }
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(minInclusive) + draw);
}

float Random::Value() {
    // The top 24 bits fill a float's mantissa exactly, so the result never rounds up to 1.
    return static_cast<float>(_engine() >> 40) * (1.0f / 16777216.0f);
}

}  // namespace Match3::Platform
