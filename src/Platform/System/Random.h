// A seedable pseudo-random stream whose draws are the same on every platform, so a seed replays a run.
#pragma once

#include <cstdint>
#include <optional>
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

    // --- Process-wide seeding: one seed (the command line's --seed) replays every stream ---
    // The general generator shared by the game's casual draws.
    static Random& General();
    // Reseeds General() at once; streams created later take their seeds from SeedFor.
    // nullopt: back to unseeded (OS- or clock-seeded) streams.
    static void SetProcessSeed(std::optional<std::uint64_t> seed);
    static std::optional<std::uint64_t> ProcessSeed();
    // The seed for a stream named by `salt`: derived from the process seed when one is set,
    // else from the clock.
    static std::uint64_t SeedFor(std::uint64_t salt);
    // The seed of the stream named by `salt` among those derived from `seed`.
    static std::uint64_t Derive(std::uint64_t seed, std::uint64_t salt);

private:
    // mt19937_64 is fully specified by the standard, unlike the standard distributions.
    std::mt19937_64 _engine;
};

}  // namespace Match3::Platform
