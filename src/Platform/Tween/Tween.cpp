// The tween clock arithmetic shared by every tween: delay, cycles, yoyo mirroring, completion, killing.
#include "Platform/Tween/Tween.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "Platform/Diagnostics/Log.h"
#include "Platform/Engine/Guard.h"

namespace Match3::Platform {
namespace {

// Derives everything a tween shows from one time value. GoTo is the centre: it waits out the
// delay, calls OnStart once, works out cycle and position, calls Evaluate and fires the completion
// at the end. CompleteNow is a GoTo to the full duration, and Kill uses it when asked to complete.
// A completing kill that arrives during an evaluation is only noted, and GoTo carries it out once
// the evaluation is over. Ending by a kill goes through MarkKilled, which also releases the
// callbacks held.
float CheckedSeconds(float seconds, const char* what) {
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        throw std::invalid_argument(std::string("[Tween] ") + what + " must be a finite number of seconds >= 0, got " +
                                    std::to_string(seconds) + ".");
    }
    return seconds;
}

}  // namespace

Tween::Tween(TweenKey, float duration, Ease ease) : _duration(CheckedSeconds(duration, "Duration")), _ease(ease) {}

Tween& Tween::OnComplete(Callback callback) {
    _onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    _ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (count < 0 && _nested) {
        Log::Warning("[Tween] A tween inside a sequence cannot loop forever; it plays once.");
        count = 1;
    }
    // Keeps _loops at either -1 or at least 1; FullDuration and CompleteNow recognise an endless
    // tween by the sign.
    _loops = count < 0 ? -1 : std::max(count, 1);
    _loopType = type;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    _delay = CheckedSeconds(seconds, "Delay");
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    _unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTarget(const void* key) {
    _target = key;
    return *this;
}

float Tween::FullDuration() const {
    const float cycle = CycleDuration();
    // Tested before the endless case, so a looping tween of zero length ends after its delay
    // instead of never. Otherwise a 0.5 s delay and three 2 s cycles give 6.5.
    if (cycle <= 0.0f) return _delay;
    if (_loops < 0) return std::numeric_limits<float>::infinity();
    return _delay + cycle * static_cast<float>(_loops);
}

void Tween::GoTo(float time) {
    if (_killed || _faulted) return;
    _evaluating = true;
    try {
        _time = time;
        float local = time - _delay;
        if (local < 0.0f && !_started) {
            _evaluating = false;
            return;  // still waiting out the delay
        }
        // A started tween that a sequence seeks back into its delay shows its first position
        // rather than staying where it was.
        local = std::max(local, 0.0f);
        if (!_started) {
            // Starting this late lets a tween queued behind another read the value the earlier one
            // left.
            _started = true;
            OnStart();
        }
        const float cycleLength = CycleDuration();
        const bool finished = time >= FullDuration();
        int cycle = 0;
        float position = finished ? cycleLength : 0.0f;
        if (finished) {
            // The end belongs to the last cycle. With two yoyo loops that is cycle 1, which is
            // mirrored below, so the tween finishes at position 0.
            if (cycleLength > 0.0f) cycle = std::max(_loops, 1) - 1;
        } else if (cycleLength > 0.0f && local > 0.0f) {
            // Cycles are (k, k + 1] cycle lengths long, so a cycle shows its own end before the next begins.
            const float cycles = std::ceil(local / cycleLength) - 1.0f;
            // With 2 s cycles, local = 2 gives cycle 0 at position 2, and local = 5 gives cycle 2
            // at position 1. The cap keeps the conversion within int, outside which it is
            // undefined.
            cycle = cycles >= static_cast<float>(INT_MAX / 2) ? INT_MAX / 2 : static_cast<int>(cycles);
            position = std::clamp(local - static_cast<float>(cycle) * cycleLength, 0.0f, cycleLength);
        }
        if (_loopType == LoopType::Yoyo && cycle % 2 == 1) position = cycleLength - position;
        if (!_faulted) Evaluate(position, cycle);
        if (_faulted) {
            MarkKilled();
        } else if (!_killed) {
            if (!finished) {
                _completed = false;  // a looping sequence rewound it
            } else if (!_completed) {
                // A looping sequence can get here more than once. OnReachedEnd then runs again,
                // but _onComplete was emptied the first time.
                FireCompletion();
            }
        }
    } catch (...) {
        // If the flag stayed set, later calls of Kill(true) would only be noted and Place would
        // refuse changes to a sequence.
        _evaluating = false;
        throw;
    }
    _evaluating = false;
    if (_completeRequested) {
        // Cleared first because CompleteNow enters GoTo again, which tests the same flag.
        _completeRequested = false;
        if (IsActive()) CompleteNow();
        if (IsActive()) {
            MarkKilled();
        } else {
            Release();
        }
    }
}

void Tween::CompleteNow() {
    if (!IsActive()) return;
    if (_loops < 0) {
        // Looping forever: the current cycle becomes the last one.
        const float cycleLength = CycleDuration();
        const float local = _time - _delay;
        int cycle = 0;
        if (cycleLength > 0.0f && local > 0.0f) {
            cycle = static_cast<int>(std::min(std::ceil(local / cycleLength) - 1.0f, static_cast<float>(INT_MAX / 2)));
        }
        // Counts cycles as GoTo does, so the one on show becomes the last: 2.4 s into 1 s cycles
        // is cycle 2, giving three loops and an end at 3 s.
        _loops = cycle + 1;
    }
    GoTo(FullDuration());
}

void Tween::FireCompletion() {
    _completed = true;
    OnReachedEnd();
    if (_onComplete) {
        // Moved out first: the callback may replace it, kill this tween or drop the last reference.
        auto callback = std::move(_onComplete);
        _onComplete = nullptr;
        Guarded("Tween completion", callback);
    }
}

void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    if (complete) {
        if (_evaluating) {
            _completeRequested = true;  // finished once the running evaluation returns
            return;
        }
        Guarded("Tween completion", [this] { CompleteNow(); });
        // If completing failed or stopped short, the tween is still active and falls through to
        // MarkKilled, so it ends either way.
        if (!IsActive()) {
            Release();
            return;
        }
    }
    MarkKilled();
}

void Tween::MarkKilled() {
    _killed = true;
    Release();
}

void Tween::Release() { _onComplete = nullptr; }

// Resets every field of Tween except _reusable, which must survive for the tween to return to the
// spares. A new field needs a line here, or its old value carries over into the next use.
void Tween::Rewind() {
    _duration = 0.0f;
    _ease = Ease::Linear;
    _delay = 0.0f;
    _loops = 1;
    _loopType = LoopType::Restart;
    _unscaled = false;
    _target = nullptr;
    _onComplete = nullptr;
    _time = 0.0f;
    _started = false;
    _completed = false;
    _killed = false;
    _faulted = false;
    _targetLost = false;
    _safeMode = true;
    _nested = false;
    _ticked = false;
    _evaluating = false;
    _completeRequested = false;
}

int Tween::KillByTarget(const void* target, bool complete) {
    if (_target != target || !IsActive()) return 0;
    Kill(complete);
    return 1;
}

void Tween::LoseTarget() {
    if (_targetLost || _faulted) return;
    if (_safeMode) {
        _targetLost = true;
        return;
    }
    Log::Error("[Tween] The target of a tween was destroyed; the tween is killed.");
    // GoTo sees the flag after OnStart or Evaluate returns and kills the tween.
    _faulted = true;
}

}  // namespace Match3::Platform
