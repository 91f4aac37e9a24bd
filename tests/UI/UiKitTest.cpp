// The interface kit's pictures and touch handling: images stretched, nine-sliced, fitted with their
// aspect and mirrored; a full-screen dimmer that swallows touches; the standard button's look, press
// feel and refusal while an account request runs.
#include <gtest/gtest.h>

#include <memory>

#include "Input/BoardInputGate.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Storage/ResourceStore.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasScaler.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/PointerEvents.h"
#include "Platform/UI/RectTransform.h"
#include "Support/LedgerFixture.h"
#include "Support/RenderHarness.h"
#include "Support/TestSupport.h"
#include "UI/ButtonFeel.h"
#include "UI/CanvasPointerTargets.h"
#include "UI/EconomyOverlay.h"

namespace Match3::UI {
namespace {

using Platform::Color;
using Platform::Vec2;
using Testing::Near;
using Testing::Rgba;

constexpr float Frame = Platform::FixedStep;

// An image on a scaler-less canvas of a 100 x 100 screen (one pixel per unit).
struct ImageScene {
    ImageScene() {
        harness.camera->SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
        auto canvas = harness.Scene().CreateObject("Canvas");
        canvas->AddComponent<Platform::Canvas>();
        node = canvas->CreateChild("Image");
        rect = node->AddComponent<Platform::RectTransform>();
        rect->SetAnchor({0.5f, 0.5f});
        image = node->AddComponent<Platform::Image>();
    }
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
    for (int x = 0; x < 3; ++x) texture->SetPixel(x, 2, {1.0f, 1.0f, 1.0f, 1.0f});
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
    EXPECT_TRUE(Near(s.harness.At(12, 50), Testing::Red)) << "left border, 10 wide";
    EXPECT_TRUE(Near(s.harness.At(22, 50), Testing::Green)) << "stretched middle";
    EXPECT_TRUE(Near(s.harness.At(78, 50), Testing::Green));
    EXPECT_TRUE(Near(s.harness.At(88, 50), Testing::Blue)) << "right border";
    EXPECT_TRUE(Near(s.harness.At(50, 75), Testing::White)) << "top border";
    EXPECT_TRUE(Near(s.harness.At(50, 65), Testing::Green));

    // Mirrored, the right border comes first.
    s.node->GetTransform().SetLocalScale({-1.0f, 1.0f, 1.0f});
    s.harness.Render();
    EXPECT_TRUE(Near(s.harness.At(12, 50), Testing::Blue));
    EXPECT_TRUE(Near(s.harness.At(88, 50), Testing::Red));

    // Simple stretches the whole picture: a third of the width per column.
    s.node->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    s.image->SetType(Platform::ImageType::Simple);
    s.harness.Render();
    EXPECT_TRUE(Near(s.harness.At(30, 50), Testing::Red));
    EXPECT_TRUE(Near(s.harness.At(50, 50), Testing::Green));
}

TEST(UiImage, PreserveAspectFitsTheSpriteCentredAndFlatColourFillsWithoutOne) {
    ImageScene s;
    s.rect->SetSizeDelta({80.0f, 40.0f});  // x 10..90, y 30..70
    s.image->SetSprite(Platform::Sprite::Whole(Testing::RenderHarness::Solid(2, 2, {1.0f, 0.0f, 0.0f, 1.0f})));
    s.image->SetPreserveAspect(true);
    s.harness.Render();
    EXPECT_TRUE(Near(s.harness.At(50, 50), Testing::Red));
    // A square in the 80 x 40 box: x 30..70, the sides left empty.
    EXPECT_TRUE(Near(s.harness.At(32, 32), Testing::Red));
    EXPECT_TRUE(Near(s.harness.At(68, 68), Testing::Red));
    EXPECT_TRUE(Near(s.harness.At(26, 50), Testing::Black));
    EXPECT_TRUE(Near(s.harness.At(74, 50), Testing::Black));

    s.image->SetSprite(nullptr);
    s.image->SetColor({0.0f, 0.0f, 1.0f, 1.0f});
    s.harness.Render();
    EXPECT_TRUE(Near(s.harness.At(12, 32), Testing::Blue));
    s.image->SetColor({0.0f, 0.0f, 1.0f, 0.0f});
    s.harness.Render();
    EXPECT_TRUE(Near(s.harness.At(50, 50), Testing::Black)) << "fully transparent draws nothing";
}

// A 540 x 960 headless engine with one hit-testing canvas.
class TouchTest : public Testing::LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        engine.RegisterScene("Menu", [](Platform::Scene&) {});
        engine.Boot("Menu");
        root = engine.ActiveScene().CreateObject("Canvas");
        root->AddComponent<Platform::Canvas>()->SetSortOrder(40);
        root->AddComponent<Platform::CanvasScaler>();
        root->AddComponent<Platform::PointerEvents>();
        CanvasPointerTargets::Install(engine);
    }
    void TearDown() override {
        Input::BoardInputGate::RegisterPointerTargets({});
        LedgerFixture::TearDown();
    }
    void Tap(Vec2 point) {
        engine.GetInput().PointerDown(point);
        engine.Step(Frame);
        engine.GetInput().PointerUp(point);
        engine.Step(Frame);
    }
    std::shared_ptr<Platform::GameObject> root;
};

TEST_F(TouchTest, TheDimmerSwallowsTouchesForEverythingBelow) {
    int below = 0;
    int onTop = 0;
    EconomyOverlay::Button(root, "UNDER", {0.5f, 0.5f}, {400.0f, 140.0f}, [&below] { ++below; });
    const Vec2 centre{270.0f, 480.0f};
    Tap(centre);
    EXPECT_EQ(below, 1);
    EXPECT_TRUE(Input::BoardInputGate::OverButton({270.0f, 100.0f}) == false) << "nothing there yet";

    auto dimmer = EconomyOverlay::Dimmer(root, "Dim", {0.0f, 0.0f, 0.0f, 0.5f});
    Tap(centre);
    EXPECT_EQ(below, 1) << "the dimmer lies above the button";
    EXPECT_TRUE(Input::BoardInputGate::OverButton({270.0f, 100.0f})) << "the board sees a target everywhere";

    // A button on the dimmer still takes its press.
    EconomyOverlay::Button(dimmer->Object().shared_from_this(), "TOP", {0.5f, 0.5f}, {400.0f, 140.0f},
                           [&onTop] { ++onTop; });
    Tap(centre);
    EXPECT_EQ(onTop, 1);
    EXPECT_EQ(below, 1);

    // An image that is not a pointer target lets the press through.
    dimmer->Object().SetActive(false);
    auto picture = EconomyOverlay::Dimmer(root, "Picture", {0.0f, 0.0f, 0.0f, 0.5f});
    picture->SetRaycastTarget(false);
    Tap(centre);
    EXPECT_EQ(below, 2);
}

TEST_F(TouchTest, TheStandardButtonPressesOnRealTimeAndIgnoresClicksWhileAnAccountRequestRuns) {
    int clicks = 0;
    auto button = EconomyOverlay::Button(root, "OK", 0.5f, 0.5f, 400.0f, 140.0f, [&clicks] { ++clicks; });
    engine.GetTime().SetTimeScale(0.0f);  // paused
    engine.GetInput().PointerDown({270.0f, 480.0f});
    for (int i = 0; i < 10; ++i) engine.Step(Frame);
    EXPECT_NEAR(button->GetTransform().LocalScale().x, ButtonFeel::PressedScale, 1e-4f);
    engine.GetInput().PointerUp({270.0f, 480.0f});
    for (int i = 0; i < 20; ++i) engine.Step(Frame);
    EXPECT_NEAR(button->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(clicks, 1);

    auto session = SignIn();
    session->busy = true;
    Tap({270.0f, 480.0f});
    EXPECT_EQ(clicks, 1) << "ignored while a request is in flight";
    session->busy = false;
    Tap({270.0f, 480.0f});
    EXPECT_EQ(clicks, 2);
}

TEST_F(TouchTest, TheButtonLookFollowsThePackagedPictures) {
    struct Case {
        const char* what;
        bool actionSheet;
        Color label;
    };
    // The build's resources hold both sheets; an empty folder holds neither.
    Testing::TempDir empty;
    const auto packaged = std::make_shared<Platform::ResourceStore>(MENDREL_BUILD_RESOURCES);
    for (const Case& c : {Case{"packaged action sheet", true, EconomyOverlay::White},
                          Case{"no sheet at all", false, EconomyOverlay::FallbackLabel}}) {
        Platform::ResourceStore::SetCurrent(c.actionSheet ? packaged
                                                          : std::make_shared<Platform::ResourceStore>(empty.Path()));
        auto button = EconomyOverlay::Button(root, "X", {0.5f, 0.5f}, {400.0f, 100.0f}, [] {});
        const auto image = button->Object().GetComponent<Platform::Image>();
        ASSERT_NE(image, nullptr) << c.what;
        EXPECT_EQ(image->GetSprite() != nullptr, c.actionSheet) << c.what;
        if (!c.actionSheet) {
            EXPECT_EQ(image->GetColor(), EconomyOverlay::FallbackGreen) << c.what;
        }
        const auto label = EconomyOverlay::ButtonLabel(*button);
        ASSERT_NE(label, nullptr) << c.what;
        EXPECT_EQ(label->GetColor(), c.label) << c.what;
        EXPECT_FLOAT_EQ(label->Style().fontSize, 30.0f) << c.what << ": under 140 units high";
    }
    Platform::ResourceStore::SetCurrent(packaged);
    auto tall = EconomyOverlay::Button(root, "TALL", {0.5f, 0.5f}, {850.0f, 140.0f}, [] {});
    EXPECT_FLOAT_EQ(EconomyOverlay::ButtonLabel(*tall)->Style().fontSize, 38.0f);
    Platform::ResourceStore::SetCurrent(nullptr);
}

}  // namespace
}  // namespace Match3::UI
