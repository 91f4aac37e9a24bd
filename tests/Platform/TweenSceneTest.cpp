// Tweens of real scene objects in a headless engine: transform tweens, punches, dead targets, the clocks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Engine/Engine.h"
#include "Platform/Tween/TweenManager.h"
#include "Support/TestSupport.h"

namespace Match3::Platform {
namespace {

// Drives tweens of real scene objects through a headless engine whose time moves only when a test
// calls Step, so each check looks at a known moment. A test creates objects, starts tweens on them
// through the engine's own tween manager, steps the clock and then reads back transforms,
// callbacks and captured log lines. Declaration order matters: the log exists before the engine
// and outlives it, and the manager reference can be bound only once the engine is built. Most
// steps are 0.25 s or another binary fraction, which adds up without rounding, so a tween ends on
// the expected step.
class TweenSceneTest : public ::testing::Test {
protected:
    std::shared_ptr<GameObject> Create(const std::string& name) { return engine.ActiveScene().CreateObject(name); }
    void Step(float dt, int times = 1) {
        for (int i = 0; i < times; ++i) engine.Step(dt);
    }

    Testing::LogCapture log;
    Engine engine{EngineOptions{.headless = true, .renderEveryFrame = false}};
    TweenManager& tweens = engine.Tweens();
};

TEST_F(TweenSceneTest, TransformTweensLandExactlyOnTheirEnds) {
    auto parent = Create("parent");
    // The offset makes world and local positions differ: the child's world target x of 5 must
    // become a local x of 5 - 1 = 4.
    parent->GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    auto child = parent->CreateChild("child");
    auto other = Create("other");
    tweens.Move(child, {5.0f, 5.0f, 0.0f}, 0.5f);
    // Linear easing makes the midpoint predictable: after 0.25 of 0.5 s the offset is half of (-2,
    // 3), which is (-1, 1.5).
    tweens.MoveLocal(other, {-2.0f, 3.0f, 0.0f}, 0.5f)->SetEase(Ease::Linear);
    tweens.Scale(other, 1.5f, 0.5f);
    // OutBack swings past its end before settling, so an exact 90 at the end shows that the
    // overshoot leaves nothing behind.
    tweens.Rotate(other, 90.0f, 0.5f)->SetEase(Ease::OutBack);
    Step(0.25f);
    EXPECT_EQ(other->GetTransform().LocalPosition(), (Vec3{-1.0f, 1.5f, 0.0f}));
    Step(0.25f);
    EXPECT_EQ(child->GetTransform().Position(), (Vec3{5.0f, 5.0f, 0.0f}));
    EXPECT_EQ(child->GetTransform().LocalPosition(), (Vec3{4.0f, 5.0f, 0.0f}));
    EXPECT_EQ(other->GetTransform().LocalPosition(), (Vec3{-2.0f, 3.0f, 0.0f}));
    EXPECT_EQ(other->GetTransform().LocalScale(), (Vec3{1.5f, 1.5f, 1.5f}));
    EXPECT_EQ(other->GetTransform().LocalRotation(), 90.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenSceneTest, PunchSwingsOutOvershootsByTheElasticityAndComesToRestExactly) {
    auto object = Create("tile");
    object->GetTransform().SetLocalPosition({2.0f, 3.0f, 0.0f});
    // Both punches are relative to the resting values, scale 1 and y 3. They peak at 1 + 0.2 = 1.2
    // and 3 + 1 = 4, then swing back by half to 1 - 0.1 = 0.9 and 3 - 0.5 = 2.5.
    tweens.PunchScale(object, {0.2f, 0.2f, 0.0f}, 1.0f);
    tweens.PunchPosition(object, {0.0f, 1.0f, 0.0f}, 1.0f);
    struct Sample {
        float scale;
        float y;
    };
    // One vibration with elasticity 0.5: out by the punch, back through rest, half as far the other way.
    const Sample samples[] = {{1.2f, 4.0f}, {1.0f, 3.0f}, {0.9f, 2.5f}};
    for (const auto& sample : samples) {
        Step(0.25f);
        EXPECT_NEAR(object->GetTransform().LocalScale().x, sample.scale, 1e-5f);
        EXPECT_NEAR(object->GetTransform().LocalPosition().y, sample.y, 1e-5f);
        // The punch has no z part, so this axis must stay exactly 1 and needs no tolerance.
        EXPECT_EQ(object->GetTransform().LocalScale().z, 1.0f);
    }
    Step(0.25f);
    // Samples on the way may carry rounding, but the end must equal the start exactly, or repeated
    // punches would let an object drift.
    EXPECT_EQ(object->GetTransform().LocalScale(), (Vec3{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(object->GetTransform().LocalPosition(), (Vec3{2.0f, 3.0f, 0.0f}));
}

TEST_F(TweenSceneTest, SafeModeLeavesADestroyedTargetAloneAndStillCompletesOnSchedule) {
    tweens.Configure(TweenSettings{.recycle = false, .safeMode = true});
    auto held = Create("held");        // we keep a reference: the object outlives its destruction
    ObjectHandle dropped = Create("dropped");  // only the scene holds it: the handle expires
    std::vector<std::string> done;
    auto sequence = tweens.CreateSequence();
    // The two members run side by side for one second, one on each kind of dead target, so the
    // sequence is due at 1.0 s and the lone tween below at 0.75 s.
    sequence->Append(tweens.Move(held, {4.0f, 0.0f, 0.0f}, 1.0f));
    sequence->Join(tweens.Scale(dropped, 2.0f, 1.0f));
    sequence->OnComplete([&] { done.push_back("sequence"); });
    tweens.Move(dropped, {0.0f, 4.0f, 0.0f}, 0.75f)->OnComplete([&] { done.push_back("lone"); });
    Step(0.25f);
    held->Destroy();
    // The locked pointer is a temporary that dies with this statement, so the test itself does not
    // keep the object alive.
    dropped.lock()->Destroy();
    Step(0.25f);
    // The handle expires while tweens of the object are still pending, so a tween must not own its
    // target.
    EXPECT_TRUE(dropped.expired());
    // Read after a step that followed the destruction; an equal position at the end means no later
    // step wrote to the dead object.
    const Vec3 frozen = held->GetTransform().Position();
    Step(0.25f);
    EXPECT_EQ(done, (std::vector<std::string>{"lone"}));
    Step(0.25f);
    EXPECT_EQ(done, (std::vector<std::string>{"lone", "sequence"}));
    EXPECT_EQ(held->GetTransform().Position(), frozen);
    EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
    EXPECT_TRUE(log.Lines(LogLevel::Warning).empty());
}

TEST_F(TweenSceneTest, WithoutSafeModeADestroyedTargetIsAnErrorAndKillsTheTween) {
    tweens.Configure(TweenSettings{.recycle = false, .safeMode = false});
    auto object = Create("tile");
    bool completed = false;
    auto move = tweens.Move(object, {4.0f, 0.0f, 0.0f}, 1.0f);
    auto sequence = tweens.CreateSequence();
    sequence->Append(move).OnComplete([&] { completed = true; });
    Step(0.25f);
    object->Destroy();
    // Four more steps bring the clock to 1.25 s, past the tween's one second, so a survivor would
    // have completed by now.
    Step(0.25f, 4);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(sequence->IsActive());
    // The comparison covers the whole list, so the error must appear once and not again on each
    // later step.
    EXPECT_EQ(log.Lines(LogLevel::Error),
              (std::vector<std::string>{"[Tween] The target of a tween was destroyed; the tween is killed."}));
}

TEST_F(TweenSceneTest, TimeScaleZeroFreezesScaledTweensOnly) {
    auto object = Create("tile");
    auto hud = Create("hud");
    tweens.Move(object, {1.0f, 0.0f, 0.0f}, 1.0f);
    tweens.MoveLocal(hud, {1.0f, 0.0f, 0.0f}, 1.0f)->SetUnscaled(true).SetEase(Ease::Linear);
    bool called = false;
    // A delayed call counts real time: it fires after two 0.25 s steps although scaled time stands
    // still.
    tweens.DelayedCall(0.5f, [&] { called = true; });
    engine.GetTime().SetTimeScale(0.0f);
    Step(0.25f);
    EXPECT_FALSE(called);
    Step(0.25f);
    EXPECT_TRUE(called);
    EXPECT_EQ(object->GetTransform().Position(), (Vec3{}));
    EXPECT_FLOAT_EQ(hud->GetTransform().LocalPosition().x, 0.5f);
    engine.GetTime().SetTimeScale(1.0f);
    Step(0.5f);
    EXPECT_EQ(hud->GetTransform().LocalPosition().x, 1.0f);
    // The object has had only 0.5 s of scaled time, half its duration, yet must be past the
    // middle: the default ease runs ahead of a linear one there.
    EXPECT_GT(object->GetTransform().Position().x, 0.5f);
}

TEST_F(TweenSceneTest, KillingAnObjectsTweensLeavesOthersRunning) {
    auto object = Create("tile");
    auto other = Create("other");
    bool completed = false;
    tweens.Move(object, {1.0f, 0.0f, 0.0f}, 1.0f)->OnComplete([&] { completed = true; });
    tweens.Scale(object, 2.0f, 1.0f);
    tweens.Move(other, {1.0f, 0.0f, 0.0f}, 0.5f);
    Step(0.25f);
    // The result is the number of tweens stopped, here the move and the scale of this object.
    EXPECT_EQ(tweens.Kill(object), 2);
    const Vec3 stopped = object->GetTransform().Position();
    // This passes the full second of the killed move, so neither its completion nor further motion
    // can simply be still to come.
    Step(0.25f, 4);
    EXPECT_FALSE(completed);
    EXPECT_EQ(object->GetTransform().Position(), stopped);
    EXPECT_EQ(other->GetTransform().Position(), (Vec3{1.0f, 0.0f, 0.0f}));
}

}  // namespace
}  // namespace Match3::Platform
