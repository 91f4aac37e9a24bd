// The random draws of one attempt at a level. One seed decides them all: the cubes of the board's
// random cells and of every refill come from the cube lane, the rules' other draws (the rescue
// shuffle, the rockets a light ball makes of its targets) from the rule lane, so the seed and the
// moves alone decide the board at every step. Visual draws never come from here.
#pragma once

#include <cstdint>
#include <random>

#include "Grid/Cell.h"
#include "Platform/System/Random.h"

namespace Match3::Grid {

class LevelStream {
public:
    // Names the rule lane's seed among the streams derived from one seed.
    static constexpr std::uint64_t RuleLaneSalt = 0x72657363756521ull;

    explicit LevelStream(std::uint64_t seed);

    std::uint64_t Seed() const { return _seed; }

    // A cube uniform over the four colours.
    Cell DrawCube();

    // Rule lane: uniform in 0 .. n - 1; throws std::invalid_argument for n <= 0.
    int Next(int n) { return static_cast<int>(_rules.Range(0, static_cast<std::int64_t>(n) - 1)); }
    // Rule lane: a fair yes or no.
    bool Flip() { return _rules.Value() > 0.5f; }

private:
    std::uint64_t _seed;
    std::mt19937 _cubes;
    Platform::Random _rules;
};

}  // namespace Match3::Grid
