// A window without a GPU renderer: drawn by the software renderer on its canvas, it shows the pixels a
// headless run draws, and a frame the same as the one shown is not presented again.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "Platform/Render/Graphics.h"
#include "Platform/Window/Window.h"
#include "Support/RenderHarness.h"

namespace Match3::Testing {
namespace {

using Platform::Color;

// The window must be one that has no GPU renderer: the driver that shows nothing, as ctest sets it.
bool OnDummyVideo() {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    return driver != nullptr && std::string(driver) == "dummy";
}

Platform::TextureRef Gradient(int size) {
    auto texture = Platform::Texture::Create(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(size - 1);
            const float v = static_cast<float>(y) / static_cast<float>(size - 1);
            texture->SetPixel(x, y, {u, v, 0.5f, 0.3f + 0.7f * u});
        }
    }
    texture->Apply();
    return texture;
}

TEST(WindowCanvasTest, AWindowShowsTheHeadlessPixelsAndPresentsOnlyChangedFrames) {
    if (!OnDummyVideo()) GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy, as ctest sets it";
    // The video driver that shows nothing still gives the window a surface.
    RenderHarness window(90, 70, 5.0f, false);
    RenderHarness headless(90, 70, 5.0f, true);
    ASSERT_FALSE(window.engine->GetGraphics().Headless());
    std::shared_ptr<Platform::SpriteRenderer> sprites[2];
    int i = 0;
    for (RenderHarness* run : {&window, &headless}) {
        run->AddSprite("backdrop", RenderHarness::Solid(8, 8, {0.1f, 0.3f, 0.6f, 1.0f}), 0.8f, {0.0f, 0.0f, 0.0f});
        sprites[i++] = run->AddSprite("soft", Gradient(24), 3.7f, {0.6f, -0.4f, 0.0f});
    }
    struct Step {
        std::string name;
        Color tint;
        bool presented;
    };
    const Step steps[] = {
        {"first picture", {1.0f, 1.0f, 1.0f, 1.0f}, true},
        {"nothing changes", {1.0f, 1.0f, 1.0f, 1.0f}, false},
        {"the picture is tinted", {1.0f, 0.5f, 0.8f, 0.7f}, true},
        {"still again", {1.0f, 0.5f, 0.8f, 0.7f}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        for (const auto& sprite : sprites) sprite->SetColor(step.tint);
        window.Render();
        headless.Render();
        EXPECT_EQ(window.engine->GetGraphics().Presented(), step.presented);
        ASSERT_EQ(window.Pixels().size(), headless.Pixels().size());
        EXPECT_TRUE(window.Pixels() == headless.Pixels());
    }
}

TEST(WindowCanvasTest, AResizedWindowGetsACanvasOfItsNewSizeAndTheSamePictures) {
    if (!OnDummyVideo()) GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy, as ctest sets it";
    RenderHarness window(90, 70, 5.0f, false);
    RenderHarness headless(60, 110, 5.0f, true);
    for (RenderHarness* run : {&window, &headless}) {
        run->AddSprite("soft", Gradient(24), 3.7f, {0.6f, -0.4f, 0.0f});
    }
    window.Render();
    auto& graphics = window.engine->GetGraphics();
    SDL_SetWindowSize(graphics.GetWindow()->Handle(), 60, 110);
    ASSERT_TRUE(window.engine->PumpEvents());
    EXPECT_EQ(graphics.Width(), 60);
    EXPECT_EQ(graphics.Height(), 110);
    // Textures made for the renderer before the resize are made again for the new one.
    window.Render();
    headless.Render();
    EXPECT_TRUE(graphics.Presented());
    ASSERT_EQ(window.Pixels().size(), headless.Pixels().size());
    EXPECT_TRUE(window.Pixels() == headless.Pixels());
}

}  // namespace
}  // namespace Match3::Testing
