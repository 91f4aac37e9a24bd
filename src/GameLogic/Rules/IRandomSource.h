// The uniform integer draws the board rules need, behind a seam so rules stay free of the engine
// and tests can script the draws.
#pragma once

namespace Match3::GameLogic {

class IRandomSource {
public:
    virtual ~IRandomSource() = default;
    // Uniform in 0 .. n - 1; n must be positive.
    virtual int Next(int n) = 0;
};

}  // namespace Match3::GameLogic
