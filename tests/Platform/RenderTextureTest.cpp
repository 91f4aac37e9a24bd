// Textures: pixel storage, loading packaged pictures, sharing, and lifetime across renderers.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "Platform/Storage/ResourceStore.h"
#include "Support/RenderHarness.h"
#include "Support/TestSupport.h"

namespace Match3::Testing {
namespace {

using Platform::Color;
using Platform::ResourceStore;
using Platform::Sprite;
using Platform::Texture;

// A resource folder made for the test, installed as the current store while alive.
class TempResources {
public:
    // The member dir is constructed before this body runs, so the folder's path is ready for the
    // store.
    TempResources() { ResourceStore::SetCurrent(std::make_shared<ResourceStore>(dir.Path())); }
    // The store is uninstalled before dir is destroyed, because members go after the destructor
    // body.
    ~TempResources() { ResourceStore::SetCurrent(nullptr); }
    // A copy would uninstall the current store when it died, while the first object still relied
    // on it.
    TempResources(const TempResources&) = delete;
    TempResources& operator=(const TempResources&) = delete;

    // Writes a 2 x 2 PNG (top row red, green; bottom row blue, white) as "<name>.png".
    void WritePicture(const std::string& name) const {
        // The name may contain folders: "Sheets/Quad" needs the folder Sheets before the file can
        // be written.
        std::filesystem::create_directories((dir / name).parent_path());
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
        // A failed assert leaves this function but not the calling test, which goes on with the
        // failure recorded.
        ASSERT_NE(surface, nullptr);
        const std::uint8_t pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        for (int row = 0; row < 2; ++row) {
            // Rows are copied one at a time because the surface's pitch may be larger than the 8
            // bytes of two pixels.
            std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + row * surface->pitch, pixels + row * 8, 8);
        }
        ASSERT_EQ(IMG_SavePNG(surface, (dir / (name + ".png")).string().c_str()), 0);
        SDL_FreeSurface(surface);
    }

    // Public so that a test can put files of its own into the folder.
    TempDir dir;
};

TEST(RenderTexture, StoresPixelsBottomRowFirstAndIgnoresWritesOutside) {
    Texture texture(3, 2);
    EXPECT_EQ(texture.GetPixel(1, 1), (Color{0, 0, 0, 0}));
    texture.SetPixel(2, 0, {1, 0, 0, 1});
    // These two writes fall outside the 3 x 2 texture and must change nothing. In a plain
    // row-by-row array (-1, 1) would land on (2, 0), which is why that texel is checked to be
    // still red.
    texture.SetPixel(3, 0, {1, 1, 1, 1});
    texture.SetPixel(-1, 1, {1, 1, 1, 1});
    EXPECT_EQ(texture.GetPixel(2, 0), (Color{1, 0, 0, 1}));
    EXPECT_EQ(texture.GetPixel(2, 1), (Color{0, 0, 0, 0}));
    // Reading outside gives transparent black, the same as a texel that was never written.
    EXPECT_EQ(texture.GetPixel(5, 5), (Color{0, 0, 0, 0}));
    const Color stored = [] {
        Texture t(1, 1);
        t.SetPixel(0, 0, {0.10f, 0.23f, 0.39f, 1.0f});
        return t.GetPixel(0, 0);
    }();
    // The tolerance is half an 8-bit step, so stored channels must be rounded to the nearest
    // value. 0.23 * 255 is 58.65: rounding gives 59, while cutting off to 58 would be 0.65 of a
    // step away and fail.
    EXPECT_NEAR(stored.r, 0.10f, 0.5f / 255.0f);
    EXPECT_NEAR(stored.g, 0.23f, 0.5f / 255.0f);
    EXPECT_NEAR(stored.b, 0.39f, 0.5f / 255.0f);
    EXPECT_THROW(Texture(0, 4), std::invalid_argument);
    EXPECT_THROW(Texture(4, Texture::MaxSize + 1), std::invalid_argument);
}

TEST(RenderTexture, MissingPictureGivesNullAndOneWarningPerPath) {
    TempResources resources;
    LogCapture log;
    EXPECT_EQ(Texture::Load("Pictures/Missing"), nullptr);
    EXPECT_EQ(Texture::Load("Pictures/Missing"), nullptr);
    // Loading a sprite goes by the same record of missing paths as loading a texture, so it adds
    // no warning of its own.
    EXPECT_EQ(Sprite::Load("Pictures/Missing"), nullptr);
    EXPECT_EQ(Texture::Load("Pictures/AlsoMissing"), nullptr);
    const auto warnings = log.Lines(Platform::LogLevel::Warning);
    // Four failed loads over two distinct paths give two warnings. The count is asserted first
    // because the lines below index into the list.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "[Texture] Picture not found: Pictures/Missing");
    EXPECT_EQ(warnings[1], "[Texture] Picture not found: Pictures/AlsoMissing");
}

TEST(RenderTexture, UnreadablePictureGivesNullAndOneWarning) {
    TempResources resources;
    {
        // The inner scope closes the stream, so the text is in the file before the first load
        // reads it.
        std::ofstream bad(resources.dir / "Broken.png");
        bad << "not a picture";
    }
    LogCapture log;
    EXPECT_EQ(Texture::Load("Broken"), nullptr);
    EXPECT_EQ(Texture::Load("Broken"), nullptr);
    // The second load of the same broken file must return null quietly.
    EXPECT_EQ(log.Lines(Platform::LogLevel::Warning).size(), 1u);
}

TEST(RenderTexture, LoadedPictureIsSharedAndKeepsItsOrientation) {
    TempResources resources;
    resources.WritePicture("Sheets/Quad");
    auto texture = Texture::Load("Sheets/Quad");
    ASSERT_NE(texture, nullptr);
    // Compares the pointers: a second load returns the same texture object, not an equal copy.
    EXPECT_EQ(Texture::Load("Sheets/Quad"), texture);
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->GetPixel(0, 1), (Color{1, 0, 0, 1}));  // the file's top row is y = 1
    // The file's bottom row, which begins with blue, is y = 0, so loading turns the top-first
    // order of the PNG round.
    EXPECT_EQ(texture->GetPixel(0, 0), (Color{0, 0, 1, 1}));

    auto sprite = Sprite::Load("Sheets/Quad");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetTexture(), texture);
    // A sprite loaded by path gets 100 pixels per unit and a central pivot without being told.
    EXPECT_FLOAT_EQ(sprite->PixelsPerUnit(), 100.0f);
    EXPECT_EQ(sprite->Pivot(), (Platform::Vec2{0.5f, 0.5f}));

    // On screen the picture is upright: red at the top-left.
    RenderHarness h;
    texture->SetFilter(Platform::FilterMode::Point);
    // At 1 pixel per unit the quad spans -1..1 on both axes, so the points half a unit from the
    // centre are the middles of texels.
    h.AddSprite("Quad", texture, 1.0f, {0, 0, 0});
    h.Render();
    EXPECT_TRUE(Near(h.AtWorld({-0.5f, 0.5f, 0}), Red));
    EXPECT_TRUE(Near(h.AtWorld({0.5f, -0.5f, 0}), White));

    // A weak handle watches the texture while its owners are let go one by one: the renderer, the
    // local pointer and the loaded sprite.
    const std::weak_ptr<Texture> weak = texture;
    h.Scene().FindObject("Quad")->Destroy();
    // The object and its hold on the texture go at the end of this frame, not in Destroy.
    h.engine->Step(Platform::FixedStep);
    texture.reset();
    sprite.reset();
    EXPECT_TRUE(weak.expired());  // the cache does not keep pictures alive
}

TEST(RenderTexture, OutlivesOneRendererAndUploadsToTheNext) {
    // Created outside both harnesses, so the texture lives on when the first one is torn down.
    auto texture = RenderHarness::Solid(1, 1, {0, 1, 0, 1});
    {
        RenderHarness first;
        first.AddSprite("A", texture, 0.5f, {0, 0, 0});
        first.Render();
        EXPECT_TRUE(Near(first.At(50, 50), Green));
    }
    // The first harness is gone by now, so whatever it had uploaded cannot serve here; the second
    // has to draw from the pixels the texture itself keeps.
    RenderHarness second;
    second.AddSprite("B", texture, 0.5f, {0, 0, 0});
    second.Render();
    EXPECT_TRUE(Near(second.At(50, 50), Green));
}

TEST(RenderTexture, BilinearFilteringBlendsNeighbouringTexels) {
    RenderHarness h;
    auto texture = Texture::Create(2, 1);
    texture->SetPixel(0, 0, {1, 0, 0, 1});
    texture->SetPixel(1, 0, {0, 0, 1, 1});
    auto sprite = h.AddSprite("Blend", texture, 0.25f, {0, 0, 0});  // 80 px wide
    texture->SetFilter(Platform::FilterMode::Point);
    h.Render();
    // The seam between the texels is at x 50, and pixel 49 is the last one on the red side.
    const Rgba sharp = h.At(49, 50);
    // The new filter has to take effect on a texture that has already been drawn, without a call
    // to Apply.
    texture->SetFilter(Platform::FilterMode::Bilinear);
    h.Render();
    const Rgba smooth = h.At(49, 50);
    EXPECT_TRUE(Near(sharp, Red));
    // The texel centres lie at x 30 and 70, so the middle of pixel 49, at 49.5, is about 49
    // percent blue. The limit of 40 out of 255 leaves ample room around the expected value of some
    // 124.
    EXPECT_GT(smooth.b, 40);  // some blue bleeds in next to the seam
    EXPECT_GT(smooth.r, 40);
}

}  // namespace
}  // namespace Match3::Testing
