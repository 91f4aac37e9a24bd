// Sequences: placing members on the timeline and seeking them in time order.
#include "Platform/Tween/Sequence.h"

#include <algorithm>
#include <stdexcept>

#include "Platform/Diagnostics/Errors.h"
#include "Platform/Diagnostics/Log.h"
#include "Platform/Engine/Guard.h"

namespace Match3::Platform {

// Plays tweens and callbacks along one timeline by seeking them. Tweens are added through Place,
// which checks them, marks them as nested and keeps _items sorted by start; AppendCallback sorts
// its item in the same way. During play, Evaluate turns a position and cycle into one or more
// calls of Advance, which seeks the members with GoTo and runs the callbacks. _position and each
// item's last hold the previous seek, so Advance can tell direction and skip what has not moved.
// Adding anything while the sequence is being evaluated throws.
Sequence::Sequence(TweenKey key) : Tween(key, 0.0f, Ease::Linear) {}

Sequence& Sequence::Append(const TweenPtr& tween) {
    // Read before Place, which may lengthen the sequence. Join needs this tween's start, not its
    // end.
    const float start = CycleDuration();
    Place(start, tween);
    _lastStart = start;
    return *this;
}

Sequence& Sequence::Join(const TweenPtr& tween) {
    Place(_lastStart, tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // Written as a negation so that NaN is refused too.
    if (!(seconds >= 0.0f)) throw std::invalid_argument("[Tween] An interval must be >= 0 seconds.");
    // Builds on CycleDuration rather than _end, because a member can grow after it was added: a 1
    // s tween given a 0.5 s delay later makes a following 1 s interval end at 2.5.
    _end = CycleDuration() + seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (_evaluating) throw InvalidOperationError("[Tween] A sequence cannot change while it is playing.");
    const float at = CycleDuration();
    // upper_bound lands behind equal starts, so a callback appended at 2 s comes after everything
    // already placed at 2 s.
    const auto where =
        std::upper_bound(_items.begin(), _items.end(), at, [](float t, const Item& item) { return t < item.start; });
    _items.insert(where, Item{at, nullptr, std::move(callback)});
    _end = std::max(_end, at);
    return *this;
}

Sequence& Sequence::Insert(float time, const TweenPtr& tween) {
    if (!(time >= 0.0f)) throw std::invalid_argument("[Tween] An insertion time must be >= 0 seconds.");
    Place(time, tween);
    return *this;
}

void Sequence::Place(float start, const TweenPtr& tween) {
    if (!tween) throw std::invalid_argument("[Tween] Cannot add a null tween to a sequence.");
    if (_evaluating) throw InvalidOperationError("[Tween] A sequence cannot change while it is playing.");
    // Contains looks through nested sequences as well. A cycle at any depth would make
    // CycleDuration call itself without end.
    if (tween.get() == this || tween->Contains(this)) {
        throw InvalidOperationError("[Tween] A sequence cannot contain itself.");
    }
    if (tween->_nested) throw InvalidOperationError("[Tween] The tween is already part of a sequence.");
    if (tween->_ticked) throw InvalidOperationError("[Tween] A tween that is already playing cannot join a sequence.");
    // From here on the manager passes the tween over and drops its own pointer to it; only this
    // sequence seeks it.
    tween->_nested = true;
    // An endless member has an infinite FullDuration, which would make the sequence itself
    // infinitely long.
    if (tween->_loops < 0) {
        Log::Warning("[Tween] A tween inside a sequence cannot loop forever; it plays once.");
        tween->_loops = 1;
    }
    if (!IsActive()) tween->MarkKilled();  // it could never play
    const auto where =
        std::upper_bound(_items.begin(), _items.end(), start, [](float t, const Item& item) { return t < item.start; });
    _items.insert(where, Item{start, tween, nullptr});
    _end = std::max(_end, start + tween->FullDuration());
}

float Sequence::CycleDuration() const {
    // Recomputed rather than cached: a member (or a nested sequence) may still change after being added.
    float length = _end;
    for (const auto& item : _items) {
        if (item.tween) length = std::max(length, item.start + item.tween->FullDuration());
    }
    return length;
}

void Sequence::Evaluate(float position, int cycle) {
    const float length = CycleDuration();
    if (GetEase() != Ease::Linear && length > 0.0f) {
        // Eases the timeline as a whole, on top of each member's own curve. The clamp is for
        // curves that leave 0..1: OutBack halfway through a 2 s sequence gives about 2.18 s, which
        // is held at 2.
        position = std::clamp(EaseValue(GetEase(), position / length) * length, 0.0f, length);
    }
    if (cycle != _cycle) {
        // _cycle is -1 until the first evaluation, when there is no earlier cycle to finish.
        if (_cycle >= 0) {
            // Finish the previous cycle first, so every member reaches its end (or start) before turning.
            const bool wasBackward = _loopType == LoopType::Yoyo && _cycle % 2 == 1;
            Advance(wasBackward ? 0.0f : length, length);
            if (_killed || _faulted) return;
            // Only Restart needs a rewind, as a yoyo cycle begins where the last one ended. The
            // rewind takes the backward branch of Advance, which runs no callbacks.
            if (_loopType == LoopType::Restart) {
                Advance(0.0f, length);
                if (_killed || _faulted) return;
                _position = -1.0f;  // callbacks at the very start run again
            }
        }
        _cycle = cycle;
    }
    Advance(position, length);
}

void Sequence::Advance(float position, float length) {
    const bool atEnd = position >= length;
    if (position >= _position) {
        // Forward: members and callbacks in time order; a member that has not begun is left alone.
        for (std::size_t i = 0; i < _items.size(); ++i) {
            Item& item = _items[i];
            if (!item.tween) {
                // The range excludes the old position and includes the new one, so a callback
                // fires once per pass: with a start of 1, seeks to 0.8, 1.0 and 1.2 run it at 1.0
                // only. A _position of -1 lets a start of 0 qualify.
                if (item.callback && _position < item.start && item.start <= position) {
                    auto callback = item.callback;  // a copy: the callback may kill this sequence
                    Guarded("Sequence callback", callback);
                    if (_killed) return;
                }
                continue;
            }
            Tween& member = *item.tween;
            if (member._killed) continue;
            const float full = member.FullDuration();
            float local = position - item.start;
            if (atEnd) {
                local = full;  // exact, whatever the rounding of the start times
            } else if (local < 0.0f) {
                continue;
            } else {
                local = std::min(local, full);
            }
            // A member resting at its end is not sought again, so it does not overwrite what a
            // later member writes to the same value.
            if (local == item.last) continue;
            item.last = local;
            member.GoTo(local);
            // Passing the fault up makes Tween::GoTo kill this sequence, and an enclosing sequence
            // then picks it up in the same way.
            if (member._faulted) {
                _faulted = true;
                return;
            }
            if (_killed) return;
        }
    } else {
        // Backward (yoyo, restart): latest first, so the earliest member's values win.
        for (std::size_t i = _items.size(); i-- > 0;) {
            Item& item = _items[i];
            // A member with last < 0 has changed nothing yet, and seeking it could start it and
            // capture a start value too early.
            if (!item.tween || item.tween->_killed || item.last < 0.0f) continue;
            Tween& member = *item.tween;
            // For a member starting at 1 s and lasting 2 s, going back to 2.5 gives 1.5, and going
            // back to 0.5 gives 0, its first position.
            const float local = std::clamp(position - item.start, 0.0f, member.FullDuration());
            if (local == item.last) continue;
            item.last = local;
            member.GoTo(local);
            if (member._faulted) {
                _faulted = true;
                return;
            }
            if (_killed) return;
        }
    }
    _position = position;
}

void Sequence::Release() {
    Tween::Release();
    // Items stay (the sequence may be mid-walk); only what they hold on to goes.
    for (auto& item : _items) {
        item.callback = nullptr;
        // MarkKilled calls the member's own Release, so nested sequences are emptied in turn.
        if (item.tween && item.tween->IsActive()) item.tween->MarkKilled();
    }
}

bool Sequence::Contains(const Tween* other) const {
    for (const auto& item : _items) {
        if (item.tween && (item.tween.get() == other || item.tween->Contains(other))) return true;
    }
    return false;
}

int Sequence::KillByTarget(const void* target, bool complete) {
    if (!IsActive()) return 0;
    // A match on the sequence counts as one kill, whatever it contains.
    if (Target() == target) return Tween::KillByTarget(target, complete);
    int killed = 0;
    for (std::size_t i = 0; i < _items.size(); ++i) {
        // Members die singly while the sequence plays on: Advance steps over them, and their time
        // still counts in CycleDuration.
        if (_items[i].tween) killed += _items[i].tween->KillByTarget(target, complete);
    }
    return killed;
}

}  // namespace Match3::Platform
