// A headless engine with a small screen and a camera, for tests that draw and read pixels back (or one
// with a window, on a video driver that shows nothing).
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Engine/Engine.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Graphics.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Render/SpriteRenderer.h"
#include "Platform/Render/Texture.h"

namespace Match3::Testing {

// Builds a headless engine with one camera, fills its active scene with sprites, draws on request
// and compares the pixels read back. RenderHarness keeps a copy of the last frame: a sprite added
// later shows up only after another Render, and At and AtWorld need a Render before them because
// the copy starts empty. Rgba holds the channels as int, so a failed comparison prints numbers
// where bytes would print as characters.
struct Rgba {
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 0;
    friend bool operator==(Rgba, Rgba) = default;
    friend std::ostream& operator<<(std::ostream& out, Rgba c) {
        return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    }
};

// Channels equal within `tolerance` (scaling and blending round).
inline ::testing::AssertionResult Near(Rgba actual, Rgba expected, int tolerance = 2) {
    // Each channel is checked on its own, alpha included: with a tolerance of 2, 253 matches 255
    // but 252 does not.
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

class RenderHarness {
public:
    // A width x height screen; the camera at (0, 0, -10) sees `halfHeight` world units above the centre.
    explicit RenderHarness(int width = 100, int height = 100, float halfHeight = 5.0f, bool headless = true) {
        Platform::EngineOptions options;
        options.headless = headless;
        options.width = width;
        options.height = height;
        options.renderEveryFrame = false;
        engine = std::make_unique<Platform::Engine>(options);
        auto object = Scene().CreateObject("Main Camera");
        object->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = object->AddComponent<Platform::Camera>();
        camera->SetOrthographicSize(halfHeight);
        camera->SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
    }

    Platform::Scene& Scene() { return engine->ActiveScene(); }

    // A texture of one colour.
    static Platform::TextureRef Solid(int width, int height, Platform::Color color) {
        auto texture = Platform::Texture::Create(width, height);
        texture->Fill(color);
        // Point filtering takes single texels, so scaling does not interpolate between them.
        texture->SetFilter(Platform::FilterMode::Point);
        return texture;
    }

    std::shared_ptr<Platform::SpriteRenderer> AddSprite(const std::string& name, Platform::TextureRef texture,
                                                        float pixelsPerUnit, Platform::Vec3 position,
                                                        Platform::Vec2 pivot = {0.5f, 0.5f},
                                                        Platform::SpriteBorder border = {}) {
        // Reads the size while `texture` still holds the reference; it is moved into the sprite
        // below. The rect covers the whole texture.
        const Platform::PixelRect rect{0.0f, 0.0f, static_cast<float>(texture->Width()),
                                       static_cast<float>(texture->Height())};
        auto object = Scene().CreateObject(name);
        object->GetTransform().SetPosition(position);
        auto renderer = object->AddComponent<Platform::SpriteRenderer>();
        renderer->SetSprite(Platform::Sprite::Create(std::move(texture), rect, pivot, pixelsPerUnit, border));
        return renderer;
    }

    // Draws the frame and reads it back.
    void Render() {
        engine->RenderNow();
        auto& graphics = engine->GetGraphics();
        // The size is taken again on each Render, so the buffer and the row flip in At match the
        // frame just drawn.
        _width = graphics.Width();
        _height = graphics.Height();
        // Four bytes per pixel, so a 100 x 100 screen takes 40,000 bytes.
        _pixels.assign(static_cast<std::size_t>(_width * _height) * 4, 0);
        // RGBA32 means the bytes lie in the order R, G, B, A on any platform, which At relies on.
        // The null rectangle reads the whole target, and the last argument is the length of a row
        // in bytes. ASSERT_EQ needs a void function and leaves only Render, so the calling test
        // goes on after a failure.
        ASSERT_EQ(SDL_RenderReadPixels(graphics.Renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, _pixels.data(), _width * 4),
                  0)
            << SDL_GetError();
    }

    // The pixel at screen (x, y), origin at the bottom-left as the camera's screen points.
    Rgba At(int x, int y) const {
        // Rows are stored top first while y counts from the bottom, so y is flipped. On a 100 x
        // 100 screen, (2, 0) lies in stored row 99, at byte (99 × 100 + 2) × 4 = 39608. x must be
        // in 0 to width - 1 and y in 0 to height - 1.
        const std::size_t at = (static_cast<std::size_t>(_height - 1 - y) * static_cast<std::size_t>(_width) +
                                static_cast<std::size_t>(x)) * 4;
        return {_pixels[at], _pixels[at + 1], _pixels[at + 2], _pixels[at + 3]};
    }
    // Every pixel of the last Render, RGBA rows top first.
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    // The pixel under a world point.
    Rgba AtWorld(Platform::Vec3 world) const {
        const Platform::Vec3 screen = camera->WorldToScreen(world);
        // Rounds down to the pixel that contains the point: 50.9 belongs to pixel 50.
        return At(static_cast<int>(std::floor(screen.x)), static_cast<int>(std::floor(screen.y)));
    }

    // Declared before the camera, so on destruction the harness lets go of its camera reference
    // first.
    std::unique_ptr<Platform::Engine> engine;
    std::shared_ptr<Platform::Camera> camera;

private:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _pixels;
};

// Opaque reference colours for comparing with At and AtWorld, either exactly or through Near.
inline constexpr Rgba Black{0, 0, 0, 255};
inline constexpr Rgba Red{255, 0, 0, 255};
inline constexpr Rgba Green{0, 255, 0, 255};
inline constexpr Rgba Blue{0, 0, 255, 255};
inline constexpr Rgba White{255, 255, 255, 255};

// Whether two harnesses read back the same bytes; names the first byte that differs.
inline ::testing::AssertionResult SamePixels(const RenderHarness& a, const RenderHarness& b) {
    const auto& x = a.Pixels();
    const auto& y = b.Pixels();
    if (x.size() != y.size()) return ::testing::AssertionFailure() << "sizes differ";
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i] != y[i]) {
            return ::testing::AssertionFailure() << "byte " << i << " (pixel " << i / 4 << ") is "
                                                 << static_cast<int>(x[i]) << ", not " << static_cast<int>(y[i]);
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace Match3::Testing
