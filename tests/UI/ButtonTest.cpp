// Canvas buttons: the topmost-first hit test, pointer-down / up / exit and clicks delivered from the
// engine's input, the press feel on real time, and the board input gate's view of the buttons.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Input/BoardInputGate.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Scene/Scene.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasScaler.h"
#include "Platform/UI/PointerEvents.h"
#include "Platform/UI/RectTransform.h"
#include "Support/RenderHarness.h"
#include "Support/TestSupport.h"
#include "UI/ButtonFeel.h"
#include "UI/CanvasPointerTargets.h"

namespace Match3::Platform {
namespace {

constexpr float Frame = Platform::FixedStep;

TEST(PointerHit, TheTopmostCandidateUnderThePointerWins) {
    struct Case {
        const char* what;
        std::vector<PointerHitCandidate> candidates;
        Vec2 point;
        std::optional<std::size_t> expected;
    };
    const LayoutRect a{0.0f, 0.0f, 100.0f, 50.0f};
    const LayoutRect b{50.0f, 0.0f, 100.0f, 50.0f};  // overlaps a over x 50..100
    const Case cases[] = {
        {"nothing to hit", {}, {10.0f, 10.0f}, std::nullopt},
        {"inside the only one", {{0, 0, a}}, {10.0f, 10.0f}, 0},
        {"outside every one", {{0, 0, a}, {0, 1, b}}, {160.0f, 10.0f}, std::nullopt},
        {"the lower-left edges belong to the rectangle", {{0, 0, a}}, {0.0f, 0.0f}, 0},
        {"the upper-right edges do not", {{0, 0, a}}, {100.0f, 10.0f}, std::nullopt},
        {"the top edge does not either", {{0, 0, a}}, {10.0f, 50.0f}, std::nullopt},
        {"touching rectangles share no point", {{0, 0, a}, {0, 1, {100.0f, 0.0f, 10.0f, 50.0f}}}, {100.0f, 10.0f}, 1},
        {"same sort order: drawn last wins", {{0, 0, a}, {0, 1, b}}, {75.0f, 10.0f}, 1},
        {"same sort order, listed in another order", {{0, 1, b}, {0, 0, a}}, {75.0f, 10.0f}, 0},
        {"a higher sort order wins though drawn earlier", {{80, 0, a}, {30, 1, b}}, {75.0f, 10.0f}, 0},
        {"outside the top one the lower one still takes it", {{30, 0, a}, {80, 1, b}}, {25.0f, 10.0f}, 0},
        {"an empty rectangle is never hit", {{0, 0, {10.0f, 10.0f, 0.0f, 20.0f}}}, {10.0f, 15.0f}, std::nullopt},
        {"a negative size is never hit", {{0, 0, {10.0f, 10.0f, -5.0f, 20.0f}}}, {8.0f, 15.0f}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(TopmostHit(c.candidates, c.point), c.expected) << c.what;
}

// A headless 540 x 960 engine (canvas scale 0.5) whose scene the test fills with canvases and buttons.
class ButtonEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.RegisterScene("Menu", [](Scene&) {});
        engine.Boot("Menu");
    }
    void TearDown() override { Match3::Input::BoardInputGate::RegisterPointerTargets({}); }

    std::shared_ptr<GameObject> AddCanvas(int sortOrder, bool hitTesting = true) {
        auto object = engine.ActiveScene().CreateObject("Canvas");
        object->AddComponent<Canvas>()->SetSortOrder(sortOrder);
        object->AddComponent<CanvasScaler>();
        if (hitTesting) object->AddComponent<PointerEvents>();
        return object;
    }

    // A button at `anchor` of `size` reference units (half as many pixels here) whose clicks count into `clicks`.
    std::shared_ptr<Button> AddButton(const std::shared_ptr<GameObject>& parent, Vec2 anchor, Vec2 size, int& clicks) {
        auto node = parent->CreateChild("Button");
        auto rect = node->AddComponent<RectTransform>();
        rect->SetAnchor(anchor);
        rect->SetSizeDelta(size);
        auto button = node->AddComponent<Button>();
        node->AddComponent<UI::ButtonFeel>();
        button->AddClickListener([&clicks] { ++clicks; });
        return button;
    }

    void Press(Vec2 point) {
        engine.GetInput().PointerDown(point);
        engine.Step(Frame);
    }
    void Move(Vec2 point) {
        engine.GetInput().PointerMove(point);
        engine.Step(Frame);
    }
    void Release(Vec2 point) {
        engine.GetInput().PointerUp(point);
        engine.Step(Frame);
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += Frame) engine.Step(Frame);
    }

    Testing::LogCapture log;
    Engine engine{EngineOptions{.headless = true, .renderEveryFrame = false}};
};

// The play button's place: x 57.5..482.5, y 176.2..246.2 on the 540 x 960 screen.
constexpr Vec2 PlayAnchor{0.5f, 0.22f};
constexpr Vec2 PlaySize{850.0f, 140.0f};
constexpr Vec2 OnPlay{270.0f, 211.0f};
constexpr Vec2 OffPlay{270.0f, 300.0f};

TEST_F(ButtonEventsTest, APressAndReleaseOnTheButtonClicksOnce) {
    int clicks = 0;
    auto button = AddButton(AddCanvas(40), PlayAnchor, PlaySize, clicks);
    Press(OnPlay);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(clicks, 0) << "a click waits for the release";
    Move({400.0f, 200.0f});  // still on the button
    Release({400.0f, 200.0f});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());

    // A quick tap whose press and release fall in one frame counts as well.
    engine.GetInput().PointerDown(OnPlay);
    engine.GetInput().PointerUp(OnPlay);
    engine.Step(Frame);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonEventsTest, APressThatLeavesTheButtonDoesNotClick) {
    int clicks = 0;
    auto button = AddButton(AddCanvas(40), PlayAnchor, PlaySize, clicks);
    Press(OnPlay);
    Run(0.2f);
    EXPECT_NEAR(button->GetTransform().LocalScale().x, UI::ButtonFeel::PressedScale, 1e-4f);
    Move(OffPlay);  // pointer-exit: the button springs back while the pointer is still down
    Run(0.3f);
    EXPECT_NEAR(button->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_TRUE(button->IsPressed());
    Release(OffPlay);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsPressed());

    // Nor does a press that starts beside the button and is released on it.
    Press(OffPlay);
    Release(OnPlay);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonEventsTest, OnlyTheTopmostShownButtonTakesThePress) {
    int lowClicks = 0;
    int highClicks = 0;
    int laterClicks = 0;
    // The higher canvas is made first: sort order, not creation, puts it on top.
    auto high = AddCanvas(80);
    auto low = AddCanvas(30);
    AddButton(low, PlayAnchor, PlaySize, lowClicks);
    auto top = AddButton(high, PlayAnchor, {400.0f, 140.0f}, highClicks);  // x 170..370

    Press(OnPlay);
    Release(OnPlay);
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 0);

    Press({100.0f, 211.0f});  // beside the top button, on the low one
    Release({100.0f, 211.0f});
    EXPECT_EQ(lowClicks, 1);

    // Within one canvas the button drawn later is on top.
    AddButton(low, PlayAnchor, PlaySize, laterClicks);
    Press({100.0f, 211.0f});
    Release({100.0f, 211.0f});
    EXPECT_EQ(laterClicks, 1);
    EXPECT_EQ(lowClicks, 1);

    // A hidden button lets the press through; so does a canvas without hit-testing.
    top->Object().SetActive(false);
    auto display = AddCanvas(100, false);
    AddButton(display, PlayAnchor, PlaySize, highClicks);
    Press(OnPlay);
    Release(OnPlay);
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(laterClicks, 2);
}

TEST_F(ButtonEventsTest, ThePressFeelRunsOnRealTimeWhileTheGameIsPaused) {
    int clicks = 0;
    auto button = AddButton(AddCanvas(40), PlayAnchor, PlaySize, clicks);
    engine.GetTime().SetTimeScale(0.0f);
    Press(OnPlay);
    Run(UI::ButtonFeel::PressSeconds + 0.05f);
    EXPECT_NEAR(button->GetTransform().LocalScale().x, UI::ButtonFeel::PressedScale, 1e-4f);
    // The pressed button takes input in its shrunk rectangle.
    EXPECT_EQ(PointerDispatcher::Of(engine)->ButtonAt({60.0f, 211.0f}), nullptr);
    EXPECT_EQ(PointerDispatcher::Of(engine)->ButtonAt({80.0f, 211.0f}), button);
    Release(OnPlay);
    Run(UI::ButtonFeel::ReleaseSeconds + 0.05f);
    EXPECT_NEAR(button->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(clicks, 1);

    // Hidden mid-press it is back at full size at once.
    Press(OnPlay);
    Run(0.05f);
    button->Object().SetActive(false);
    EXPECT_FLOAT_EQ(button->GetTransform().LocalScale().x, 1.0f);
    Run(0.2f);
    EXPECT_FLOAT_EQ(button->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(ButtonEventsTest, TheBoardInputGateSeesTheButtons) {
    int clicks = 0;
    auto canvas = AddCanvas(40);
    AddButton(canvas, PlayAnchor, PlaySize, clicks);
    EXPECT_FALSE(Match3::Input::BoardInputGate::OverButton(OnPlay)) << "nothing registered yet";
    UI::CanvasPointerTargets::Install(engine);
    EXPECT_TRUE(Match3::Input::BoardInputGate::OverButton(OnPlay));
    EXPECT_FALSE(Match3::Input::BoardInputGate::OverButton(OffPlay));
    canvas->SetActive(false);
    EXPECT_FALSE(Match3::Input::BoardInputGate::OverButton(OnPlay));
}

TEST(ButtonPicture, TheSpriteFillsTheButtonUprightAndShrinksWithItsScale) {
    Testing::RenderHarness harness(100, 100);
    harness.camera->SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
    auto canvas = harness.Scene().CreateObject("Canvas");  // no scaler: one pixel per unit
    canvas->AddComponent<Canvas>();
    auto node = canvas->CreateChild("Button");
    auto rect = node->AddComponent<RectTransform>();
    rect->SetAnchor({0.5f, 0.5f});
    rect->SetSizeDelta({60.0f, 40.0f});  // x 20..80, y 30..70
    // Red, blue, green from the bottom up; the sprite is the lower two rows.
    auto picture = Texture::Create(1, 3);
    picture->SetPixel(0, 0, {1.0f, 0.0f, 0.0f, 1.0f});
    picture->SetPixel(0, 1, {0.0f, 0.0f, 1.0f, 1.0f});
    picture->SetPixel(0, 2, {0.0f, 1.0f, 0.0f, 1.0f});
    picture->SetFilter(FilterMode::Point);
    picture->Apply();
    auto button = node->AddComponent<Button>();
    button->SetSprite(Sprite::Create(picture, {0.0f, 0.0f, 1.0f, 2.0f}, {0.5f, 0.5f}, 100.0f));

    harness.Render();
    EXPECT_TRUE(Testing::Near(harness.At(50, 35), Testing::Red));
    EXPECT_TRUE(Testing::Near(harness.At(50, 65), Testing::Blue));
    EXPECT_TRUE(Testing::Near(harness.At(15, 50), Testing::Black));

    node->GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});  // x 35..65, y 40..60
    harness.Render();
    EXPECT_TRUE(Testing::Near(harness.At(30, 50), Testing::Black));
    EXPECT_TRUE(Testing::Near(harness.At(50, 42), Testing::Red));

    // Transparent, it draws nothing; without a sprite it is a flat colour.
    button->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    harness.Render();
    EXPECT_TRUE(Testing::Near(harness.At(50, 42), Testing::Black));
    button->SetSprite(nullptr);
    button->SetColor({0.0f, 1.0f, 0.0f, 1.0f});
    harness.Render();
    EXPECT_TRUE(Testing::Near(harness.At(50, 50), Testing::Green));
}

}  // namespace
}  // namespace Match3::Platform
