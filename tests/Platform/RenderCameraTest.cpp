// The camera: screen/world mapping, aspect from the screen, the main camera and its clear colour.
#include <gtest/gtest.h>

#include "Support/RenderHarness.h"

namespace Match3::Testing {
namespace {

using Platform::Camera;
using Platform::OrthoView;
using Platform::Vec3;

// Checks the camera's arithmetic in both directions, then compares it with pixels that were really
// drawn. Screen coordinates start at the bottom left and z is the distance in front of the camera.
// The later tests cover refused sizes, which camera is the main one, and how its clear colour
// reaches the screen.
TEST(RenderCamera, MapsScreenPixelsToWorldAndBack) {
    RenderHarness h(100, 200, 4.0f);  // 25 pixels per unit, aspect 0.5
    h.camera->GetTransform().SetPosition({3, -2, -10});
    EXPECT_FLOAT_EQ(h.camera->Aspect(), 0.5f);
    EXPECT_EQ(h.camera->PixelWidth(), 100);
    EXPECT_EQ(h.camera->PixelHeight(), 200);

    const Vec3 centre = h.camera->WorldToScreen({3, -2, 0});
    EXPECT_FLOAT_EQ(centre.x, 50.0f);
    EXPECT_FLOAT_EQ(centre.y, 100.0f);
    EXPECT_FLOAT_EQ(centre.z, 10.0f);  // in front of the camera
    // Half the height is 4 units and half the width 4 * 0.5 = 2, so the corner is (3 + 2, -2 + 4),
    // and depth 10 from z = -10 lands on 0.
    const Vec3 topRight = h.camera->ScreenToWorld({100, 200, 10});
    EXPECT_FLOAT_EQ(topRight.x, 5.0f);
    EXPECT_FLOAT_EQ(topRight.y, 2.0f);
    EXPECT_FLOAT_EQ(topRight.z, 0.0f);
    const Vec3 bottomLeft = h.camera->ScreenToWorld({0, 0, 0});
    EXPECT_FLOAT_EQ(bottomLeft.x, 1.0f);
    EXPECT_FLOAT_EQ(bottomLeft.y, -6.0f);

    // The points differ in depth and some lie off screen; the mapping must clamp nothing.
    for (const Vec3 world : {Vec3{0, 0, 0}, Vec3{-7.25f, 3.5f, 1}, Vec3{12, -9, -3}}) {
        const Vec3 back = h.camera->ScreenToWorld(h.camera->WorldToScreen(world));
        EXPECT_NEAR(back.x, world.x, 1e-4f);
        EXPECT_NEAR(back.y, world.y, 1e-4f);
        EXPECT_NEAR(back.z, world.z, 1e-4f);
    }
}

TEST(RenderCamera, WorldToScreenAgreesWithWhatIsDrawn) {
    RenderHarness h(120, 80, 2.0f);
    h.camera->GetTransform().SetPosition({1, 1, -10});
    h.AddSprite("Dot", RenderHarness::Solid(1, 1, {1, 0, 0, 1}), 4.0f, {2.5f, 0.25f, 0});
    h.Render();
    // 80 pixels span 4 units, 20 per unit, so the dot's centre is 60 + 1.5 * 20 = 90 across and 40
    // - 0.75 * 20 = 25 up.
    const Vec3 screen = h.camera->WorldToScreen({2.5f, 0.25f, 0});
    EXPECT_TRUE(Near(h.At(static_cast<int>(screen.x), static_cast<int>(screen.y)), Red));
    EXPECT_TRUE(Near(h.At(static_cast<int>(screen.x) + 8, static_cast<int>(screen.y)), Black));
}

TEST(RenderCamera, OrthographicSizeMustBePositive) {
    RenderHarness h;
    EXPECT_THROW(h.camera->SetOrthographicSize(0.0f), std::invalid_argument);
    EXPECT_THROW(h.camera->SetOrthographicSize(-1.0f), std::invalid_argument);
    // The refused values leave the old size: 100 pixels over 2 * 5 units give 10 per unit.
    EXPECT_FLOAT_EQ(h.camera->OrthographicSize(), 5.0f);
    const OrthoView view = h.camera->View();
    EXPECT_FLOAT_EQ(view.PixelsPerUnit(), 10.0f);
}

TEST(RenderCamera, MainCameraIsTheFirstLiveOneAndClearsTheScreen) {
    RenderHarness h;
    h.camera->SetClearColor({0, 0.5f, 0, 1});
    auto second = h.Scene().CreateObject("Second")->AddComponent<Camera>();
    second->SetClearColor({0, 0, 1, 1});
    EXPECT_EQ(Camera::Main(*h.engine), h.camera);
    h.Render();
    EXPECT_TRUE(Near(h.At(0, 0), {0, 128, 0, 255}));

    h.camera->Object().Destroy();
    // The second camera takes over once a step has carried out the destruction.
    h.engine->Step(Platform::FixedStep);
    EXPECT_EQ(Camera::Main(*h.engine), second);
    h.Render();
    EXPECT_TRUE(Near(h.At(99, 99), Blue));
}

TEST(RenderCamera, TranslucentClearColourStillGivesAnOpaqueScreen) {
    RenderHarness h(4, 4);
    // The alpha of 0.2 must neither darken the red nor reach the screen.
    h.camera->SetClearColor({1, 0, 0, 0.2f});
    h.Render();
    EXPECT_TRUE(Near(h.At(1, 1), Red));
}

}  // namespace
}  // namespace Match3::Testing
