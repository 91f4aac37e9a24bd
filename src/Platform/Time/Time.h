// Frame time: real and scaled clocks, deltas, time scale, target frame rate and vertical sync.
#pragma once

#include <cstdint>

namespace Match3::Platform {

// The fixed step of a frame where the caller drives time (headless runs, the tool, tests, benchmarks): 1/60 s.
inline constexpr float FixedStep = 1.0f / 60.0f;

class Time {
public:
    // Seconds since the engine started, unaffected by the time scale.
    double RealTime() const { return _realTime; }
    // Scaled seconds since the engine started.
    double GameTime() const { return _gameTime; }
    float DeltaTime() const { return _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    std::int64_t FrameCount() const { return _frameCount; }

    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }

    // Frames per second the window loop aims for; -1 means as fast as presenting allows.
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    // 0 = off, 1 = wait for every vertical blank.
    int VSyncCount() const { return _vSyncCount; }
    void SetVSyncCount(int count) { _vSyncCount = count; }

    // Advances both clocks by one frame of `unscaledDelta` real seconds.
    void Advance(float unscaledDelta) {
        _unscaledDeltaTime = unscaledDelta;
        _deltaTime = unscaledDelta * _timeScale;
        _realTime += unscaledDelta;
        _gameTime += _deltaTime;
        ++_frameCount;
    }

private:
    double _realTime = 0.0;
    double _gameTime = 0.0;
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    float _timeScale = 1.0f;
    std::int64_t _frameCount = 0;
    int _targetFrameRate = 60;
    int _vSyncCount = 0;
};

}  // namespace Match3::Platform
