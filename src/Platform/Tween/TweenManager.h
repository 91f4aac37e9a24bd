// The tween clock: owns running tweens, sequences and delayed calls and advances them every frame.
#pragma once

namespace Match3::Platform {

class TweenManager {
public:
    // Advances scaled tweens by `scaledDelta` and unscaled tweens and delayed calls by `unscaledDelta`.
    void Update(float scaledDelta, float unscaledDelta);
};

}  // namespace Match3::Platform
