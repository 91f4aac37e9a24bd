// The level backdrop stretched to the camera's view.
#include <gtest/gtest.h>

#include "Platform/Engine/Engine.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Render/SpriteRenderer.h"
#include "Platform/Render/Texture.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Scene/Scene.h"
#include "VFX/CameraFillBackground.h"

namespace Match3::VFX {
namespace {

// Checks that the backdrop component scales its sprite to fill an orthographic camera's view and
// centres it at depth 10, and that it leaves the transform alone when the camera or the sprite is
// absent. The tests build their objects in a headless scene through the fixture, step the engine
// and read the transform back. Backdrops start away from the centre, so both a move and the lack
// of one show.
class BackgroundTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.RegisterScene("LevelScene", [](Platform::Scene&) {});
        engine.Boot("LevelScene");
    }
    void AddCamera(float halfHeight) {
        engine.ActiveScene().CreateObject("Main Camera")->AddComponent<Platform::Camera>()->SetOrthographicSize(halfHeight);
    }
    std::shared_ptr<Platform::GameObject> Backdrop(int width, int height) {
        auto object = engine.ActiveScene().CreateObject("SceneBackground");
        object->GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
        auto renderer = object->AddComponent<Platform::SpriteRenderer>();
        // A width of zero leaves the renderer without a sprite.
        if (width > 0) renderer->SetSprite(Platform::Sprite::Whole(Platform::Texture::Create(width, height), 100.0f));
        object->AddComponent<CameraFillBackground>();
        return object;
    }

    // A 500 x 1000 screen: aspect 0.5.
    Platform::Engine engine{Platform::EngineOptions{.headless = true, .width = 500, .height = 1000,
                                                    .renderEveryFrame = false}};
};

TEST_F(BackgroundTest, TheSpriteIsStretchedToTheViewBehindTheBoard) {
    AddCamera(5.0f);
    auto backdrop = Backdrop(2048, 1024);
    engine.Step(Platform::FixedStep);
    const Platform::Vec3 scale = backdrop->GetTransform().LocalScale();
    // The view is 2 x 5 = 10 high and 10 x 0.5 = 5 wide. At 100 pixels per unit the sprite
    // measures 20.48 x 10.24, giving 5 / 20.48 and 10 / 10.24.
    EXPECT_NEAR(scale.x, 0.244140625f, 1e-6f);
    EXPECT_NEAR(scale.y, 0.9765625f, 1e-6f);
    EXPECT_EQ(scale.z, 1.0f);
    EXPECT_EQ(backdrop->GetTransform().Position(), (Platform::Vec3{0.0f, 0.0f, 10.0f}));
}

TEST_F(BackgroundTest, WithoutCameraOrSpriteNothingMoves) {
    auto withoutCamera = Backdrop(2048, 1024);
    engine.Step(Platform::FixedStep);
    // The first backdrop is still in the scene when the camera appears, so the checks below also
    // require that it does not catch up later.
    AddCamera(5.0f);
    auto withoutSprite = Backdrop(0, 0);
    engine.Step(Platform::FixedStep);
    for (const auto& object : {withoutCamera, withoutSprite}) {
        EXPECT_EQ(object->GetTransform().LocalScale(), (Platform::Vec3{1.0f, 1.0f, 1.0f}));
        EXPECT_EQ(object->GetTransform().Position(), (Platform::Vec3{1.0f, 2.0f, 3.0f}));
    }
}

}  // namespace
}  // namespace Match3::VFX
