// Trail renderers: the ribbon follows its object, ages out after its time, and Clear forgets the past.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Platform/Render/TrailRenderer.h"
#include "Support/RenderHarness.h"

namespace Match3::Testing {
namespace {

using Platform::TrailRenderer;
using Platform::Vec3;

struct TrailFixture {
    TrailFixture() {
        object = h.Scene().CreateObject("Head");
        object->GetTransform().SetPosition({-3.0f, 0.0f, 0.0f});
        trail = object->AddComponent<TrailRenderer>();
        trail->SetTime(10.0f);
        trail->SetStartWidth(1.0f);
        trail->SetEndWidth(1.0f);
        trail->SetStartColor({0, 1, 0, 1});
        trail->SetEndColor({0, 1, 0, 1});
    }
    // Moves the head to x in steps of 0.5, one frame each.
    void SweepTo(float x) {
        Vec3 p = object->GetTransform().Position();
        while (p.x < x - 1e-4f) {
            h.engine->Step(0.01f);
            p.x += 0.5f;
            object->GetTransform().SetPosition(p);
        }
        h.engine->Step(0.01f);
    }

    RenderHarness h;
    std::shared_ptr<Platform::GameObject> object;
    std::shared_ptr<TrailRenderer> trail;
};

TEST(TrailRenderer, DrawsARibbonAlongThePathUpToTheObject) {
    TrailFixture f;
    f.SweepTo(3.0f);
    EXPECT_GT(f.trail->PointCount(), 5);
    f.h.Render();
    for (float x : {-2.5f, 0.0f, 2.5f}) EXPECT_TRUE(Near(f.h.AtWorld({x, 0.2f, 0.0f}), Green)) << x;
    EXPECT_TRUE(Near(f.h.AtWorld({0.0f, 1.0f, 0.0f}), Black));  // half the width either side only
    EXPECT_TRUE(Near(f.h.AtWorld({4.0f, 0.0f, 0.0f}), Black));
}

TEST(TrailRenderer, ClearForgetsWhereTheObjectWas) {
    TrailFixture f;
    f.SweepTo(0.0f);
    f.trail->Clear();
    EXPECT_EQ(f.trail->PointCount(), 0);
    f.h.Render();
    EXPECT_TRUE(Near(f.h.AtWorld({-2.0f, 0.0f, 0.0f}), Black));
    // Moving on draws only from where the object was cleared.
    f.SweepTo(3.0f);
    f.h.Render();
    EXPECT_TRUE(Near(f.h.AtWorld({1.5f, 0.0f, 0.0f}), Green));
    EXPECT_TRUE(Near(f.h.AtWorld({-2.0f, 0.0f, 0.0f}), Black));
}

TEST(TrailRenderer, PointsAgeOutAfterTheTrailsTimeAndTheRingNeverGrows) {
    TrailFixture f;
    f.trail->SetTime(0.05f);
    f.trail->SetMaxPoints(4);
    f.SweepTo(3.0f);
    EXPECT_EQ(f.trail->PointCount(), 4);  // the oldest went first
    for (int i = 0; i < 10; ++i) f.h.engine->Step(0.01f);
    EXPECT_LE(f.trail->PointCount(), 1);  // only where the resting object is
    f.h.Render();
    EXPECT_TRUE(Near(f.h.AtWorld({1.0f, 0.0f, 0.0f}), Black));
    EXPECT_THROW(f.trail->SetTime(0.0f), std::invalid_argument);
    EXPECT_THROW(f.trail->SetMaxPoints(1), std::invalid_argument);
}

}  // namespace
}  // namespace Match3::Testing
