// The particle pool: per-type pools and the fallback, LIFO reuse, release once every emitter of an
// instance is empty, and the idle limit.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "Core/EventBus.h"
#include "Core/ServiceLocator.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Scene/Scene.h"
#include "Pools/ParticlePool.h"
#include "Support/TestSupport.h"

namespace Match3::Pools {
namespace {

using Grid::CellType;
using Platform::EmitterTemplate;
using Platform::ParticleEmitter;

// A burst whose child outlives it, so a release that ignores child emitters comes too early.
std::shared_ptr<const EmitterTemplate> ShortBurst() {
    auto recipe = std::make_shared<EmitterTemplate>();
    recipe->name = "Burst";
    recipe->settings.duration = 0.05f;
    recipe->settings.looping = true;  // the pool plays every instance once regardless
    recipe->settings.bursts = {{0.0f, 3, 3}};
    // Equal bounds leave no random spread, so the tests can tell exactly when an emitter runs
    // empty.
    recipe->settings.startLifetime = {0.1f, 0.1f};
    EmitterTemplate child;
    child.name = "Lingering";
    // Copied only after the parent's settings are complete, so the child differs in nothing but
    // its lifetime: 0.3 s against 0.1 s.
    child.settings = recipe->settings;
    child.settings.startLifetime = {0.3f, 0.3f};
    recipe->children.push_back(child);
    return recipe;
}

// Runs a pool inside a headless engine. The instances become children of the pool's object, so the
// tests can check the pool's own counts against what really exists in the scene.
class ParticlePoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The bus and the locator are static and outlive a single test, so they are emptied before
        // and after each one to keep an earlier pool from being found.
        Core::EventBus::Clear();
        Core::ServiceLocator::Clear();
    }
    void TearDown() override {
        Core::EventBus::Clear();
        Core::ServiceLocator::Clear();
    }

    std::shared_ptr<ParticlePool> MakePool(bool withDefault) {
        poolObject = engine.ActiveScene().CreateObject("ParticlePool");
        // The object stays inactive while the component is added and filled, so the templates are
        // in place when the pool first becomes active.
        poolObject->SetActive(false);
        auto pool = poolObject->AddComponent<ParticlePool>();
        if (withDefault) pool->SetDefaultTemplate(ShortBurst());
        // Three situations in one list: types with their own template, a type whose entry has
        // none, and, by omission, types such as TNT with no entry at all.
        pool->SetEntries({{CellType::Red, ShortBurst()}, {CellType::Box, ShortBurst()}, {CellType::Stone, nullptr}});
        poolObject->SetActive(true);
        return pool;
    }
    void Run(float seconds) {
        // The small margin absorbs the rounding of repeatedly adding 0.01, which could otherwise
        // slip in one step too many.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.01f) engine.Step(0.01f);
    }
    // Counts active and idle instances alike, since both stay under the pool's object.
    std::size_t Instances() const { return poolObject->GetTransform().Children().size(); }

    Testing::LogCapture log;
    Platform::Engine engine{Platform::EngineOptions{.headless = true, .renderEveryFrame = false}};
    std::shared_ptr<Platform::GameObject> poolObject;
};

TEST_F(ParticlePoolTest, TypesWithoutAnEntryUseTheFallbackOrPlayNothing) {
    auto pool = MakePool(true);
    EXPECT_EQ(Core::ServiceLocator::FindAlive<ParticlePool>(), pool);
    EXPECT_FALSE(pool->CountsFor(CellType::Stone).has_value());  // entry without a template: skipped

    pool->Play({1.0f, 2.0f, 0.0f}, CellType::TNT);
    pool->Play({1.0f, 2.0f, 0.0f}, CellType::Stone);
    // TNT has no entry and Stone has one without a template; both end up in the fallback. The
    // first burst is still playing, so the second needs an instance of its own.
    EXPECT_EQ(pool->FallbackCounts()->all, 2);
    EXPECT_EQ(pool->CountsFor(CellType::Red)->all, 0);
    pool->Play({0.0f, 0.0f, 0.0f}, CellType::Red);
    EXPECT_EQ(pool->CountsFor(CellType::Red)->all, 1);
    EXPECT_EQ(pool->FallbackCounts()->all, 2);

    engine.ActiveScene().DestroyEverything();
    // The first pool must be gone from both the scene and the locator before a second one is set
    // up.
    Core::ServiceLocator::Clear();
    auto bare = MakePool(false);
    bare->Play({0.0f, 0.0f, 0.0f}, CellType::TNT);
    EXPECT_FALSE(bare->FallbackCounts().has_value());
    // Three entries are configured and still nothing exists, so instances are made on demand and
    // not in advance.
    EXPECT_EQ(Instances(), 0u);
}

TEST_F(ParticlePoolTest, FortyOverlappingBurstsLeaveThirtyTwoIdleAndDestroyTheRest) {
    auto pool = MakePool(true);
    // No engine step happens between the calls, so no burst can finish and be reused, and all 40
    // need their own instance.
    for (int i = 0; i < 40; ++i) pool->Play({static_cast<float>(i % 9), 0.0f, 0.0f}, CellType::Box);
    EXPECT_EQ(pool->CountsFor(CellType::Box)->all, 40);
    EXPECT_EQ(pool->CountsFor(CellType::Box)->idle, 0);
    // At 0.2 s the 0.1 s particles are gone but the 0.3 s ones of the children are alive, so
    // returning an instance now would cut them off.
    Run(0.2f);  // the bursts are over, their lingering children are not
    EXPECT_EQ(pool->CountsFor(CellType::Box)->idle, 0);
    // At 0.4 s the children are empty too. The pool keeps 32 idle instances and destroys the other
    // 40 - 32 = 8.
    Run(0.2f);
    const auto counts = *pool->CountsFor(CellType::Box);
    EXPECT_EQ(counts.idle, 32);
    EXPECT_EQ(counts.all, 32);
    EXPECT_EQ(Instances(), 32u);  // eight were destroyed
}

TEST_F(ParticlePoolTest, AReleasedInstanceIsInactiveAndEmptyAndIsReusedNext) {
    auto pool = MakePool(true);
    pool->Play({3.0f, 4.0f, 0.0f}, CellType::Red);
    // Stops the test here on failure, because taking the front of an empty list below would be
    // undefined.
    ASSERT_EQ(Instances(), 1u);
    auto object = poolObject->GetTransform().Children().front();
    auto emitter = object->GetComponent<ParticleEmitter>();
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_EQ(object->GetTransform().Position(), (Platform::Vec3{3.0f, 4.0f, 0.0f}));
    EXPECT_FALSE(emitter->Settings().looping);  // each burst plays once
    // Longer than the 0.3 s of the child's particles, so the whole instance has run empty and gone
    // back to the pool.
    Run(0.4f);
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_FALSE(emitter->HasLiveParticles(true));
    EXPECT_EQ(pool->CountsFor(CellType::Red)->idle, 1);

    pool->Play({-1.0f, 0.0f, 0.0f}, CellType::Red);
    // Still one instance and the same object, now active at the new position: the second burst
    // took the idle one instead of creating another.
    EXPECT_EQ(Instances(), 1u);
    EXPECT_EQ(pool->CountsFor(CellType::Red)->all, 1);
    EXPECT_EQ(pool->CountsFor(CellType::Red)->idle, 0);
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_EQ(object->GetTransform().Position(), (Platform::Vec3{-1.0f, 0.0f, 0.0f}));
    // No step has run since Play, so a reused instance must emit its burst at once.
    EXPECT_TRUE(emitter->HasLiveParticles(false));
}

}  // namespace
}  // namespace Match3::Pools
