// A tween: a pure function of its own clock. The manager (or an enclosing sequence) seeks it to
// t + dt each tick; delay, loops, ease and completion are worked out from that time alone.
#pragma once

#include <functional>
#include <memory>

#include "Platform/Tween/Callback.h"
#include "Platform/Tween/Ease.h"

namespace Match3::Platform {

class TweenManager;
class Sequence;

enum class LoopType {
    Restart,  // every cycle plays from the start
    Yoyo,     // odd cycles play backwards
};

// Only the manager creates tweens, so that every tween has a clock that drives it.
class TweenKey {
    friend class TweenManager;
    TweenKey() = default;
};

class Tween {
public:
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween() = default;

    // Runs once, in a later TweenManager::Update (never inside the call that created the tween).
    // Replaces an earlier callback. A killed tween never runs it unless killed with complete = true.
    Tween& OnComplete(Callback callback);
    Tween& SetEase(Ease ease);
    // count = -1 loops forever (inside a sequence such a tween plays once); 0 is treated as 1.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // Runs on real time, unaffected by the time scale. Ignored for a member of a sequence.
    Tween& SetUnscaled(bool unscaled = true);
    // The key that TweenManager::Kill(target) matches; property tweens start with their target object.
    Tween& SetTarget(const void* key);

    // Stops the tween for good. With complete = true it first jumps to its end (values, members,
    // callbacks, completion); a tween looping forever ends with its current cycle.
    void Kill(bool complete = false);

    // True from creation until the tween completes or is killed.
    bool IsActive() const { return !_killed && !_completed; }
    bool IsComplete() const { return _completed; }
    // One cycle, without delay and loops.
    float Duration() const { return CycleDuration(); }
    // Delay plus every cycle; infinity when looping forever.
    float FullDuration() const;
    // Seconds on the tween's own clock (delay included).
    float Elapsed() const { return _time; }
    Ease GetEase() const { return _ease; }
    int Loops() const { return _loops; }
    float Delay() const { return _delay; }
    bool IsUnscaled() const { return _unscaled; }
    const void* Target() const { return _target; }

protected:
    Tween(TweenKey, float duration, Ease ease);

    virtual float CycleDuration() const { return _duration; }
    // Called once, when the delay is over and the tween first plays (property tweens read their start).
    virtual void OnStart() {}
    // Shows the tween at `position` seconds into cycle number `cycle` (0 <= position <= CycleDuration();
    // already mirrored for the backward cycles of a yoyo).
    virtual void Evaluate(float position, int cycle) = 0;
    // Runs when the tween reaches its end, before the completion callback.
    virtual void OnReachedEnd() {}
    // Drops callbacks and members so that nothing a finished tween holds keeps anything alive.
    virtual void Release();
    virtual bool Contains(const Tween* /*other*/) const { return false; }
    virtual int KillByTarget(const void* target, bool complete);

    // The target has died. In safe mode the tween stops touching it and keeps its schedule;
    // otherwise the error is logged and the whole tween (with its sequence) is killed.
    void LoseTarget();
    bool TargetLost() const { return _targetLost; }
    bool Faulted() const { return _faulted; }
    bool SafeMode() const { return _safeMode; }

private:
    friend class TweenManager;
    friend class Sequence;

    // Shows the tween at `time` seconds on its own clock; fires the completion when it gets to the end.
    void GoTo(float time);
    void CompleteNow();
    void FireCompletion();
    void MarkKilled();
    // Back to the state of a fresh zero-length tween, for the manager to hand out again.
    void Rewind();

    float _duration;
    Ease _ease;
    float _delay = 0.0f;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    bool _unscaled = false;
    const void* _target = nullptr;
    Callback _onComplete;

    float _time = 0.0f;
    bool _started = false;
    bool _completed = false;
    bool _killed = false;
    bool _faulted = false;
    bool _targetLost = false;
    bool _safeMode = true;
    bool _nested = false;   // driven by a sequence, not by the manager
    bool _ticked = false;   // the manager has advanced it at least once
    bool _evaluating = false;
    bool _completeRequested = false;  // Kill(true) arrived while the tween was being evaluated
    bool _reusable = false;  // a next-tick tween: the manager may hand it out again once nobody holds it
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace Match3::Platform
