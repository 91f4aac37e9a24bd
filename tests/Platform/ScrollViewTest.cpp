// The clipped vertical scroll view: what lies outside the viewport is neither drawn nor touched, the
// position stays within its limits, and drags and the wheel move it (a drag never clicks a button).
#include <gtest/gtest.h>

#include <memory>

#include "Platform/Scene/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/PointerEvents.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/ScrollView.h"
#include "Support/RenderHarness.h"
#include "Support/TestSupport.h"

namespace Match3::Testing {
namespace {

using Platform::Vec2;
constexpr float Frame = Platform::FixedStep;

// A 100 x 100 screen, a canvas without a scaler (one reference unit per pixel) and a viewport of
// 60 x 40 at its centre (x 20..80, y 30..70) holding content 60 x 100 with a red strip 100 wide at
// its top (content y 80..100) and a blue one at its bottom (y 0..20).
class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.camera->Object().Destroy();
        auto canvas = h.Scene().CreateObject("Canvas");
        canvas->AddComponent<Platform::Canvas>();
        canvas->AddComponent<Platform::PointerEvents>();
        auto viewport = Element(canvas, {0.5f, 0.5f}, {60.0f, 40.0f});
        view = viewport->AddComponent<Platform::ScrollView>();
        auto content = Element(viewport, {0.5f, 1.0f}, {60.0f, 100.0f});
        view->SetContent(content);
        top = Strip(content, 0.9f, {1.0f, 0.0f, 0.0f, 1.0f});
        bottom = Strip(content, 0.1f, {0.0f, 0.0f, 1.0f, 1.0f});
        top->AddClickListener([this] { ++topClicks; });
        h.engine->Step(Frame);
    }

    static std::shared_ptr<Platform::GameObject> Element(const std::shared_ptr<Platform::GameObject>& parent, Vec2 anchor,
                                                         Vec2 size) {
        auto node = parent->CreateChild("Element");
        auto rect = node->AddComponent<Platform::RectTransform>();
        rect->SetAnchor(anchor);
        rect->SetSizeDelta(size);
        return node;
    }
    static std::shared_ptr<Platform::Button> Strip(const std::shared_ptr<Platform::GameObject>& content, float y,
                                                   Platform::Color colour) {
        auto button = Element(content, {0.5f, y}, {100.0f, 20.0f})->AddComponent<Platform::Button>();
        button->SetColor(colour);
        return button;
    }
    std::shared_ptr<Platform::Button> ButtonAt(Vec2 point) {
        return h.engine->FindFirst<Platform::PointerDispatcher>()->ButtonAt(point);
    }
    void Press(Vec2 p) { h.engine->GetInput().PointerDown(p); h.engine->Step(Frame); }
    void Move(Vec2 p) { h.engine->GetInput().PointerMove(p); h.engine->Step(Frame); }
    void Release(Vec2 p) { h.engine->GetInput().PointerUp(p); h.engine->Step(Frame); }
    void Wheel(float notches, Vec2 at) {
        h.engine->GetInput().PointerMove(at);
        h.engine->GetInput().Wheel(notches);
        h.engine->Step(Frame);
    }

    LogCapture log;
    RenderHarness h;
    std::shared_ptr<Platform::ScrollView> view;
    std::shared_ptr<Platform::Button> top;
    std::shared_ptr<Platform::Button> bottom;
    int topClicks = 0;
};

TEST_F(ScrollViewTest, OnlyWhatLiesInsideTheViewportIsDrawnAndTouched) {
    h.Render();
    EXPECT_TRUE(Near(h.At(50, 60), Red));
    EXPECT_TRUE(Near(h.At(10, 60), Black)) << "the strip's part beside the viewport is clipped";
    EXPECT_TRUE(Near(h.At(50, 20), Black)) << "content below the viewport is clipped";
    EXPECT_TRUE(Near(h.At(50, 40), Black)) << "between the strips";
    EXPECT_EQ(ButtonAt({50.0f, 60.0f}), top);
    EXPECT_EQ(ButtonAt({10.0f, 60.0f}), nullptr);
    EXPECT_EQ(ButtonAt({50.0f, 10.0f}), nullptr) << "the hidden blue strip takes no touch";

    // At the bottom the blue strip is shown and touchable, the red one gone.
    view->SetPosition(1000.0f);
    EXPECT_FLOAT_EQ(view->Position(), 60.0f);
    h.Render();
    EXPECT_TRUE(Near(h.At(50, 40), Blue));
    EXPECT_TRUE(Near(h.At(50, 75), Black)) << "above the viewport";
    EXPECT_EQ(ButtonAt({50.0f, 40.0f}), bottom);
    EXPECT_EQ(ButtonAt({50.0f, 75.0f}), nullptr);
}

TEST_F(ScrollViewTest, ThePositionStaysWithinItsLimits) {
    struct Case {
        float contentHeight;
        float asked;
        float expected;
    };
    const Case cases[] = {
        {100.0f, -5.0f, 0.0f}, {100.0f, 25.0f, 25.0f}, {100.0f, 60.0f, 60.0f}, {100.0f, 61.0f, 60.0f},
        {30.0f, 10.0f, 0.0f},  // content shorter than the viewport does not scroll
        {40.0f, 1.0f, 0.0f},
    };
    auto layout = view->Content()->GetComponent<Platform::RectTransform>();
    for (const Case& c : cases) {
        layout->SetSizeDelta({60.0f, c.contentHeight});
        view->SetPosition(c.asked);
        EXPECT_FLOAT_EQ(view->Position(), c.expected) << c.contentHeight << " tall, asked " << c.asked;
    }
    // Content that shrinks while scrolled is pulled back on the next frame.
    layout->SetSizeDelta({60.0f, 100.0f});
    view->SetPosition(60.0f);
    layout->SetSizeDelta({60.0f, 70.0f});
    h.engine->Step(Frame);
    EXPECT_FLOAT_EQ(view->Position(), 30.0f);
}

TEST_F(ScrollViewTest, ADragScrollsAndCancelsTheClickOfTheButtonItStartedOn) {
    Press({50.0f, 60.0f});
    Move({50.0f, 65.0f});  // under the threshold: still a tap
    EXPECT_FALSE(view->Dragging());
    EXPECT_FLOAT_EQ(view->Position(), 0.0f);
    Move({50.0f, 85.0f});
    EXPECT_TRUE(view->Dragging());
    EXPECT_FLOAT_EQ(view->Position(), 25.0f);
    EXPECT_FALSE(top->IsPressed());
    Move({50.0f, 400.0f});
    EXPECT_FLOAT_EQ(view->Position(), 60.0f) << "dragging past the end stops at the limit";
    Move({50.0f, 70.0f});
    EXPECT_FLOAT_EQ(view->Position(), 10.0f);
    Release({50.0f, 60.0f});
    EXPECT_EQ(topClicks, 0);
    EXPECT_FALSE(view->Dragging());

    // A tap without a drag still clicks; a press outside the viewport never scrolls.
    view->SetPosition(0.0f);
    Press({50.0f, 60.0f});
    Release({50.0f, 60.0f});
    EXPECT_EQ(topClicks, 1);
    Press({50.0f, 90.0f});
    Move({50.0f, 40.0f});
    Release({50.0f, 40.0f});
    EXPECT_FLOAT_EQ(view->Position(), 0.0f);
}

TEST_F(ScrollViewTest, ADimmerDrawnOverTheViewKeepsItsDragsAway) {
    auto dialog = h.Scene().CreateObject("Dialog");
    dialog->AddComponent<Platform::Canvas>()->SetSortOrder(100);
    dialog->AddComponent<Platform::PointerEvents>();
    auto dimmer = Element(dialog, {0.5f, 0.5f}, {100.0f, 100.0f});
    dimmer->AddComponent<Platform::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.5f});
    h.engine->Step(Frame);
    Press({50.0f, 50.0f});
    Move({50.0f, 90.0f});
    Release({50.0f, 90.0f});
    EXPECT_FLOAT_EQ(view->Position(), 0.0f);
    // Without it the same drag scrolls.
    dialog->Destroy();
    h.engine->Step(Frame);
    Press({50.0f, 50.0f});
    Move({50.0f, 90.0f});
    Release({50.0f, 90.0f});
    EXPECT_FLOAT_EQ(view->Position(), 40.0f);
}

TEST_F(ScrollViewTest, TheWheelScrollsWhileThePointerIsOverTheView) {
    Wheel(-0.25f, {50.0f, 50.0f});  // toward the user: down the content
    EXPECT_FLOAT_EQ(view->Position(), 0.25f * Platform::ScrollView::WheelStep);
    Wheel(-3.0f, {50.0f, 50.0f});
    EXPECT_FLOAT_EQ(view->Position(), 60.0f);
    Wheel(1.0f, {50.0f, 90.0f});  // not over the view
    EXPECT_FLOAT_EQ(view->Position(), 60.0f);
    Wheel(1.0f, {50.0f, 50.0f});
    EXPECT_FLOAT_EQ(view->Position(), 0.0f);
}

}  // namespace
}  // namespace Match3::Testing
