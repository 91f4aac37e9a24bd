// The tween clock: factories for the property tweens, the frame update and killing by target.
#include "Platform/Tween/TweenManager.h"

#include <algorithm>
#include <utility>

#include "Platform/Engine/Guard.h"
#include "Platform/Scene/Transform.h"

namespace Match3::Platform {
namespace {

// Creates tweens, owns them while they run and drives their clocks. Each factory hands its new
// tween to Adopt, which queues it in _created; the next Update moves it to _running, seeks it by
// the frame's delta and sweeps out whatever has ended. A tween created by a callback during an
// Update therefore first moves in the following one. Tweens placed in a sequence are passed over
// at each stage, because the sequence seeks them. Property tweens reach their object through a
// weak handle, so they do not keep it alive.
Accessor<Vec3> WorldPosition(const ObjectHandle& object) {
    return Bind<Vec3>(
        object, [](GameObject& o) { return o.GetTransform().Position(); },
        [](GameObject& o, const Vec3& v) { o.GetTransform().SetPosition(v); });
}

Accessor<Vec3> LocalPosition(const ObjectHandle& object) {
    return Bind<Vec3>(
        object, [](GameObject& o) { return o.GetTransform().LocalPosition(); },
        [](GameObject& o, const Vec3& v) { o.GetTransform().SetLocalPosition(v); });
}

Accessor<Vec3> LocalScale(const ObjectHandle& object) {
    return Bind<Vec3>(
        object, [](GameObject& o) { return o.GetTransform().LocalScale(); },
        [](GameObject& o, const Vec3& v) { o.GetTransform().SetLocalScale(v); });
}

Accessor<float> LocalRotation(const ObjectHandle& object) {
    return Bind<float>(
        object, [](GameObject& o) { return o.GetTransform().LocalRotation(); },
        [](GameObject& o, const float& degrees) { o.GetTransform().SetLocalRotation(degrees); });
}

}  // namespace

// Enough for every wait of a busy frame; more than that are simply freed.
constexpr std::size_t MaxSpareTicks = 64;

// Callers may still hold tweens after the manager is gone; killing them leaves those inactive and
// without callbacks.
TweenManager::~TweenManager() { KillAll(false); }

TweenPtr TweenManager::Adopt(const TweenPtr& tween, const void* target) {
    // Applied here for new and reused tweens alike, since Rewind puts the flag back to true.
    tween->_safeMode = _settings.safeMode;
    tween->SetTarget(target);
    _created.push_back(tween);
    return tween;
}

TweenPtr TweenManager::Move(const ObjectHandle& object, Vec3 worldEnd, float duration) {
    return Adopt(std::make_shared<ValueTween<Vec3>>(TweenKey{}, WorldPosition(object), worldEnd, duration),
                 KeyOf(object));
}

TweenPtr TweenManager::MoveLocal(const ObjectHandle& object, Vec3 localEnd, float duration) {
    return Adopt(std::make_shared<ValueTween<Vec3>>(TweenKey{}, LocalPosition(object), localEnd, duration),
                 KeyOf(object));
}

TweenPtr TweenManager::Scale(const ObjectHandle& object, Vec3 localEnd, float duration) {
    return Adopt(std::make_shared<ValueTween<Vec3>>(TweenKey{}, LocalScale(object), localEnd, duration),
                 KeyOf(object));
}

TweenPtr TweenManager::Scale(const ObjectHandle& object, float uniformEnd, float duration) {
    return Scale(object, Vec3{uniformEnd, uniformEnd, uniformEnd}, duration);
}

// The angle is tweened as a plain number, not by the shortest way round: from 350 to 10 it turns
// back through 340 degrees.
TweenPtr TweenManager::Rotate(const ObjectHandle& object, float degreesEnd, float duration) {
    return Adopt(std::make_shared<ValueTween<float>>(TweenKey{}, LocalRotation(object), degreesEnd, duration),
                 KeyOf(object));
}

// The scale swings around its value at the moment the tween starts. With vibrato 1 and elasticity
// 0.5 there are two swings: the full punch at a quarter of the duration, then half of it the
// opposite way at three quarters.
TweenPtr TweenManager::PunchScale(const ObjectHandle& object, Vec3 punch, float duration, int vibrato,
                                  float elasticity) {
    return Adopt(
        std::make_shared<PunchTween<Vec3>>(TweenKey{}, LocalScale(object), punch, duration, vibrato, elasticity),
        KeyOf(object));
}

TweenPtr TweenManager::PunchPosition(const ObjectHandle& object, Vec3 punch, float duration, int vibrato,
                                     float elasticity) {
    return Adopt(
        std::make_shared<PunchTween<Vec3>>(TweenKey{}, LocalPosition(object), punch, duration, vibrato, elasticity),
        KeyOf(object));
}

std::shared_ptr<Sequence> TweenManager::CreateSequence() {
    auto sequence = std::make_shared<Sequence>(TweenKey{});
    Adopt(sequence, nullptr);
    return sequence;
}

std::shared_ptr<Sequence> TweenManager::Empty(float duration) {
    auto sequence = CreateSequence();
    // The test also keeps a negative duration from throwing in AppendInterval. Without an interval
    // the sequence has no length and, if nothing is added, completes in the next Update.
    if (duration > 0.0f) sequence->AppendInterval(duration);
    return sequence;
}

TweenPtr TweenManager::NextTick() {
    while (!_spareTicks.empty()) {
        TweenPtr tick = std::move(_spareTicks.back());
        _spareTicks.pop_back();
        // A count of 1 means that only this local pointer is left. A spare that someone still
        // holds must not come back to life in their hands, so it is let go and the next one is
        // tried.
        if (tick.use_count() == 1) {
            tick->Rewind();
            return Adopt(tick, nullptr);
        }
    }
    // Zero length and no call of its own: it reaches its end in its first Update, where a callback
    // set with OnComplete runs.
    TweenPtr tick = std::make_shared<CallTween>(TweenKey{}, 0.0f, nullptr);
    tick->_reusable = true;
    return Adopt(tick, nullptr);
}

TweenPtr TweenManager::DelayedCall(float realSeconds, Callback call) {
    auto tween = std::make_shared<CallTween>(TweenKey{}, realSeconds, std::move(call));
    // Counts real time, so the call still comes when the time scale is zero. With a null target,
    // Kill(target) cannot reach it.
    tween->SetUnscaled(true);
    return Adopt(tween, nullptr);
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    _updating = true;
    for (auto& tween : _created) {
        // A tween that joined a sequence since its creation is left behind, and clear() below
        // drops the manager's pointer to it.
        if (!tween->_nested) _running.push_back(std::move(tween));
    }
    _created.clear();
    // By index over a vector that does not change during the walk: new tweens go to _created,
    // killed ones stay until the sweep below.
    const std::size_t count = _running.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween& tween = *_running[i];
        // Checked at each tween's turn, because a callback run earlier in this walk may have
        // killed it or put it in a sequence.
        if (!tween.IsActive() || tween._nested) continue;
        // Set before the seek, so Sequence::Place refuses the tween from its first tick onwards.
        tween._ticked = true;
        const float time = tween._time + (tween._unscaled ? unscaledDelta : scaledDelta);
        // Completion and sequence callbacks have their own boundary; this one catches a throwing accessor.
        if (!Guarded("Tween", [&] { tween.GoTo(time); })) tween.MarkKilled();
    }
    // Survivors move down over the gaps and keep their order. If the second of three has ended,
    // the third moves to slot 1, kept becomes 2 and the last slot is erased.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _running.size(); ++i) {
        TweenPtr& tween = _running[i];
        if (tween->IsActive() && !tween->_nested) {
            if (kept != i) _running[kept] = std::move(tween);
            ++kept;
        } else if (!tween->_nested) {
            // Frees what the callbacks captured even if a caller still holds the finished tween.
            // Nested tweens skip this, as their sequence has yet to play them.
            tween->Release();
            // A tick still held elsewhere may go in too; NextTick checks for that when taking it
            // out.
            if (tween->_reusable && _spareTicks.size() < MaxSpareTicks) _spareTicks.push_back(std::move(tween));
        }
    }
    _running.erase(_running.begin() + static_cast<std::ptrdiff_t>(kept), _running.end());
    _updating = false;
}

int TweenManager::Kill(const void* target, bool complete) {
    // Null is the target of tweens that have none, such as new sequences and delayed calls, and
    // must not match them all.
    if (!target) return 0;
    int killed = 0;
    // Only the tweens that exist now: completions may create new tweens for the same target.
    const std::size_t running = _running.size();
    const std::size_t created = _created.size();
    for (std::size_t i = 0; i < running; ++i) {
        auto tween = _running[i];
        // Nested tweens are reached through their sequence's KillByTarget, so none is counted
        // twice.
        if (!tween->_nested) killed += tween->KillByTarget(target, complete);
    }
    for (std::size_t i = 0; i < created && i < _created.size(); ++i) {
        // The pointer is copied because completing can create tweens, and a growing _created may
        // move its elements.
        auto tween = _created[i];
        if (!tween->_nested) killed += tween->KillByTarget(target, complete);
    }
    return killed;
}

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    // Copies: completing may create tweens and so grow the lists.
    const auto running = _running;
    const auto created = _created;
    for (const auto* list : {&running, &created}) {
        for (const auto& tween : *list) {
            // Members go down with their sequence. Activity is tested at each turn, as completing
            // an earlier tween may have ended this one.
            if (tween->_nested || !tween->IsActive()) continue;
            tween->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

void TweenManager::Reset() {
    KillAll(false);
    // During an Update the walk still indexes _running, so the killed tweens stay in place for its
    // sweep; those in _created go with the next one.
    if (!_updating) {
        _running.clear();
        _created.clear();
    }
}

std::size_t TweenManager::ActiveCount() const {
    std::size_t count = 0;
    for (const auto* list : {&_running, &_created}) {
        for (const auto& tween : *list) {
            // A sequence counts as one however many members it has, and ended tweens awaiting the
            // sweep do not count.
            if (!tween->_nested && tween->IsActive()) ++count;
        }
    }
    return count;
}

CallTween::CallTween(TweenKey key, float duration, Callback call)
    : Tween(key, duration, Ease::Linear), _call(std::move(call)) {}

void CallTween::OnReachedEnd() {
    if (!_call) return;
    // Taken out before it runs, so it runs at most once even if a looping sequence brings this
    // tween to its end again.
    auto call = std::move(_call);
    _call = nullptr;
    Guarded("Delayed call", call);
}

void CallTween::Release() {
    Tween::Release();
    // Dropping the call frees its captures at once when the tween is killed before its time.
    _call = nullptr;
}

}  // namespace Match3::Platform
