// Tweens of one value of a target held by a weak handle: from-to tweens and punches.
// The accessors say when the target has died, so the tween stops touching it (see Tween::LoseTarget).
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <type_traits>
#include <utility>

#include "Platform/Math/Vector.h"
#include "Platform/Tween/Tween.h"

namespace Match3::Platform {

// The object behind `handle`, or null when it has expired or (for scene objects and components) was destroyed.
template <class H>
std::shared_ptr<H> LockAlive(const std::weak_ptr<H>& handle) {
    auto locked = handle.lock();
    if constexpr (requires(const H& target) {
                      { target.IsAlive() } -> std::convertible_to<bool>;
                  }) {
        if (locked && !locked->IsAlive()) return nullptr;
    }
    return locked;
}

// Whether the thing behind a liveness handle (of any type, void included) is still there.
template <class H>
bool IsAlive(const std::weak_ptr<H>& handle) {
    if constexpr (std::is_void_v<H>) {
        return !handle.expired();
    } else {
        return LockAlive(handle) != nullptr;
    }
}

// Reads and writes one value of a target; nullopt / false once the target is gone.
template <class T>
struct Accessor {
    std::function<std::optional<T>()> get;
    std::function<bool(const T&)> set;
};

// An accessor over `handle` with get(H&) -> T and set(H&, T).
template <class T, class H, class Get, class Set>
Accessor<T> Bind(std::weak_ptr<H> handle, Get get, Set set) {
    return Accessor<T>{
        [handle, get]() -> std::optional<T> {
            auto target = LockAlive(handle);
            if (!target) return std::nullopt;
            return get(*target);
        },
        [handle, set](const T& value) {
            auto target = LockAlive(handle);
            if (!target) return false;
            set(*target, value);
            return true;
        }};
}

// Tweens one value from where it is when the tween starts to `end`.
template <class T>
class ValueTween : public Tween {
public:
    ValueTween(TweenKey key, Accessor<T> access, T end, float duration)
        : Tween(key, duration, Ease::Default), _access(std::move(access)), _to(end) {}

    T EndValue() const { return _to; }

protected:
    void OnStart() override {
        if (auto value = _access.get()) {
            _from = *value;
        } else {
            LoseTarget();
        }
    }

    void Evaluate(float position, int /*cycle*/) override {
        if (TargetLost()) return;
        const float length = CycleDuration();
        const float eased = EaseValue(GetEase(), length > 0.0f ? position / length : 1.0f);
        // The ends are set exactly, not through the interpolation's rounding.
        const T value = eased == 1.0f ? _to : eased == 0.0f ? _from : Lerp(_from, _to, eased);
        if (!_access.set(value)) LoseTarget();
    }

private:
    Accessor<T> _access;
    T _from{};
    T _to;
};

// The punch curve: `vibrato` swings out and back, each the previous one reversed and scaled by
// `elasticity`, after the first one out; exactly 0 at both ends.
inline float PunchCurve(float t, int vibrato, float elasticity) {
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    const int swings = vibrato + 1;
    const float along = t * static_cast<float>(swings);
    const int swing = std::min(static_cast<int>(along), swings - 1);
    const float amplitude = std::pow(-elasticity, static_cast<float>(swing));
    return amplitude * std::sin(std::numbers::pi_v<float> * (along - static_cast<float>(swing)));
}

// Swings a value out by `punch` and back around where it rests when the tween starts.
template <class T>
class PunchTween : public Tween {
public:
    PunchTween(TweenKey key, Accessor<T> access, T punch, float duration, int vibrato, float elasticity)
        : Tween(key, duration, Ease::Linear),
          _access(std::move(access)),
          _punch(punch),
          _vibrato(std::max(vibrato, 1)),
          _elasticity(std::clamp(elasticity, 0.0f, 1.0f)) {}

protected:
    void OnStart() override {
        if (auto value = _access.get()) {
            _rest = *value;
        } else {
            LoseTarget();
        }
    }

    void Evaluate(float position, int /*cycle*/) override {
        if (TargetLost()) return;
        const float length = CycleDuration();
        const float t = EaseValue(GetEase(), length > 0.0f ? position / length : 1.0f);
        const float offset = PunchCurve(t, _vibrato, _elasticity);
        const T value = offset == 0.0f ? _rest : _rest + _punch * offset;
        if (!_access.set(value)) LoseTarget();
    }

private:
    Accessor<T> _access;
    T _punch;
    T _rest{};
    int _vibrato;
    float _elasticity;
};

// Waits out its duration and then runs a call (a delayed call).
class CallTween : public Tween {
public:
    CallTween(TweenKey key, float duration, Callback call);

protected:
    void Evaluate(float /*position*/, int /*cycle*/) override {}
    void OnReachedEnd() override;
    void Release() override;

private:
    Callback _call;
};

}  // namespace Match3::Platform
