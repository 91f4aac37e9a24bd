// The menu kit: a full-screen dimmer that swallows touches; the standard button's look, press feel and
// refusal while an account request runs; the framed dialog panel and its fallback.
#include "UI/Kit/MenuKit.h"

#include <gtest/gtest.h>

#include <memory>

#include "Input/BoardInputGate.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Storage/ResourceStore.h"
#include "Platform/Text/TextLabel.h"
#include "Platform/Time/Time.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasScaler.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/PointerEvents.h"
#include "Platform/UI/RectTransform.h"
#include "Support/LedgerFixture.h"
#include "Support/TestSupport.h"
#include "UI/ButtonFeel.h"
#include "UI/CanvasPointerTargets.h"

namespace Match3::UI {
namespace {

using Platform::Color;
using Platform::Vec2;

// The same step drives each frame in these tests, so a number of steps is also a fixed span of
// engine time.
constexpr float Frame = Platform::FixedStep;

// A 540 x 960 headless engine with one hit-testing canvas.
class TouchTest : public Testing::LedgerFixture {
protected:
    // The scene is registered with an empty builder, so the canvas made here is what the tests
    // hang their widgets on. The base fixture is set up first and, in TearDown, taken down last.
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
        // The gate is reached through static calls, so targets registered for this engine would
        // otherwise stay in place after the test. An empty registration clears them.
        Input::BoardInputGate::RegisterPointerTargets({});
        LedgerFixture::TearDown();
    }
    // Press and release are fed in separate frames, so the interface handles the press before the
    // release arrives. One tap therefore advances the engine by two steps.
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
    // Anchored at the middle of the canvas, so its centre is at (270, 480) on the 540 x 960
    // screen. The point (270, 100) used below is well clear of it.
    MenuKit::Button(root, "UNDER", {0.5f, 0.5f}, {400.0f, 140.0f}, [&below] { ++below; });
    const Vec2 centre{270.0f, 480.0f};
    Tap(centre);
    EXPECT_EQ(below, 1);
    EXPECT_TRUE(Input::BoardInputGate::OverButton({270.0f, 100.0f}) == false) << "nothing there yet";

    // Added to the same parent after the button, which puts it above. The count must therefore
    // stay at 1 through the next tap.
    auto dimmer = MenuKit::Dimmer(root, "Dim", {0.0f, 0.0f, 0.0f, 0.5f});
    Tap(centre);
    EXPECT_EQ(below, 1) << "the dimmer lies above the button";
    EXPECT_TRUE(Input::BoardInputGate::OverButton({270.0f, 100.0f})) << "the board sees a target everywhere";

    // A button on the dimmer still takes its press.
    MenuKit::Button(dimmer->Object().shared_from_this(), "TOP", {0.5f, 0.5f}, {400.0f, 140.0f},
                           [&onTop] { ++onTop; });
    // The new button is a child of the dimmer and so lies over it. One tap raises only `onTop`,
    // and the button underneath keeps its count.
    Tap(centre);
    EXPECT_EQ(onTop, 1);
    EXPECT_EQ(below, 1);

    // An image that is not a pointer target lets the press through.
    dimmer->Object().SetActive(false);
    // Hiding the first dimmer also hides its child button, so this picture is all that covers the
    // lower button. With its raycast target off, the tap passes through and `below` goes from 1 to
    // 2.
    auto picture = MenuKit::Dimmer(root, "Picture", {0.0f, 0.0f, 0.0f, 0.5f});
    picture->SetRaycastTarget(false);
    Tap(centre);
    EXPECT_EQ(below, 2);
}

TEST_F(TouchTest, TheStandardButtonPressesOnRealTimeAndIgnoresClicksWhileAnAccountRequestRuns) {
    int clicks = 0;
    auto button = MenuKit::Button(root, "OK", 0.5f, 0.5f, 400.0f, 140.0f, [&clicks] { ++clicks; });
    // At time scale 0 scaled time stands still, so the press animation can reach its end values
    // only if it runs on unscaled time.
    engine.GetTime().SetTimeScale(0.0f);  // paused
    engine.GetInput().PointerDown({270.0f, 480.0f});
    // Several frames pass with the pointer held, because the scale eases towards its pressed
    // value. The loop after the release gives it time to return to 1.
    for (int i = 0; i < 10; ++i) engine.Step(Frame);
    EXPECT_NEAR(button->GetTransform().LocalScale().x, ButtonFeel::PressedScale, 1e-4f);
    engine.GetInput().PointerUp({270.0f, 480.0f});
    for (int i = 0; i < 20; ++i) engine.Step(Frame);
    EXPECT_NEAR(button->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(clicks, 1);

    // The button was built before the sign-in, so the busy state has to be looked up at the click
    // and not at creation. A refused tap is dropped, not queued: the count goes 1, 1, 2.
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
    for (const Case& c : {Case{"packaged action sheet", true, MenuKit::White},
                          Case{"no sheet at all", false, MenuKit::FallbackLabel}}) {
        // The store is process-wide and is swapped before the button is built, so the look comes
        // from this case's folder.
        Platform::ResourceStore::SetCurrent(c.actionSheet ? packaged
                                                          : std::make_shared<Platform::ResourceStore>(empty.Path()));
        auto button = MenuKit::Button(root, "X", {0.5f, 0.5f}, {400.0f, 100.0f}, [] {});
        const auto image = button->Object().GetComponent<Platform::Image>();
        ASSERT_NE(image, nullptr) << c.what;
        EXPECT_EQ(image->GetSprite() != nullptr, c.actionSheet) << c.what;
        if (!c.actionSheet) {
            EXPECT_EQ(image->GetColor(), MenuKit::FallbackGreen) << c.what;
        }
        const auto label = MenuKit::ButtonLabel(*button);
        ASSERT_NE(label, nullptr) << c.what;
        EXPECT_EQ(label->GetColor(), c.label) << c.what;
        EXPECT_FLOAT_EQ(label->Style().fontSize, 30.0f) << c.what << ": under 140 units high";
    }
    // The last case left the empty folder's store current. The packaged one is put back before the
    // tall button is built.
    Platform::ResourceStore::SetCurrent(packaged);
    auto tall = MenuKit::Button(root, "TALL", {0.5f, 0.5f}, {850.0f, 140.0f}, [] {});
    // The limit includes its own value: a height of 100 gives size 30 above, and exactly 140
    // already gives 38.
    EXPECT_FLOAT_EQ(MenuKit::ButtonLabel(*tall)->Style().fontSize, 38.0f);
    Platform::ResourceStore::SetCurrent(nullptr);
}

TEST_F(TouchTest, TheFramedPanelLiesOnADimmerThatTakesTheTouchesAndFallsBackToAFlatColour) {
    Testing::TempDir empty;
    const auto packaged = std::make_shared<Platform::ResourceStore>(MENDREL_BUILD_RESOURCES);
    // Backdrop and fallback differ in colour, so the checks below would notice if the two were
    // swapped. The 900 x 980 panel easily covers the 400 x 140 button.
    const MenuKit::PanelLook look{{0.0f, 0.0f, 0.1f, 0.5f}, {0.5f, 0.52f}, {900.0f, 980.0f}, {0.3f, 0.1f, 0.5f, 1.0f}};
    for (const bool picture : {true, false}) {
        Platform::ResourceStore::SetCurrent(picture ? packaged : std::make_shared<Platform::ResourceStore>(empty.Path()));
        int below = 0;
        // Made before the dialog so that it lies beneath it. `below` starts at 0 in each pass.
        auto under = MenuKit::Button(root, "UNDER", {0.5f, 0.5f}, {400.0f, 140.0f}, [&below] { ++below; });
        auto [backdrop, panel] = MenuKit::FramedPanel("Dialog", root, look);
        EXPECT_EQ(backdrop->GetComponent<Platform::Image>()->GetColor(), look.backdrop);
        const auto image = panel->GetComponent<Platform::Image>();
        EXPECT_EQ(image->GetSprite() != nullptr, picture);
        if (!picture) {
            EXPECT_EQ(image->GetColor(), look.fallback);
        }
        EXPECT_FALSE(image->RaycastTarget()) << "the dimmer under it takes the touches";
        const auto place = panel->GetComponent<Platform::RectTransform>()->Placement();
        EXPECT_EQ(place.sizeDelta, look.size);
        EXPECT_FLOAT_EQ(place.fitMargin, MenuKit::DialogMargin) << "a panel larger than its window shrinks";
        // The panel itself takes no touches, so this tap goes through it to the dimmer and stops
        // there.
        Tap({270.0f, 480.0f});
        EXPECT_EQ(below, 0) << "the panel covers the button under it";
        // The button's handler holds a reference to this pass's `below`, so the button must not
        // outlive the pass. The step gives the destruction a frame to take effect before the next
        // dialog is built.
        backdrop->Destroy();
        under->Object().Destroy();
        engine.Step(Frame);
    }
    // Clears the process-wide store, so later tests do not inherit the empty folder's one.
    Platform::ResourceStore::SetCurrent(nullptr);
}

}  // namespace
}  // namespace Match3::UI
