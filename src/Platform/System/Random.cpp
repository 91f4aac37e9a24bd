// Bounded draws by rejection, so no value of a range is favoured.
#include "Platform/System/Random.h"

#include <chrono>
#include <limits>
#include <stdexcept>
#include <string>

namespace Match3::Platform {
namespace {

std::optional<std::uint64_t>& ProcessSeedSlot() {
    static std::optional<std::uint64_t> seed;
    return seed;
}

// splitmix64: spreads a seed and a salt over all 64 bits, so neighbouring salts give unrelated streams.
std::uint64_t Mix(std::uint64_t value) {
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

}  // namespace

Random& Random::General() {
    static Random general = ProcessSeedSlot() ? Random(*ProcessSeedSlot()) : Random();
    return general;
}

void Random::SetProcessSeed(std::optional<std::uint64_t> seed) {
    ProcessSeedSlot() = seed;
    General().Seed(seed ? *seed : std::random_device{}());
}

std::optional<std::uint64_t> Random::ProcessSeed() { return ProcessSeedSlot(); }

std::uint64_t Random::Derive(std::uint64_t seed, std::uint64_t salt) { return Mix(seed ^ Mix(salt)); }

std::uint64_t Random::SeedFor(std::uint64_t salt) {
    if (const auto& seed = ProcessSeedSlot()) return Derive(*seed, salt);
    return Derive(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()), salt);
}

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
