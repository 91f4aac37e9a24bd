// Particle emitters: bursts and rate emission, the end-of-burst test over child emitters, capacity,
// settings checks, drawing and replay from a seed.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Platform/Render/Particles/ParticleEmitter.h"
#include "Support/RenderHarness.h"

namespace Match3::Testing {
namespace {

using Platform::Color;
using Platform::EmitterTemplate;
using Platform::ParticleEmitter;
using Platform::ParticleSettings;

// Settings for one burst at time 0 with nothing left to chance: equal ends fix the count, the
// lifetime and the speed, and speed 0 keeps the particles at the emitter. The 0.05 s duration is
// shorter than the lifetimes used here, so emission ends before the particles die.
ParticleSettings BurstOf(int count, float lifetime) {
    ParticleSettings s;
    s.duration = 0.05f;
    s.maxParticles = 64;
    s.bursts = {{0.0f, count, count}};
    s.startLifetime = {lifetime, lifetime};
    s.startSpeed = {0.0f, 0.0f};
    return s;
}

void Advance(RenderHarness& h, float seconds, float step = 0.01f) {
    // The margin of 1e-4 absorbs float rounding. Fifteen steps of 0.01 may add up to slightly less
    // than 0.15, and a plain `t < seconds` would then take a sixteenth.
    for (float t = 0.0f; t < seconds - 1e-4f; t += step) h.engine->Step(step);
}

TEST(ParticleEmitter, BurstPlaysOnceAndFinishesOnlyWhenEveryChildEmitterIsEmpty) {
    RenderHarness h;
    EmitterTemplate recipe{"Burst", BurstOf(6, 0.1f), {}, {}};
    recipe.children.push_back(EmitterTemplate{"Slow", BurstOf(2, 0.3f), {}, {}});
    auto root = h.Scene().CreateObject("Effects");
    auto emitter = ParticleEmitter::Instantiate(recipe, root, 7);
    auto child = emitter->Object().GetTransform().Children().at(0)->GetComponent<ParticleEmitter>();
    ASSERT_NE(child, nullptr);
    // Before `Play` nothing is alive or being emitted, which counts as finished.
    EXPECT_TRUE(emitter->IsFinished());

    emitter->Play();
    EXPECT_EQ(emitter->ParticleCount(), 6);  // a burst at time 0 is there at once
    EXPECT_EQ(child->ParticleCount(), 2);
    EXPECT_FALSE(emitter->IsFinished());

    // At 0.15 s the parent's particles (0.1 s) are dead and the child's (0.3 s) are not. That is
    // the moment when `IsFinished(false)`, which looks at this emitter alone, and
    // `IsFinished(true)`, which takes in the children, have to differ.
    Advance(h, 0.15f);
    EXPECT_EQ(emitter->ParticleCount(), 0);
    EXPECT_FALSE(emitter->IsEmitting());
    EXPECT_TRUE(emitter->IsFinished(false));
    EXPECT_TRUE(emitter->HasLiveParticles(true));
    EXPECT_FALSE(emitter->IsFinished(true));

    // Now at 0.35 s, past the child's 0.3 s as well.
    Advance(h, 0.2f);
    EXPECT_TRUE(emitter->IsFinished(true));
    EXPECT_EQ(emitter->ParticleCount(), 0);  // not looping: no second burst
}

TEST(ParticleEmitter, StopEndsEmissionAndClearEmptiesTheWholeTree) {
    RenderHarness h;
    ParticleSettings looping = BurstOf(3, 5.0f);
    // A cycle of 0.1 s with particles that live 5 s: none dies during the test, so the count is 3
    // times the cycles begun.
    looping.duration = 0.1f;
    looping.looping = true;
    EmitterTemplate recipe{"Loop", looping, {}, {EmitterTemplate{"Child", BurstOf(2, 5.0f), {}, {}}}};
    auto emitter = ParticleEmitter::Instantiate(recipe, h.Scene().CreateObject("Effects"), 1);
    emitter->Play();
    Advance(h, 0.35f);
    EXPECT_EQ(emitter->ParticleCount(), 12);  // cycles starting at 0, 0.1, 0.2 and 0.3 s
    EXPECT_TRUE(emitter->IsEmitting());

    emitter->Stop();
    // Left running, the emitter would begin cycles at 0.4, 0.5 and 0.6 s and reach 21 particles.
    Advance(h, 0.3f);
    EXPECT_EQ(emitter->ParticleCount(), 12);  // stopped: what lives plays out, nothing new
    EXPECT_FALSE(emitter->IsFinished());
    // The child's two particles also have seconds left to live, so the checks that include
    // children pass only if `Clear` reaches down the tree.
    emitter->Clear();
    EXPECT_FALSE(emitter->HasLiveParticles(true));
    EXPECT_TRUE(emitter->IsFinished(true));
}

TEST(ParticleEmitter, RateEmitsOverTheDurationAndCapacityCapsWithoutGrowing) {
    RenderHarness h;
    ParticleSettings rate;
    rate.duration = 1.0f;
    // 20 a second over a duration of 1 s gives 20 in total, and a 5 s lifetime keeps them all
    // alive for counting. Halfway the count may be one off, as the steps needn't land exactly on
    // an emission.
    rate.rateOverTime = 20.0f;
    rate.maxParticles = 64;
    rate.startLifetime = {5.0f, 5.0f};
    auto emitter = h.Scene().CreateObject("Rate")->AddComponent<ParticleEmitter>();
    emitter->SetSettings(rate);
    emitter->Play();
    Advance(h, 0.5f);
    EXPECT_NEAR(emitter->ParticleCount(), 10, 1);
    Advance(h, 1.0f);
    EXPECT_EQ(emitter->ParticleCount(), 20);
    EXPECT_FALSE(emitter->IsEmitting());

    auto capped = h.Scene().CreateObject("Capped")->AddComponent<ParticleEmitter>();
    ParticleSettings many = BurstOf(50, 1.0f);
    // A burst of 50 into room for 8 fills the room, and the other 42 are not emitted.
    many.maxParticles = 8;
    capped->SetSettings(many);
    capped->Play();
    EXPECT_EQ(capped->ParticleCount(), 8);
}

TEST(ParticleEmitter, RejectsSettingsItCannotPlay) {
    struct Case {
        const char* what;
        ParticleSettings settings;
    };
    // A loop of zero length would have no time in which a cycle could pass.
    ParticleSettings loopingWithoutDuration;
    loopingWithoutDuration.looping = true;
    loopingWithoutDuration.duration = 0.0f;
    ParticleSettings negativeDuration;
    negativeDuration.duration = -1.0f;
    ParticleSettings negativeCapacity;
    negativeCapacity.maxParticles = -1;
    ParticleSettings hugeCapacity;
    hugeCapacity.maxParticles = ParticleEmitter::MaxParticles + 1;
    const Case cases[] = {{"looping, no duration", loopingWithoutDuration},
                          {"negative duration", negativeDuration},
                          {"negative capacity", negativeCapacity},
                          {"capacity above the limit", hugeCapacity}};
    RenderHarness h;
    auto emitter = h.Scene().CreateObject("Emitter")->AddComponent<ParticleEmitter>();
    for (const auto& c : cases) {
        EXPECT_THROW(emitter->SetSettings(c.settings), std::invalid_argument) << c.what;
    }
    // Zero duration is valid for a one-shot, so these settings are accepted. `SetLooping` must
    // then check the combination again, or it would let in what `SetSettings` refuses.
    ParticleSettings oneShot = BurstOf(1, 1.0f);
    oneShot.duration = 0.0f;
    emitter->SetSettings(oneShot);
    EXPECT_THROW(emitter->SetLooping(true), std::invalid_argument);
}

TEST(ParticleEmitter, DrawsEachParticleWithItsColourOverLifeAtItsPosition) {
    RenderHarness h;  // 10 pixels per world unit, origin at the centre
    ParticleSettings s = BurstOf(1, 1.0f);
    // A size of 2 reaches 1 unit from the centre. The probe at (2.8, 1.8) is 0.8 away on both
    // axes, inside the square but outside a circle of that radius; the one at (3.3, 1.0) is 1.3
    // away and stays black.
    s.startSize = {2.0f, 2.0f};
    s.startColor = {Color{0, 1, 0, 1}, Color{0, 1, 0, 1}};
    s.colorOverLife.keys = {{0.0f, Color{}}, {0.5f, Color{1, 1, 1, 0}}};
    auto object = h.Scene().CreateObject("Emitter");
    // Off the origin, so a particle drawn without the object's position would show up at (0, 0),
    // which is checked to be black.
    object->GetTransform().SetPosition({2.0f, 1.0f, 0.0f});
    auto emitter = object->AddComponent<ParticleEmitter>();
    emitter->SetSettings(s);
    emitter->Play();
    h.Render();
    EXPECT_TRUE(Near(h.AtWorld({2.0f, 1.0f, 0.0f}), Green));
    EXPECT_TRUE(Near(h.AtWorld({2.8f, 1.8f, 0.0f}), Green));
    EXPECT_TRUE(Near(h.AtWorld({3.3f, 1.0f, 0.0f}), Black));
    EXPECT_TRUE(Near(h.AtWorld({0.0f, 0.0f, 0.0f}), Black));
    Advance(h, 0.6f);  // faded out by half its life, though still alive
    EXPECT_EQ(emitter->ParticleCount(), 1);
    h.Render();
    EXPECT_TRUE(Near(h.AtWorld({2.0f, 1.0f, 0.0f}), Black));
}

TEST(ParticleEmitter, TheSameSeedReplaysTheSameBurst) {
    ParticleSettings s = BurstOf(20, 1.0f);
    // Unequal ends, unlike in `BurstOf`, leave speed, size and colour to the seed.
    s.startSpeed = {1.0f, 4.0f};
    s.startSize = {0.3f, 0.8f};
    s.gravity = {0.0f, -3.0f};
    s.startColor = {Color{1, 0, 0, 1}, Color{0, 0, 1, 1}};
    const auto picture = [&](std::uint64_t seed) {
        // A new harness per picture, so nothing carries over from one run to the next.
        RenderHarness h;
        auto emitter = ParticleEmitter::Instantiate({"Burst", s, {}, {}}, h.Scene().CreateObject("Root"), seed);
        emitter->Play();
        Advance(h, 0.3f);
        h.Render();
        std::vector<Rgba> pixels;
        for (int y = 0; y < 100; y += 3) {
            for (int x = 0; x < 100; x += 3) pixels.push_back(h.At(x, y));
        }
        return pixels;
    };
    const auto first = picture(42);
    EXPECT_EQ(first, picture(42));
    // A different seed must give a different picture; otherwise two blank screens would pass the
    // check above.
    EXPECT_NE(first, picture(43));
}

}  // namespace
}  // namespace Match3::Testing
