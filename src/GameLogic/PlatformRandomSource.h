// The board rules' random draws served by the engine's seeded stream, so a seed replays a level.
#pragma once

#include "GameLogic/Rules/IRandomSource.h"
#include "Platform/System/Random.h"

namespace Match3::GameLogic {

class PlatformRandomSource final : public IRandomSource {
public:
    // Borrows the stream; its owner (the turn engine's per-level generator) outlives this adapter.
    explicit PlatformRandomSource(Platform::Random& random) : _random(random) {}

    // Throws std::invalid_argument for n <= 0.
    int Next(int n) override { return static_cast<int>(_random.Range(0, static_cast<std::int64_t>(n) - 1)); }

private:
    Platform::Random& _random;
};

}  // namespace Match3::GameLogic
