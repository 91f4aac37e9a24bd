// A tween sequence: members and callbacks placed on one timeline that the sequence seeks as a whole.
// Callbacks run when the timeline passes them going forward (each cycle of a restarting loop).
#pragma once

#include <functional>
#include <vector>

#include "Platform/Tween/Tween.h"

namespace Match3::Platform {

class Sequence : public Tween {
public:
    explicit Sequence(TweenKey key);

    // Starts `tween` when everything added so far has finished.
    Sequence& Append(const TweenPtr& tween);
    // Starts `tween` together with the member appended last (at the start when there is none).
    Sequence& Join(const TweenPtr& tween);
    // Waits `seconds` before whatever is appended next.
    Sequence& AppendInterval(float seconds);
    // Runs `callback` once everything added so far has finished.
    Sequence& AppendCallback(std::function<void()> callback);
    // Starts `tween` at `time` seconds into the sequence.
    Sequence& Insert(float time, const TweenPtr& tween);

    bool IsEmpty() const { return _items.empty() && _end <= 0.0f; }

protected:
    float CycleDuration() const override;
    void Evaluate(float position, int cycle) override;
    void Release() override;
    bool Contains(const Tween* other) const override;
    int KillByTarget(const void* target, bool complete) override;

private:
    struct Item {
        float start;
        TweenPtr tween;                  // null for a callback
        std::function<void()> callback;  // set for a callback
        float last = -1.0f;              // the member's time at the last seek; < 0 before it first played
    };

    void Place(float start, const TweenPtr& tween);
    void Advance(float position, float length);

    // Kept in start order (ties in the order added), so one forward pass meets members and callbacks in time order.
    std::vector<Item> _items;
    float _end = 0.0f;        // where the next Append goes (intervals included)
    float _lastStart = 0.0f;  // start of the last appended member, for Join
    float _position = -1.0f;  // timeline position of the last seek; < 0 before the first
    int _cycle = -1;
};

}  // namespace Match3::Platform
