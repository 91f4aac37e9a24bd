// The interface's pictures: images stretched, nine-sliced, fitted with their aspect and mirrored.
#include <gtest/gtest.h>

#include <memory>

#include "Platform/Scene/GameObject.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "Support/RenderHarness.h"
#include "Support/TestSupport.h"

namespace Match3::UI {
namespace {

using Platform::Color;
using Platform::Vec2;
using Testing::Near;
using Testing::Rgba;

// An image on a scaler-less canvas of a 100 x 100 screen (one pixel per unit).
struct ImageScene {
    // The black clear colour lets a probe read Black wherever the image painted nothing. With the
    // anchor in the middle, a size delta is the image's whole size, centred on (50, 50).
    ImageScene() {
        harness.camera->SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
        auto canvas = harness.Scene().CreateObject("Canvas");
        canvas->AddComponent<Platform::Canvas>();
        node = canvas->CreateChild("Image");
        rect = node->AddComponent<Platform::RectTransform>();
        rect->SetAnchor({0.5f, 0.5f});
        image = node->AddComponent<Platform::Image>();
    }
    // Declared first because the constructor builds the scene through it; members are destroyed in
    // reverse order, so it also outlives the three pointers below.
    Testing::RenderHarness harness{100, 100};
    std::shared_ptr<Platform::GameObject> node;
    std::shared_ptr<Platform::RectTransform> rect;
    std::shared_ptr<Platform::Image> image;
};

// A 3 x 3 texture whose corners, edges and centre differ: red left column, blue right column, green
// centre column, with a white top row.
Platform::TextureRef NinePatch() {
    auto texture = Platform::Texture::Create(3, 3);
    for (int y = 0; y < 3; ++y) {
        texture->SetPixel(0, y, {1.0f, 0.0f, 0.0f, 1.0f});
        texture->SetPixel(1, y, {0.0f, 1.0f, 0.0f, 1.0f});
        texture->SetPixel(2, y, {0.0f, 0.0f, 1.0f, 1.0f});
    }
    // Runs after the column loop and overwrites its top pixels. Row 2 is the top one, since y
    // counts upwards here.
    for (int x = 0; x < 3; ++x) texture->SetPixel(x, 2, {1.0f, 1.0f, 1.0f, 1.0f});
    // Point sampling keeps the colour edges hard when three pixels are stretched over 80 units, so
    // probes read pure colours instead of blends.
    texture->SetFilter(Platform::FilterMode::Point);
    texture->Apply();
    return texture;
}

TEST(UiImage, SlicedKeepsItsBorderAndStretchesTheMiddle) {
    ImageScene s;
    s.rect->SetSizeDelta({80.0f, 60.0f});  // x 10..90, y 20..80
    // Border 1 texture pixel = 10 reference units at 10 pixels per unit.
    s.image->SetSprite(Platform::Sprite::Create(NinePatch(), {0, 0, 3, 3}, {0.5f, 0.5f}, 10.0f, {1, 1, 1, 1}));
    s.image->SetType(Platform::ImageType::Sliced);
    s.harness.Render();
    // The borders take x 10..20 and 80..90, leaving 20..80 for the middle. A plain stretch would
    // give each column 26.7 units, so x 22 would be red and x 78 blue; green at both points shows
    // that the borders kept their size.
    EXPECT_TRUE(Near(s.harness.At(12, 50), Testing::Red)) << "left border, 10 wide";
    EXPECT_TRUE(Near(s.harness.At(22, 50), Testing::Green)) << "stretched middle";
    EXPECT_TRUE(Near(s.harness.At(78, 50), Testing::Green));
    EXPECT_TRUE(Near(s.harness.At(88, 50), Testing::Blue)) << "right border";
    // The top border covers y 70..80. In a plain stretch the white row would reach down to y 60,
    // so green at y 65 tells the two apart.
    EXPECT_TRUE(Near(s.harness.At(50, 75), Testing::White)) << "top border";
    EXPECT_TRUE(Near(s.harness.At(50, 65), Testing::Green));

    // Mirrored, the right border comes first.
    s.node->GetTransform().SetLocalScale({-1.0f, 1.0f, 1.0f});
    // The flip is around the centre, so the image still covers x 10..90 and the same two probes
    // simply trade colours.
    s.harness.Render();
    EXPECT_TRUE(Near(s.harness.At(12, 50), Testing::Blue));
    EXPECT_TRUE(Near(s.harness.At(88, 50), Testing::Red));

    // Simple stretches the whole picture: a third of the width per column.
    s.node->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    // The columns now end at about x 36.7 and 63.3. The probe at x 30 was inside the green middle
    // when sliced and has to turn red.
    s.image->SetType(Platform::ImageType::Simple);
    s.harness.Render();
    EXPECT_TRUE(Near(s.harness.At(30, 50), Testing::Red));
    EXPECT_TRUE(Near(s.harness.At(50, 50), Testing::Green));
}

TEST(UiImage, PreserveAspectFitsTheSpriteCentredAndFlatColourFillsWithoutOne) {
    ImageScene s;
    // The box is wider than the square sprite, so the height of 40 is the limit and the picture
    // becomes 40 x 40.
    s.rect->SetSizeDelta({80.0f, 40.0f});  // x 10..90, y 30..70
    s.image->SetSprite(Platform::Sprite::Whole(Testing::RenderHarness::Solid(2, 2, {1.0f, 0.0f, 0.0f, 1.0f})));
    s.image->SetPreserveAspect(true);
    s.harness.Render();
    EXPECT_TRUE(Near(s.harness.At(50, 50), Testing::Red));
    // A square in the 80 x 40 box: x 30..70, the sides left empty.
    EXPECT_TRUE(Near(s.harness.At(32, 32), Testing::Red));
    EXPECT_TRUE(Near(s.harness.At(68, 68), Testing::Red));
    // Both points are inside the box but outside the fitted square, so they must show the clear
    // colour.
    EXPECT_TRUE(Near(s.harness.At(26, 50), Testing::Black));
    EXPECT_TRUE(Near(s.harness.At(74, 50), Testing::Black));

    s.image->SetSprite(nullptr);
    s.image->SetColor({0.0f, 0.0f, 1.0f, 1.0f});
    s.harness.Render();
    // Aspect keeping is still switched on, but without a sprite there is no shape to fit. The
    // colour fills the whole box, including this corner that the square left empty.
    EXPECT_TRUE(Near(s.harness.At(12, 32), Testing::Blue));
    s.image->SetColor({0.0f, 0.0f, 1.0f, 0.0f});
    s.harness.Render();
    EXPECT_TRUE(Near(s.harness.At(50, 50), Testing::Black)) << "fully transparent draws nothing";
}

}  // namespace
}  // namespace Match3::UI
