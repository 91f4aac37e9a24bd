// The tween clock: creates tweens, sequences and delayed calls and advances them every frame on the
// scaled or the real clock. Usable without an engine: create one and call Update yourself.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "Platform/Math/Vector.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Tween/Ease.h"
#include "Platform/Tween/PropertyTween.h"
#include "Platform/Tween/Sequence.h"
#include "Platform/Tween/Tween.h"

namespace Match3::Platform {

struct TweenSettings {
    // Accepted for completeness; tweens are never recycled, since callers keep them by shared pointer.
    bool recycle = false;
    // On: a tween whose target died stops touching it quietly and still completes on schedule.
    // Off: touching a dead target logs an error and kills the tween (it never completes).
    bool safeMode = true;
};

class TweenManager {
public:
    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    // Kills whatever is left, so callbacks holding their own tween do not keep it alive.
    ~TweenManager();

    // Applies to tweens created from now on.
    void Configure(TweenSettings settings) { _settings = settings; }
    const TweenSettings& Settings() const { return _settings; }
    // Kills every tween without completing it.
    void Reset();

    // Advances scaled tweens by `scaledDelta` and unscaled tweens and delayed calls by `unscaledDelta`.
    // Tweens created before this call play from it on; tweens created during it wait for the next one.
    void Update(float scaledDelta, float unscaledDelta);

    // --- Scene object properties (the tween's target is the object) ---
    TweenPtr Move(const ObjectHandle& object, Vec3 worldEnd, float duration);
    TweenPtr MoveLocal(const ObjectHandle& object, Vec3 localEnd, float duration);
    TweenPtr Scale(const ObjectHandle& object, Vec3 localEnd, float duration);
    TweenPtr Scale(const ObjectHandle& object, float uniformEnd, float duration);
    // Local z rotation in degrees.
    TweenPtr Rotate(const ObjectHandle& object, float degreesEnd, float duration);
    // Swings the local scale / local position out by `punch` and back, overshooting by `elasticity`
    // (0..1) per swing, `vibrato` times; exactly at rest at the end.
    TweenPtr PunchScale(const ObjectHandle& object, Vec3 punch, float duration, int vibrato = 1,
                        float elasticity = 0.5f);
    TweenPtr PunchPosition(const ObjectHandle& object, Vec3 punch, float duration, int vibrato = 1,
                           float elasticity = 0.5f);

    // --- Colour of anything with `Color GetColor() const` and `void SetColor(Color)` (target: that thing) ---
    // `target` is a std::weak_ptr or std::shared_ptr to it; the tween only keeps a weak one.
    template <class Handle>
    TweenPtr Color(const Handle& target, Platform::Color end, float duration) {
        using T = typename Handle::element_type;
        const std::weak_ptr<T> weak = target;
        auto tween = std::make_shared<ValueTween<Platform::Color>>(
            TweenKey{},
            Bind<Platform::Color>(
                weak, [](T& t) { return t.GetColor(); }, [](T& t, const Platform::Color& c) { t.SetColor(c); }),
            end, duration);
        return Adopt(tween, KeyOf(weak));
    }
    // Only the alpha channel, so it can run beside a colour tween of the same target.
    template <class Handle>
    TweenPtr Alpha(const Handle& target, float end, float duration) {
        using T = typename Handle::element_type;
        const std::weak_ptr<T> weak = target;
        auto tween = std::make_shared<ValueTween<float>>(
            TweenKey{},
            Bind<float>(
                weak, [](T& t) { return t.GetColor().a; },
                [](T& t, const float& a) {
                    Platform::Color c = t.GetColor();
                    c.a = a;
                    t.SetColor(c);
                }),
            end, duration);
        return Adopt(tween, KeyOf(weak));
    }

    // --- Any float, Vec3 or Color through a getter and a setter, while `liveness` (a std::weak_ptr or
    // std::shared_ptr to anything) is alive ---
    template <class T, class Handle>
        requires(std::is_same_v<T, float> || std::is_same_v<T, Vec3> || std::is_same_v<T, Platform::Color>)
    TweenPtr To(const Handle& liveness, std::type_identity_t<std::function<T()>> getter,
                std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
        const std::weak_ptr<typename Handle::element_type> weak = liveness;
        Accessor<T> access{[weak, getter]() -> std::optional<T> {
                               if (!IsAlive(weak)) return std::nullopt;
                               return getter();
                           },
                           [weak, setter](const T& value) {
                               if (!IsAlive(weak)) return false;
                               setter(value);
                               return true;
                           }};
        return Adopt(std::make_shared<ValueTween<T>>(TweenKey{}, std::move(access), end, duration), nullptr);
    }

    // --- Timing ---
    std::shared_ptr<Sequence> CreateSequence();
    // A sequence holding only an interval: completes after `duration` (on the next tick for 0).
    std::shared_ptr<Sequence> Empty(float duration = 0.0f);
    // A tween with nothing to play that completes on the next tick, for an animation that is not shown.
    // Lighter than Empty(): nothing can be added to it, and once finished and held by nobody it is
    // handed out again, so keep it by shared pointer, never by weak handle.
    TweenPtr NextTick();
    // Runs `call` after `realSeconds` of real time (unaffected by the time scale).
    TweenPtr DelayedCall(float realSeconds, Callback call);

    // --- Killing ---
    // Kills every tween (and sequence member) whose target is `target`; returns how many.
    // Without `complete` they never complete; with it they jump to their end and complete now.
    int Kill(const void* target, bool complete = false);
    template <class T>
    int Kill(const std::shared_ptr<T>& target, bool complete = false) {
        return Kill(static_cast<const void*>(target.get()), complete);
    }
    int KillAll(bool complete = false);

    // Tweens created and not yet finished (sequence members not counted).
    std::size_t ActiveCount() const;

private:
    template <class H>
    static const void* KeyOf(const std::weak_ptr<H>& handle) {
        return static_cast<const void*>(handle.lock().get());
    }
    TweenPtr Adopt(const TweenPtr& tween, const void* target);

    TweenSettings _settings;
    std::vector<TweenPtr> _running;
    std::vector<TweenPtr> _created;  // since the last Update began; they join the next one
    std::vector<TweenPtr> _spareTicks;  // finished next-tick tweens, reused once nobody else holds them
    bool _updating = false;
};

}  // namespace Match3::Platform
