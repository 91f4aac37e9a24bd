// The tween contract on a standalone clock: completion timing, sequences, loops, killing, clocks, errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Diagnostics/Errors.h"
#include "Platform/Tween/TweenManager.h"
#include "Support/TestSupport.h"

namespace Match3::Platform {
namespace {

// A float owned by a shared object, so tweens of it have a liveness handle.
struct Value {
    // The zero start keeps expectations simple: a linear tween to 1 over one second reads as the
    // elapsed seconds.
    float v = 0.0f;
};

// Has no base class and no link to the scene; GetColor and SetColor are all the colour and alpha
// tweens need from it.
struct Swatch {
    Platform::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Platform::Color GetColor() const { return color; }
    void SetColor(Platform::Color c) { color = c; }
};

// Owns a tween manager that no engine drives, so time passes only through Tick or a direct Update.
// FloatTo and Named build linear tweens, and `events` records callbacks in the order they ran,
// which lets a test compare timing and order in one check.
class TweenTest : public ::testing::Test {
protected:
    TweenPtr FloatTo(const std::shared_ptr<Value>& target, float end, float duration) {
        Value* raw = target.get();
        // The shared pointer goes in as the target, while the accessors capture a raw pointer;
        // capturing the shared one would let the tween keep its own target alive. No start value
        // is given, since the tween reads it through the getter.
        auto tween = tweens.To<float>(target, [raw] { return raw->v; }, [raw](float x) { raw->v = x; }, end, duration);
        tween->SetEase(Ease::Linear);
        return tween;
    }
    // A tween that writes its name into `events` when it completes.
    TweenPtr Named(const std::string& name, float duration) {
        // All named tweens drive the same `value`, so tests using them check the order of
        // completions and not the number.
        auto tween = FloatTo(value, 1.0f, duration);
        tween->OnComplete([this, name] { events.push_back(name); });
        return tween;
    }
    void Tick(float dt, int times = 1) {
        // The first argument is scaled time and the second real time. Passing the same step for
        // both makes the two clocks agree; tests of time scale call Update directly.
        for (int i = 0; i < times; ++i) tweens.Update(dt, dt);
    }

    TweenManager tweens;
    std::shared_ptr<Value> value = std::make_shared<Value>();
    std::vector<std::string> events;
};

TEST_F(TweenTest, CompletionNeverRunsInTheCreatingCallOnlyInALaterUpdate) {
    int done = 0;
    // A duration of zero is the hardest case: the tween is already due, yet neither its value nor
    // its callback may be applied before an update.
    auto tween = FloatTo(value, 5.0f, 0.0f);
    tween->OnComplete([&] { ++done; });
    auto sequence = tweens.CreateSequence();
    sequence->OnComplete([&] { ++done; });
    tween->Kill(false);  // killing without completing runs nothing
    EXPECT_EQ(done, 0);
    EXPECT_EQ(value->v, 0.0f);

    auto again = FloatTo(value, 5.0f, 0.0f);
    again->OnComplete([&] { ++done; });
    EXPECT_EQ(done, 0);
    // Even a tick of zero length is an update, so it finishes whatever is already due.
    Tick(0.0f);
    EXPECT_EQ(done, 2);  // the zero-time tween and the empty sequence, on the first tick
    EXPECT_EQ(value->v, 5.0f);
    EXPECT_FALSE(again->IsActive());
    Tick(1.0f);
    EXPECT_EQ(done, 2);  // once only
}

TEST_F(TweenTest, AZeroTimeChainAdvancesOneStepPerTick) {
    // Each step creates the next from its completion, as the turn engine does with a zero-time view.
    std::function<void(int)> step = [&](int n) {
        events.push_back("step " + std::to_string(n));
        // `n` is copied because the parameter is gone by the time the callback runs, while `step`
        // is captured by reference and must outlive the ticks.
        if (n < 3) tweens.Empty()->OnComplete([&, n] { step(n + 1); });
    };
    tweens.Empty()->OnComplete([&] { step(1); });
    // The last row repeats the third: step 3 starts nothing, so a fourth tick adds no event.
    const std::vector<std::vector<std::string>> afterTick = {
        {"step 1"}, {"step 1", "step 2"}, {"step 1", "step 2", "step 3"}, {"step 1", "step 2", "step 3"}};
    for (std::size_t tick = 0; tick < afterTick.size(); ++tick) {
        // The completion creates the next tween during this update, and that tween has to wait for
        // the following one. Otherwise the first tick would run all three steps, and a chain
        // without an end would never return.
        Tick(0.016f);
        EXPECT_EQ(events, afterTick[tick]) << "after tick " << tick + 1;
    }
}

TEST_F(TweenTest, NextTickTweensCompleteOnTheNextTickAndAreReusedOnlyWhenNobodyHoldsThem) {
    // Chained from their own completions, as the turn engine waits on a view that shows nothing.
    std::function<void(int)> step = [&](int n) {
        events.push_back("step " + std::to_string(n));
        if (n < 3) tweens.NextTick()->OnComplete([&, n] { step(n + 1); });
    };
    tweens.NextTick()->OnComplete([&] { step(1); });
    auto held = tweens.NextTick();
    // The delay, the unscaled flag and the callback are marks that a reused tween must not carry
    // over.
    held->SetDelay(5.0f).SetUnscaled().OnComplete([&] { events.push_back("held"); });
    held->Kill(false);
    // No pointer is kept past this statement, so after the kill the tween is free for reuse,
    // unlike `held`.
    tweens.NextTick()->SetDelay(5.0f).SetUnscaled().OnComplete([&] { events.push_back("dropped"); }).Kill(false);
    Tick(0.016f);
    EXPECT_EQ(events, (std::vector<std::string>{"step 1"}));
    // Two of these ticks run steps 2 and 3; the third shows that the chain has ended.
    Tick(0.016f, 3);
    EXPECT_EQ(events, (std::vector<std::string>{"step 1", "step 2", "step 3"}));

    // Both killed ones are finished; the held one is never handed out again while it is held, the
    // dropped one comes back as new.
    std::vector<TweenPtr> fresh;
    // Keeping all four in the vector stops a later request from being answered with an earlier one
    // of this loop.
    for (int i = 0; i < 4; ++i) fresh.push_back(tweens.NextTick());
    for (const auto& tick : fresh) {
        EXPECT_NE(tick, held);
        EXPECT_TRUE(tick->IsActive());
        EXPECT_EQ(tick->Delay(), 0.0f) << "a reused tween starts as a new one";
        EXPECT_FALSE(tick->IsUnscaled());
        tick->OnComplete([&] { events.push_back("fresh"); });
    }
    EXPECT_FALSE(held->IsActive());
    // One tick completes all four; a leftover delay of 5 s would hold a reused one back.
    Tick(0.016f);
    EXPECT_EQ(std::count(events.begin(), events.end(), "fresh"), 4);
    EXPECT_EQ(std::count(events.begin(), events.end(), "held") + std::count(events.begin(), events.end(), "dropped"), 0)
        << "a killed tween's callback never runs";
}

TEST_F(TweenTest, EmptySequenceCompletesOnTheNextTickAndEmptyWithADurationWaits) {
    bool empty = false;
    bool waiting = false;
    // The returned pointer is dropped at once, so the manager must keep a running sequence alive
    // by itself.
    tweens.CreateSequence()->OnComplete([&] { empty = true; });
    tweens.Empty(0.5f)->OnComplete([&] { waiting = true; });
    // Half of the 0.5 s wait: the empty sequence is done, the timed one needs the second tick.
    Tick(0.25f);
    EXPECT_TRUE(empty);
    EXPECT_FALSE(waiting);
    Tick(0.25f);
    EXPECT_TRUE(waiting);
}

TEST_F(TweenTest, SequenceRunsAppendedMembersIntervalsAndCallbacksInOrder) {
    auto first = std::make_shared<Value>();
    auto second = std::make_shared<Value>();
    second->v = 10.0f;
    auto sequence = tweens.CreateSequence();
    // A callback takes no time on the timeline. The first tween fills 0 to 0.25 s, the interval
    // 0.25 to 0.5 s and the second tween 0.5 to 0.75 s, with the callbacks sitting on those
    // borders.
    sequence->AppendCallback([&] { events.push_back("start"); });
    sequence->Append(FloatTo(first, 1.0f, 0.25f));
    sequence->AppendCallback([&] { events.push_back("first done"); });
    sequence->AppendInterval(0.25f);
    sequence->AppendCallback([&] { events.push_back("interval done"); });
    sequence->Append(FloatTo(second, 20.0f, 0.25f));
    sequence->OnComplete([&] { events.push_back("sequence"); });
    EXPECT_FLOAT_EQ(sequence->Duration(), 0.75f);
    // Appending hands a tween over to the sequence; if the manager also updated it directly, it
    // would advance twice per tick.
    EXPECT_EQ(tweens.ActiveCount(), 1u);  // members are driven by the sequence only

    struct Step {
        std::vector<std::string> events;
        float first;
        float second;
    };
    // Each row is the state after another 0.125 s. At row 4, 0.5 s, the interval's callback has
    // run but the second tween is still at 10; at row 5 it is halfway from 10 to 20.
    const std::vector<Step> steps = {
        {{"start"}, 0.5f, 10.0f},
        {{"start", "first done"}, 1.0f, 10.0f},
        {{"start", "first done"}, 1.0f, 10.0f},
        {{"start", "first done", "interval done"}, 1.0f, 10.0f},
        {{"start", "first done", "interval done"}, 1.0f, 15.0f},
        {{"start", "first done", "interval done", "sequence"}, 1.0f, 20.0f},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        Tick(0.125f);
        SCOPED_TRACE("tick " + std::to_string(i + 1));
        EXPECT_EQ(events, steps[i].events);
        EXPECT_FLOAT_EQ(first->v, steps[i].first);
        EXPECT_FLOAT_EQ(second->v, steps[i].second);
    }
}

TEST_F(TweenTest, AppendedTweensOfOneValueHandOverWithoutFighting) {
    auto sequence = tweens.CreateSequence();
    sequence->Append(FloatTo(value, 1.0f, 0.5f));
    sequence->Append(FloatTo(value, 3.0f, 0.5f));  // starts from wherever the first one left it
    // The first tween goes 0, 0.5, 1 and the second 1, 2, 3. Had the second read its start when it
    // was appended, it would run from 0 and show 1.5 on the third tick.
    const float expected[] = {0.5f, 1.0f, 2.0f, 3.0f};
    for (float v : expected) {
        Tick(0.25f);
        EXPECT_FLOAT_EQ(value->v, v);
    }
}

TEST_F(TweenTest, JoinedMembersCompleteWithTheLongest) {
    auto sequence = tweens.CreateSequence();
    sequence->Append(Named("short", 0.25f));
    // Joined tweens start together with the appended one, so the duration is the longest of the
    // three and not their sum of 1.5 s.
    sequence->Join(Named("long", 0.75f));
    sequence->Join(Named("middle", 0.5f));
    sequence->OnComplete([&] { events.push_back("sequence"); });
    EXPECT_FLOAT_EQ(sequence->Duration(), 0.75f);
    Tick(0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"short"}));
    Tick(0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"short", "middle"}));
    Tick(0.25f);
    // Completions follow end times rather than the order of adding, and the sequence reports only
    // after its last member.
    EXPECT_EQ(events, (std::vector<std::string>{"short", "middle", "long", "sequence"}));
}

TEST_F(TweenTest, NestedSequencesAndInsertKeepTheirPlaceOnTheTimeline) {
    auto inner = tweens.CreateSequence();
    inner->Append(Named("inner a", 0.25f));
    inner->Append(Named("inner b", 0.25f));
    auto outer = tweens.CreateSequence();
    outer->Append(inner);
    outer->AppendCallback([&] { events.push_back("after inner"); });
    // An insert is placed at an absolute time and runs from 0.125 to 0.375 s. It fits inside the
    // 0.5 s of the inner sequence, so the outer duration does not grow.
    outer->Insert(0.125f, Named("inserted", 0.25f));
    outer->OnComplete([&] { events.push_back("outer"); });
    EXPECT_FLOAT_EQ(outer->Duration(), 0.5f);
    Tick(0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"inner a"}));
    Tick(0.125f);
    EXPECT_EQ(events, (std::vector<std::string>{"inner a", "inserted"}));
    Tick(0.125f);
    // Three things are due at 0.5 s, and they run from the inside out: the inner member, the
    // callback placed behind the inner sequence, then the outer completion.
    EXPECT_EQ(events, (std::vector<std::string>{"inner a", "inserted", "inner b", "after inner", "outer"}));
    EXPECT_FALSE(inner->IsActive());
}

TEST_F(TweenTest, LoopsRestartOrYoyoAndEndWhereTheirLastCycleEnds) {
    struct Case {
        int loops;
        LoopType type;
        std::vector<float> valuesEveryQuarter;  // 0 -> 1 over one second per cycle
        // Counted in quarter-second ticks, so two cycles take 8 and three take 12; -1 marks the
        // endless tween, which must not complete at all.
        int ticksToComplete;
    };
    // On the border between cycles the end of the old cycle shows, so Restart reads 1 on tick 4
    // and 0.25 on tick 5. Yoyo turns around there, which leaves it at 0 after two cycles and at 1
    // after three.
    const Case cases[] = {
        {2, LoopType::Restart, {0.25f, 0.5f, 0.75f, 1.0f, 0.25f, 0.5f, 0.75f, 1.0f}, 8},
        {2, LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f}, 8},
        {3, LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f}, 12},
        {-1, LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("loops " + std::to_string(c.loops) + (c.type == LoopType::Yoyo ? " yoyo" : " restart"));
        // A manager and value per case keep the endless tween, and the value a case ends on, out
        // of the others.
        TweenManager clock;
        auto v = std::make_shared<Value>();
        Value* raw = v.get();
        int completions = 0;
        auto tween = clock.To<float>(v, [raw] { return raw->v; }, [raw](float x) { raw->v = x; }, 1.0f, 1.0f);
        tween->SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
        for (std::size_t i = 0; i < c.valuesEveryQuarter.size(); ++i) {
            clock.Update(0.25f, 0.25f);
            EXPECT_FLOAT_EQ(raw->v, c.valuesEveryQuarter[i]) << "quarter " << i + 1;
            const bool shouldBeDone = c.ticksToComplete > 0 && static_cast<int>(i) + 1 >= c.ticksToComplete;
            EXPECT_EQ(completions, shouldBeDone ? 1 : 0) << "quarter " << i + 1;
        }
    }
}

TEST_F(TweenTest, YoyoSequenceRewindsItsMembersInOrder) {
    auto sequence = tweens.CreateSequence();
    sequence->Append(FloatTo(value, 1.0f, 0.5f));
    sequence->Append(FloatTo(value, 3.0f, 0.5f));
    sequence->SetLoops(2, LoopType::Yoyo);
    // The second cycle plays backwards: the later member first takes 3 back to 1, then the earlier
    // one takes 1 back to 0.
    const float expected[] = {1.0f, 3.0f, 1.0f, 0.0f};
    for (float v : expected) {
        Tick(0.5f);
        EXPECT_FLOAT_EQ(value->v, v);
    }
    EXPECT_FALSE(sequence->IsActive());
}

TEST_F(TweenTest, DelayPostponesTheStartAndTheStartValueIsReadWhenItPlays) {
    auto tween = FloatTo(value, 10.0f, 0.5f);
    tween->SetDelay(0.5f);
    Tick(0.25f);
    value->v = 4.0f;  // changed by someone else during the delay
    Tick(0.25f);
    // The delay has just run out, so the tween stands at its start, which is now the 4 written
    // from outside.
    EXPECT_FLOAT_EQ(value->v, 4.0f);
    Tick(0.25f);
    // Halfway from 4 to 10 is 7; a start value read at creation would give 5.
    EXPECT_FLOAT_EQ(value->v, 7.0f);
    Tick(0.25f);
    EXPECT_FLOAT_EQ(value->v, 10.0f);
    EXPECT_FALSE(tween->IsActive());
}

TEST_F(TweenTest, KillByTargetStopsThoseTweensWithOrWithoutCompleting) {
    int keyA = 0;
    int keyB = 0;
    auto a = std::make_shared<Value>();
    auto b = std::make_shared<Value>();
    auto aMove = FloatTo(a, 1.0f, 1.0f);
    // This replaces the value as the tween's target, so the address of the key groups tweens of
    // different objects. The integers themselves are never read.
    aMove->SetTarget(&keyA).OnComplete([&] { events.push_back("a"); });
    auto bMove = FloatTo(b, 1.0f, 1.0f);
    bMove->SetTarget(&keyB).OnComplete([&] { events.push_back("b"); });
    // A member killed by target stops, and its sequence still completes on schedule.
    auto member = FloatTo(value, 1.0f, 1.0f);
    member->SetTarget(&keyA);
    auto sequence = tweens.CreateSequence();
    sequence->Append(member).OnComplete([&] { events.push_back("sequence"); });

    Tick(0.25f);
    // The count covers the free tween and the sequence member under this key; the sequence around
    // the member is not included.
    EXPECT_EQ(tweens.Kill(&keyA), 2);
    EXPECT_FALSE(aMove->IsActive());
    EXPECT_FALSE(member->IsActive());
    // The clock reaches 1.25 s. The killed values stay at the 0.25 they had reached, while the
    // sequence keeps the killed member's full second on its timeline.
    Tick(0.25f, 4);
    EXPECT_FLOAT_EQ(a->v, 0.25f);
    EXPECT_FLOAT_EQ(value->v, 0.25f);
    EXPECT_FLOAT_EQ(b->v, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"b", "sequence"}));

    auto again = FloatTo(a, 5.0f, 1.0f);
    again->SetTarget(&keyA).OnComplete([&] { events.push_back("a completed"); });
    Tick(0.25f);
    // Killing with completion applies the end value and runs the callback inside this call,
    // without waiting for a tick.
    EXPECT_EQ(tweens.Kill(&keyA, true), 1);
    EXPECT_FLOAT_EQ(a->v, 5.0f);
    EXPECT_EQ(events.back(), "a completed");
    EXPECT_EQ(tweens.Kill(&keyA), 0);
    // A null target matches nothing, rather than standing for every tween without a target.
    EXPECT_EQ(tweens.Kill(nullptr), 0);
}

TEST_F(TweenTest, KillWithCompleteFromInsideTheSequenceFinishesItOnce) {
    auto later = std::make_shared<Value>();
    auto sequence = tweens.CreateSequence();
    sequence->Append(FloatTo(value, 1.0f, 0.25f));
    // The sequence ends itself in the middle of its own update, at 0.25 s. Capturing it by
    // reference avoids a sequence that owns itself through its callback.
    sequence->AppendCallback([&] { sequence->Kill(true); });
    sequence->Append(FloatTo(later, 7.0f, 1.0f));
    sequence->OnComplete([&] { events.push_back("sequence"); });
    Tick(0.25f);
    // Completing must also play what had not started yet, so the second tween lands on 7 at once
    // instead of after another second.
    EXPECT_FLOAT_EQ(later->v, 7.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"sequence"}));
    EXPECT_FALSE(sequence->IsActive());
    Tick(1.0f);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(TweenTest, ScaledTweensFreezeAtTimeScaleZeroAndUnscaledOnesAndDelayedCallsRun) {
    auto scaled = std::make_shared<Value>();
    auto unscaled = std::make_shared<Value>();
    FloatTo(scaled, 1.0f, 1.0f);
    FloatTo(unscaled, 1.0f, 1.0f)->SetUnscaled(true);
    bool called = false;
    tweens.DelayedCall(0.5f, [&] { called = true; });
    // Scaled time stands still while real time moves 0.25 s, as in a paused game.
    tweens.Update(0.0f, 0.25f);
    EXPECT_FLOAT_EQ(scaled->v, 0.0f);
    EXPECT_FLOAT_EQ(unscaled->v, 0.25f);
    EXPECT_FALSE(called);
    tweens.Update(0.0f, 0.25f);
    EXPECT_TRUE(called);
    // The reverse case proves that each tween reads just one clock: the scaled one gains 0.5 and
    // the unscaled one stays at 0.5.
    tweens.Update(0.5f, 0.0f);  // scaled time moves, real time does not
    EXPECT_FLOAT_EQ(scaled->v, 0.5f);
    EXPECT_FLOAT_EQ(unscaled->v, 0.5f);
}

TEST_F(TweenTest, AnErrorInACallbackIsLoggedAndTheOtherTweensGoOn) {
    Testing::LogCapture log;
    FloatTo(value, 1.0f, 0.25f)->OnComplete([] { throw std::runtime_error("completion broke"); });
    auto sequence = tweens.CreateSequence();
    // It throws at the very start of the sequence, yet the member behind it and the sequence's
    // completion must still run.
    sequence->AppendCallback([] { throw std::runtime_error("callback broke"); });
    sequence->Append(Named("member", 0.25f));
    sequence->OnComplete([&] { events.push_back("sequence"); });
    tweens.DelayedCall(0.25f, [] { throw std::runtime_error("delayed call broke"); });
    Named("after", 0.5f);
    Tick(0.25f);
    Tick(0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"member", "sequence", "after"}));
    const auto errors = log.Lines(LogLevel::Error);
    // One line per failing callback; a callback retried on the second tick would add more.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_TRUE(log.Contains("completion broke"));
    EXPECT_TRUE(log.Contains("callback broke"));
    EXPECT_TRUE(log.Contains("delayed call broke"));
}

TEST_F(TweenTest, ColourAndAlphaOfAnythingWithAColour) {
    auto swatch = std::make_shared<Swatch>();
    tweens.Color(swatch, Platform::Color{0.0f, 0.5f, 1.0f, 1.0f}, 0.5f)->SetEase(Ease::Linear);
    // Both tweens write to the same colour. The alpha tween is the longer one and decides the
    // alpha: 0.75 after 0.25 s, and 0.5 when the colour tween ends, although that one was given an
    // alpha of 1.
    tweens.Alpha(std::weak_ptr<Swatch>(swatch), 0.0f, 1.0f)->SetEase(Ease::Linear);
    Tick(0.25f);
    EXPECT_FLOAT_EQ(swatch->color.r, 0.5f);
    EXPECT_FLOAT_EQ(swatch->color.g, 0.75f);
    EXPECT_FLOAT_EQ(swatch->color.a, 0.75f);
    Tick(0.25f);
    EXPECT_EQ(swatch->color, (Platform::Color{0.0f, 0.5f, 1.0f, 0.5f}));
    Tick(0.5f);
    EXPECT_EQ(swatch->color, (Platform::Color{0.0f, 0.5f, 1.0f, 0.0f}));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, ResetAndKillAllStopEverythingWithoutCompleting) {
    Named("a", 0.25f);
    auto sequence = tweens.CreateSequence();
    sequence->Append(Named("member", 0.25f));
    Tick(0.125f);
    Named("created after the tick", 0.25f);
    // The free tween, the sequence and the tween added after the tick make three; the member
    // counts as part of its sequence.
    EXPECT_EQ(tweens.ActiveCount(), 3u);
    tweens.Reset();
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    Tick(1.0f);
    EXPECT_TRUE(events.empty());

    Named("b", 0.25f);
    // A count of one also confirms that nothing from before the reset survived.
    EXPECT_EQ(tweens.KillAll(true), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"b"}));

    // From inside a completion, during the walk: the rest stop, and what the callback starts runs.
    events.clear();
    // Setting a completion replaces the one from Named, otherwise "resets" would be recorded
    // twice.
    Named("resets", 0.25f)->OnComplete([&] {
        events.push_back("resets");
        tweens.Reset();
        // Created after the reset but still inside the same update, so it must survive and
        // complete on a later tick.
        Named("started by the reset", 0.25f);
    });
    Named("killed by the reset", 0.5f);
    // Three ticks cover 0.75 s, longer than the 0.5 s of the tween the reset should have stopped.
    Tick(0.25f, 3);
    EXPECT_EQ(events, (std::vector<std::string>{"resets", "started by the reset"}));
}

TEST_F(TweenTest, BadUseIsAClearError) {
    auto sequence = tweens.CreateSequence();
    EXPECT_THROW(sequence->Append(nullptr), std::invalid_argument);
    // A sequence that contained itself would have no finite duration and no end to its update.
    EXPECT_THROW(sequence->Append(sequence), InvalidOperationError);
    auto member = FloatTo(value, 1.0f, 1.0f);
    sequence->Append(member);
    EXPECT_THROW(tweens.CreateSequence()->Append(member), InvalidOperationError);  // already in a sequence
    auto playing = FloatTo(value, 1.0f, 1.0f);
    // After this tick both the sequence and the lone tween have started, and adding to a timeline
    // that is already playing is refused.
    Tick(0.1f);
    EXPECT_THROW(sequence->Append(playing), InvalidOperationError);
    EXPECT_THROW(FloatTo(value, 1.0f, -1.0f), std::invalid_argument);
    EXPECT_THROW(member->SetDelay(-0.5f), std::invalid_argument);
}

}  // namespace
}  // namespace Match3::Platform
