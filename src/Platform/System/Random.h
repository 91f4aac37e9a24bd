// A seedable pseudo-random stream whose draws are the same on every platform, so a seed replays a run.
#pragma once

#include <cstdint>
#include <random>

namespace Match3::Platform {

class Random {
public:
    explicit Random(std::uint64_t seed) : _engine(seed) {}
    // Seeded from the operating system's random source.
    Random();

    void Seed(std::uint64_t seed) { _engine.seed(seed); }

    // Uniform in minInclusive..maxInclusive; throws std::invalid_argument when the range is empty.
    std::int64_t Range(std::int64_t minInclusive, std::int64_t maxInclusive);
    // Uniform in [0, 1).
    float Value();
    std::uint64_t Next() { return _engine(); }

private:
    // mt19937_64 is fully specified by the standard, unlike the standard distributions.
    std::mt19937_64 _engine;
};

}  // namespace Match3::Platform
