// Swipes and taps from pointer presses: the distance threshold, the cardinal direction, presses that
// start off the board or over a button, and presses dropped while the board is blocked.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Input/BoardInputGate.h"
#include "Input/SwipeHandler.h"
#include "Support/BoardViewHarness.h"
#include "Support/LevelSceneHarness.h"

namespace Match3::Input {
namespace {

using Platform::Vec2;

// 64 x 64 pixels over 8 x 8 world units: 8 pixels per unit, so distances are exact. The 4 x 4 board
// covers world -2..2 (pixels 16..48); cell (x, y) has its centre at pixel (20 + 8x, 20 + 8y).
class SwipeHandlerTest : public ::testing::Test {
protected:
    // Auto fit is switched off before the origin is set, so the view keeps the placement the pixel
    // numbers rely on: cell (0, 0) is centred at world -1.5, which is pixel 32 - 1.5 * 8 = 20.
    void SetUp() override {
        view = h.AddGridView();
        view->SetAutoFit(false);
        view->SetGridOrigin({-1.5f, -1.5f, 0.0f});
        Grid::GridModel model;
        model.Resize(4, 4);
        view->BuildView(model);
        handler = h.Scene().CreateObject("Input")->AddComponent<SwipeHandler>();
        handler->SetGridView(view);
        events.Attach();
    }
    // The gate's registrations are static and outlive the fixture, so empty ones are put back to
    // keep a blocker or button from reaching the next test.
    void TearDown() override {
        events.Detach();
        BoardInputGate::RegisterBlocker({});
        BoardInputGate::RegisterPointerTargets({});
    }

    Platform::Input& Pointer() { return h.engine->GetInput(); }
    // Press at `from`, one frame later release at `to`.
    void Drag(Vec2 from, Vec2 to) {
        // Press, move and release each get a frame of their own, so the handler sees a drag in
        // progress before it ends. Equal points make a still press.
        Pointer().PointerDown(from);
        h.Step();
        Pointer().PointerMove(to);
        h.Step();
        Pointer().PointerUp(to);
        h.Step();
    }

    Testing::LogCapture log;
    Testing::BoardViewHarness h{64, 64, 4.0f};
    Testing::EventRecorder events;
    std::shared_ptr<Grid::GridView> view;
    std::shared_ptr<SwipeHandler> handler;
};

TEST_F(SwipeHandlerTest, GesturesBecomeSwipesTowardANeighbourOrTaps) {
    // Points are in pixels. The expected list holds the whole event log of one gesture, so an
    // empty list means the gesture must publish nothing.
    struct Case {
        const char* name;
        Vec2 from;
        Vec2 to;
        std::vector<std::string> expected;
    };
    // The threshold is bracketed from both sides: 1.6 pixels / 8 = 0.2 units stays a tap, 2 / 8 =
    // 0.25 units is already a swipe. Length does not change the reach: 16 pixels down still names
    // the next cell. Only the start must be on the board, so the target may be (4, 1) although
    // columns end at 3.
    const Case cases[] = {
        {"still press", {20, 20}, {20, 20}, {"Tapped (0, 0)"}},
        {"0.2 units", {20, 20}, {21.6f, 20}, {"Tapped (0, 0)"}},
        {"0.25 units", {20, 20}, {22, 20}, {"Swiped (0, 0) (1, 0)"}},
        {"left", {28, 20}, {20, 20}, {"Swiped (1, 0) (0, 0)"}},
        {"up", {20, 20}, {21, 28}, {"Swiped (0, 0) (0, 1)"}},
        {"down", {28, 28}, {27, 12}, {"Swiped (1, 1) (1, 0)"}},
        {"diagonal up-right", {20, 20}, {26, 26}, {"Swiped (0, 0) (1, 0)"}},
        {"diagonal up-left", {36, 20}, {30, 26}, {"Swiped (2, 0) (1, 0)"}},
        {"end far off the board", {44, 28}, {63, 30}, {"Swiped (3, 1) (4, 1)"}},
        {"top row upward", {28, 44}, {28, 60}, {"Swiped (1, 3) (1, 4)"}},
        {"start off the board", {8, 20}, {20, 20}, {}},
        {"tap off the board", {50, 50}, {50, 50}, {}},
    };
    for (const Case& c : cases) {
        events.Clear();
        Drag(c.from, c.to);
        EXPECT_EQ(events.Lines(), c.expected) << c.name;
        EXPECT_FALSE(handler->IsDragging()) << c.name;
    }
}

TEST_F(SwipeHandlerTest, APressAndReleaseInOneFrameIsATap) {
    // Both events arrive before the single step, so the handler meets press and release in the
    // same frame. Pixel (36, 28) is (20 + 8 * 2, 20 + 8 * 1), cell (2, 1).
    Pointer().PointerDown({36, 28});
    Pointer().PointerUp({36, 28});
    h.Step();
    EXPECT_EQ(events.Lines(), std::vector<std::string>{"Tapped (2, 1)"});
}

// Covers columns 0 and 1, centred at pixels 20 and 28, and leaves columns 2 and 3 free.
class ButtonUnderLeftHalf : public IPointerTargets {
public:
    bool OverButton(Vec2 point) const override { return point.x < 32.0f; }
};

class SwitchableBlocker : public IBoardBlocker {
public:
    bool BlockBoard() const override { return blocked; }
    bool blocked = false;
};

TEST_F(SwipeHandlerTest, APressThatStartsOnAButtonMakesNothing) {
    auto buttons = std::make_shared<ButtonUnderLeftHalf>();
    BoardInputGate::RegisterPointerTargets(buttons);
    Drag({20, 20}, {40, 20});
    EXPECT_TRUE(events.Lines().empty());
    // Pixel 40 lies on the edge between columns 2 and 3, and the expected start is column 2.
    Drag({40, 20}, {20, 20});  // starts off the button, ends over it
    EXPECT_EQ(events.Lines(), std::vector<std::string>{"Swiped (2, 0) (1, 0)"});
    // This drops the test's reference. If the gate kept the object alive, the tap at x 20 would
    // still be swallowed.
    buttons.reset();
    events.Clear();
    Drag({20, 20}, {20, 20});
    EXPECT_EQ(events.Lines(), std::vector<std::string>{"Tapped (0, 0)"}) << "a gone interface covers nothing";
}

TEST_F(SwipeHandlerTest, APressInProgressWhenTheBoardIsBlockedIsDropped) {
    auto blocker = std::make_shared<SwitchableBlocker>();
    BoardInputGate::RegisterBlocker(blocker);
    Pointer().PointerDown({20, 20});
    h.Step();
    EXPECT_TRUE(handler->IsDragging());
    blocker->blocked = true;
    h.Step();
    EXPECT_FALSE(handler->IsDragging());
    // The block is lifted before the release, so a press that had merely been paused would end
    // here as a swipe. Nothing may come of it.
    blocker->blocked = false;
    Pointer().PointerUp({40, 20});
    h.Step();
    EXPECT_TRUE(events.Lines().empty());

    blocker->blocked = true;
    Drag({20, 20}, {40, 20});
    EXPECT_TRUE(events.Lines().empty()) << "nothing while blocked";
}

TEST(SwipeHandlerDirection, ExactDiagonalsCountAsHorizontal) {
    struct Case {
        Vec2 v;
        Grid::CellPos step;
    };
    // The larger component picks the axis and a tie goes to x: (-0.7, 0.7) gives (-1, 0), while
    // (0.6, -0.8) gives (0, -1).
    const Case cases[] = {{{1, 0}, {1, 0}},   {{-1, 0}, {-1, 0}}, {{0, 1}, {0, 1}},     {{0, -1}, {0, -1}},
                          {{0.7f, 0.7f}, {1, 0}}, {{-0.7f, 0.7f}, {-1, 0}}, {{0.6f, -0.8f}, {0, -1}}, {{-0.8f, 0.6f}, {-1, 0}}};
    for (const Case& c : cases) {
        EXPECT_EQ(SwipeHandler::CardinalDirection(c.v), c.step) << c.v.x << ", " << c.v.y;
    }
}

}  // namespace
}  // namespace Match3::Input
