// Particle bursts over the interface: drawn above the canvases in units of their size, on real time,
// and gone once played out.
#include <gtest/gtest.h>

#include "Platform/Render/Particles/ParticleEmitter.h"
#include "Platform/Render/Particles/ScreenParticles.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "Support/RenderHarness.h"

namespace Match3::Testing {
namespace {

using Platform::Color;

TEST(ScreenParticles, ABurstDrawsOverTheCanvasesOnRealTimeAndGoesWhenPlayedOut) {
    RenderHarness h;  // 100 x 100 pixels
    auto canvas = h.Scene().CreateObject("Canvas");
    canvas->AddComponent<Platform::Canvas>()->SetSortOrder(10);
    auto fill = canvas->CreateChild("Fill");
    auto rect = fill->AddComponent<Platform::RectTransform>();
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({});
    fill->AddComponent<Platform::Image>()->SetColor({0.0f, 0.0f, 1.0f, 1.0f});

    auto layer = h.Scene().CreateObject("Bursts")->AddComponent<Platform::ScreenParticles>();
    layer->SetSortOrder(11);
    layer->SetUnitPixels(2.0f);
    Platform::EmitterTemplate recipe;
    recipe.name = "Burst";
    auto& s = recipe.settings;
    s.duration = 0.05f;
    s.maxParticles = 1;
    s.bursts = {{0.0f, 1, 1}};
    s.startLifetime = {0.5f, 0.5f};
    s.startSpeed = {0.0f, 0.0f};
    s.startSize = {10.0f, 10.0f};  // 20 pixels
    s.startColor = {Color{0, 1, 0, 1}, Color{0, 1, 0, 1}};
    layer->Play(recipe, {20.0f, 30.0f}, 7);  // centred on pixel (40, 60)
    h.Render();
    EXPECT_TRUE(Near(h.At(40, 60), Green));
    EXPECT_TRUE(Near(h.At(48, 68), Green));
    EXPECT_TRUE(Near(h.At(55, 60), Blue)) << "the particle is 20 pixels wide";
    EXPECT_TRUE(layer->Playing());

    // A paused game does not hold it: it runs on real time.
    h.engine->GetTime().SetTimeScale(0.0f);
    for (int i = 0; i < 40; ++i) h.engine->Step(Platform::FixedStep);
    EXPECT_FALSE(layer->Playing());
    EXPECT_EQ(h.engine->FindObject("Burst"), nullptr) << "a played-out burst's objects go";
    h.Render();
    EXPECT_TRUE(Near(h.At(40, 60), Blue));
}

}  // namespace
}  // namespace Match3::Testing
