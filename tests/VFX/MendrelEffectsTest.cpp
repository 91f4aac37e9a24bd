// The line effects: the pool's cap and reuse, the pop ring's rate limit, the shapes each routine
// draws, lightning arcs to the struck cell, and effects that stand still while the game is paused.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Core/EventBus.h"
#include "Core/Events.h"
#include "Core/ServiceLocator.h"
#include "Grid/Cell.h"
#include "Grid/GridModel.h"
#include "Grid/View/GridView.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/LineRenderer.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Scene/Scene.h"
#include "Support/TestSupport.h"
#include "VFX/MendrelEffects.h"

namespace Match3::VFX {
namespace {

using Platform::LineRenderer;
using Platform::Vec3;

// Drives the line effects through the event bus in a headless level and reads the results back
// from the line renderers under the effects object. The fixture builds a camera, a filled board
// and the component; StartWithBoard steps once to start it and hands it the board through the
// locator or by event. Tests then publish events, step by a chosen delta and compare points,
// widths and colours with the values expected at that age. A ring or burst counts the frame it is
// published in, so its age is one delta more than the steps that follow.
constexpr float Frame = Platform::FixedStep;

// A 5 x 5 board of red cubes with one stone in the top-right corner, drawn by a view that puts cell
// (row, col) at (-4 + col, -5 + row); the effects component has started.
class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Core::EventBus::Clear();
        Core::ServiceLocator::Clear();
        engine.RegisterScene("LevelScene", [](Platform::Scene&) {});
        engine.Boot("LevelScene");
        auto cameraObject = Scene().CreateObject("Main Camera");
        cameraObject->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        cameraObject->AddComponent<Platform::Camera>();

        model->Resize(5, 5);
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 5; ++col) model->SetCellSilent(row, col, Grid::Cell::Make(Grid::CellType::Red, 0));
        }
        // The only cell that is not a red cube, which lets the lightning test know in advance
        // which cell is struck.
        model->SetCellSilent(4, 4, Grid::Cell::Make(Grid::CellType::Stone, -1));
        view = Scene().CreateObject("Board")->AddComponent<Grid::GridView>();
        view->SetAutoFit(false);  // origin (-4, -5), cell size 1
        // Comes after the cells are filled, because the view is built from the model's contents,
        // and after auto-fit is off, because the tests rely on fixed cell positions.
        view->BuildView(*model);
        // The component is only added here and starts with the first engine step, so a test can
        // still choose whether the board is known before or after that.
        effects = Scene().CreateObject("Mendrel Presentation")->AddComponent<MendrelEffects>();
    }

    void TearDown() override {
        Core::EventBus::Clear();
        Core::ServiceLocator::Clear();
    }

    Platform::Scene& Scene() { return engine.ActiveScene(); }

    // Starts the component, with the level announced before (registry) or after it started (event).
    void StartWithBoard(bool announcedFirst = true) {
        if (announcedFirst) {
            Core::ServiceLocator::Register<Grid::GridModel>(model);
            Core::ServiceLocator::Register<Core::IGridView>(std::static_pointer_cast<Core::IGridView>(view));
        }
        // The step separates the two routes: registration has to come before it to be found at
        // start, while the event has to come after it to reach a component that is already
        // running.
        engine.Step(Frame);
        if (!announcedFirst) Core::EventBus::Publish(Core::LevelReadyEvent{model, view, {}});
    }

    void Steps(int frames, float delta = Frame) {
        for (int i = 0; i < frames; ++i) engine.Step(delta);
    }

    // The lines currently drawing (rented), in creation order.
    std::vector<std::shared_ptr<LineRenderer>> Drawing() {
        std::vector<std::shared_ptr<LineRenderer>> lines;
        for (const auto& child : effects->Object().GetTransform().Children()) {
            // Lines given back to the pool stay on as inactive children, so the active flag is
            // what tells a rented line from an idle one.
            if (auto line = child->GetComponent<LineRenderer>(); line && child->ActiveSelf()) lines.push_back(line);
        }
        return lines;
    }

    // Handlers run inside Publish, which is why tests can read ActiveLines right after this call
    // without a step.
    static void Pop(Grid::CellType type, Grid::CellPos at) { Core::EventBus::Publish(Core::TilePoppedEvent{type, at}); }
    static void Fire(Grid::CellType type, Vec3 at) { Core::EventBus::Publish(Core::PowerUpActivatedEvent{type, at}); }

    Testing::LogCapture log;
    Platform::Engine engine{Platform::EngineOptions{.headless = true, .width = 500, .height = 1000,
                                                    .renderEveryFrame = false}};
    std::shared_ptr<Grid::GridModel> model = std::make_shared<Grid::GridModel>();
    std::shared_ptr<Grid::GridView> view;
    std::shared_ptr<MendrelEffects> effects;
};

TEST_F(EffectsTest, ThePoolStopsAtTwentyEightLinesAndReusesThemOldestFirst) {
    StartWithBoard();
    ASSERT_TRUE(effects->HasMaterial());
    // Each burst asks for eight lines: three bursts take 24, and the fourth gets only the four
    // that remain below the cap.
    for (int i = 0; i < 4; ++i) Fire(Grid::CellType::TNT, {0.0f, 0.0f, 0.0f});  // 32 lines asked for
    EXPECT_EQ(effects->ActiveLines(), 28);
    EXPECT_EQ(effects->LinesCreated(), 28u);
    EXPECT_EQ(Drawing().size(), 28u);
    // With every line rented, a further effect neither enlarges the pool nor takes a line from a
    // running one; it goes without.
    Fire(Grid::CellType::Lightning, {-4.0f, -5.0f, 0.0f});
    Steps(2);
    EXPECT_EQ(effects->ActiveLines(), 28);
    EXPECT_EQ(effects->LinesCreated(), 28u);

    // Every effect ends and gives its line back; the next ones come from the pool.
    Steps(40);
    EXPECT_EQ(effects->ActiveLines(), 0);
    EXPECT_EQ(effects->IdleLines(), 28u);
    EXPECT_TRUE(Drawing().empty());
    // The short white rings (the second line of each burst) came back first, the big rings last.
    const auto children = effects->Object().GetTransform().Children();
    // Eight of the 28 idle lines are enough for this burst, so the created count must not change,
    // and which children become active reveals the order of the queue.
    Fire(Grid::CellType::TNT, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(effects->ActiveLines(), 8);
    EXPECT_EQ(effects->LinesCreated(), 28u);
    EXPECT_TRUE(children[1]->ActiveSelf()) << "the line returned first is rented first";
    EXPECT_FALSE(children[0]->ActiveSelf()) << "a line returned last waits its turn";
    EXPECT_TRUE(log.Lines(Platform::LogLevel::Error).empty());
}

TEST_F(EffectsTest, PopRingsAreLimitedOnTheRealTimeClock) {
    StartWithBoard(false);
    // The pops are spread over five cells, so the single ring shows one limit for the whole board,
    // not one for each cell.
    for (int i = 0; i < 10; ++i) Pop(Grid::CellType::Red, {i % 5, 0});
    EXPECT_EQ(effects->ActiveLines(), 1) << "ten pops in one frame draw one ring";
    engine.GetTime().SetTimeScale(0.0f);  // paused game time does not hold the limit back
    engine.Step(0.04f);
    Pop(Grid::CellType::Red, {0, 0});
    // 0.04 s of real time after the first ring is still too early; the next 0.01 s brings it to
    // 0.05 s, where a new ring is allowed.
    EXPECT_EQ(effects->ActiveLines(), 1);
    engine.Step(0.01f);
    Pop(Grid::CellType::Red, {0, 0});
    // The first ring cannot have ended, since game time stands still, so a count of two means that
    // a second one was added.
    EXPECT_EQ(effects->ActiveLines(), 2);
}

// A pop event names a cell and needs the view to turn it into a world position, whereas an
// activation event already carries its position. That is why only the second kind can draw here.
// The arc is left out too, as it needs a board to find its target.
TEST_F(EffectsTest, WithoutABoardPopsAreSilentButPowerBurstsStillDraw) {
    engine.Step(Frame);
    Pop(Grid::CellType::Red, {0, 0});
    EXPECT_EQ(effects->ActiveLines(), 0);
    Fire(Grid::CellType::Lightning, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(effects->ActiveLines(), 8) << "two rings and six streaks, no arc";
}

TEST_F(EffectsTest, APopRingGrowsThinsAndFadesInThePoppedColour) {
    StartWithBoard();
    struct Case {
        Grid::CellType type;
        Platform::Color colour;
    };
    // The box expects the same colour as the yellow cube; the other three each have their own.
    const Case cases[] = {{Grid::CellType::Red, {1.0f, 0.35f, 0.5f, 1.0f}},
                          {Grid::CellType::Green, {0.5f, 1.0f, 0.2f, 1.0f}},
                          {Grid::CellType::Blue, {0.0f, 1.0f, 1.0f, 1.0f}},
                          {Grid::CellType::Yellow, {1.0f, 0.8f, 0.15f, 1.0f}},
                          {Grid::CellType::Box, {1.0f, 0.8f, 0.15f, 1.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Grid::ToString(c.type));
        Steps(30, 0.1f);  // the previous ring is gone, the rate limit has passed
        // Sets the current frame's delta to 0.024 s before the pop, because that frame counts
        // towards the ring's age. Without it the 0.1 s delta of the previous steps would be
        // counted instead.
        engine.Step(0.024f);
        Pop(c.type, {2, 1});  // column 2, row 1: world (-2, -4); the pop's frame counts: t = 0.024
        Steps(5, 0.024f);     // then 5 more: u = 0.6
        const auto lines = Drawing();
        ASSERT_EQ(lines.size(), 1u);
        const LineRenderer& ring = *lines.front();
        ASSERT_EQ(ring.PositionCount(), 40);
        EXPECT_TRUE(ring.Loop());
        // The share of the ring's 0.24 s life that has passed: 0.144 / 0.24 = 0.6. The radius is
        // then 0.3, which puts point 0 at x = -1.7 and z = -0.045; the width is 0.4 x 0.11 = 0.044
        // and the alpha 0.4.
        const float u = 6.0f * 0.024f / 0.24f;
        const Vec3 p0 = ring.Positions()[0];
        EXPECT_NEAR(p0.x, -2.0f + u * 0.5f, 1e-4f);
        EXPECT_NEAR(p0.y, -4.0f, 1e-4f);
        EXPECT_NEAR(p0.z, -0.15f * 0.5f * u, 1e-4f);
        const Vec3 p10 = ring.Positions()[10];  // a quarter turn
        EXPECT_NEAR(p10.x, -2.0f, 1e-4f);
        EXPECT_NEAR(p10.y, -4.0f + u * 0.5f, 1e-4f);
        EXPECT_NEAR(ring.StartWidth(), (1.0f - u) * 0.11f, 1e-5f);
        EXPECT_NEAR(ring.EndWidth(), (1.0f - u) * 0.11f, 1e-5f);
        const Platform::Color colour = ring.StartColor();
        // Only alpha changes as the ring fades, so the other channels are compared exactly.
        EXPECT_EQ(colour.r, c.colour.r);
        EXPECT_EQ(colour.g, c.colour.g);
        EXPECT_EQ(colour.b, c.colour.b);
        EXPECT_NEAR(colour.a, 1.0f - u, 1e-5f);
    }
}

TEST_F(EffectsTest, ABurstFlingsSixStreaksOutward) {
    StartWithBoard();
    // Primes the frame delta, as in the pop ring test, so that the firing frame adds 0.035 s.
    engine.Step(0.035f);
    Fire(Grid::CellType::TNT, {1.0f, 2.0f, 0.5f});  // the frame it fires in counts
    Steps(4, 0.035f);                               // t = 5 x 0.035: u = 0.5
    const auto lines = Drawing();
    ASSERT_EQ(lines.size(), 8u);
    std::vector<std::shared_ptr<LineRenderer>> streaks;
    for (const auto& line : lines) {
        // Streaks have two points, which separates them from the burst's two rings.
        if (line->PositionCount() == 2) streaks.push_back(line);
    }
    ASSERT_EQ(streaks.size(), 6u);
    const float u = 0.5f;
    for (std::size_t k = 0; k < streaks.size(); ++k) {
        // The pool is new in each test, so child order is also the order in which the streaks were
        // created, and the index gives the angle in steps of 60 degrees.
        const float angle = static_cast<float>(k) * 3.14159265f / 3.0f;
        const Vec3 dir{std::cos(angle), std::sin(angle), 0.0f};
        const Vec3 a = streaks[k]->Positions()[0];
        const Vec3 b = streaks[k]->Positions()[1];
        // At u = 0.5 the inner end is 1.3 from the centre and the outer end 1.6, so streak 0 runs
        // from x = 2.3 to x = 2.6.
        EXPECT_NEAR(a.x, 1.0f + dir.x * (2.0f * u + 0.3f), 1e-4f);
        EXPECT_NEAR(a.y, 2.0f + dir.y * (2.0f * u + 0.3f), 1e-4f);
        EXPECT_NEAR(b.x, 1.0f + dir.x * (2.0f * u + 0.6f), 1e-4f);
        EXPECT_NEAR(b.y, 2.0f + dir.y * (2.0f * u + 0.6f), 1e-4f);
        EXPECT_FLOAT_EQ(a.z, 0.5f);
        EXPECT_NEAR(streaks[k]->StartWidth(), 0.06f, 1e-5f);
        EXPECT_EQ(streaks[k]->EndWidth(), 0.0f);
        EXPECT_EQ(streaks[k]->StartColor().g, 0.65f);
        EXPECT_NEAR(streaks[k]->StartColor().a, 0.5f, 1e-5f);
    }
}

TEST_F(EffectsTest, ALightningArcsToTheCellItWouldStrikeThenRingsThere) {
    StartWithBoard();
    const Vec3 from{-4.0f, -5.0f, 0.0f};  // cell (0, 0); the stone at (4, 4) is struck
    const Vec3 to{0.0f, -1.0f, 0.0f};
    Fire(Grid::CellType::Lightning, from);
    // Eight lines of the burst plus the arc.
    EXPECT_EQ(effects->ActiveLines(), 9);
    Steps(3);
    std::shared_ptr<LineRenderer> arc;
    for (const auto& line : Drawing()) {
        if (line->PositionCount() == 14) arc = line;
        if (line->PositionCount() == 2) {
            EXPECT_EQ(line->StartColor().g, 1.0f) << "cyan streaks";
        }
    }
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->Positions().front(), from);
    EXPECT_EQ(arc->Positions().back(), to);
    // Fourteen points make 13 gaps, so on a straight line point 6 would lie 6/13 of the way. The
    // ends are fixed to the two cells, while a point in between has to stray from that line.
    EXPECT_GT((arc->Positions()[6] - Platform::Lerp(from, to, 6.0f / 13.0f)).Length(), 0.0f);
    EXPECT_FLOAT_EQ(arc->StartWidth(), 0.13f);
    EXPECT_FLOAT_EQ(arc->EndWidth(), 0.025f);

    // After 0.45 s the arc hands over to a cyan ring of radius 1 at the struck cell.
    Steps(26);
    // 29 frames have passed, about 0.48 s: the burst and the arc are over and the ring that
    // follows has just begun.
    std::vector<std::shared_ptr<LineRenderer>> left = Drawing();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front()->PositionCount(), 40);
    EXPECT_EQ(left.front()->StartColor().r, 0.0f);
    EXPECT_NEAR(left.front()->Positions()[10].x, to.x, 1e-4f);
    // Point 10 of 40 is a quarter turn, straight above the centre, so its x matches the cell and
    // its y is higher as soon as the ring has grown at all.
    EXPECT_GT(left.front()->Positions()[10].y, to.y);
}

TEST_F(EffectsTest, ALightningOffTheBoardDrawsNoArc) {
    StartWithBoard();
    // Half a cell below the bottom row still maps to row 0 (the even neighbour); a whole cell does not.
    Fire(Grid::CellType::Lightning, {-4.0f, -5.5f, 0.0f});
    EXPECT_EQ(effects->ActiveLines(), 9);
    // One second is enough for the burst, the arc and its closing ring to end, so the next count
    // starts from zero.
    Steps(60);
    Fire(Grid::CellType::Lightning, {-4.0f, -6.0f, 0.0f});
    EXPECT_EQ(effects->ActiveLines(), 8);
}

TEST_F(EffectsTest, ACreationBurstWaitsOnGameTimeAndFreezesWhilePaused) {
    StartWithBoard();
    // This event takes the position before the type, the reverse of the activation event.
    Core::EventBus::Publish(Core::PowerUpCreatedEvent{{0.0f, 0.0f, 0.0f}, Grid::CellType::TNT});
    Steps(9);  // 0.15 s
    EXPECT_EQ(effects->ActiveLines(), 0);
    engine.GetTime().SetTimeScale(0.0f);
    Steps(60);
    EXPECT_EQ(effects->ActiveLines(), 0) << "the wait is in game time";
    engine.GetTime().SetTimeScale(1.0f);
    // Nine frames before the pause and two after it make about 0.183 s of game time, so the wait
    // ends somewhere between 0.15 s and that.
    Steps(2);
    ASSERT_EQ(effects->ActiveLines(), 9) << "a white ring and eight gold streaks";

    engine.GetTime().SetTimeScale(0.0f);
    Steps(120);
    EXPECT_EQ(effects->ActiveLines(), 9) << "paused effects neither move nor end";
    engine.GetTime().SetTimeScale(1.0f);
    Steps(30);
    EXPECT_EQ(effects->ActiveLines(), 0);
}

TEST_F(EffectsTest, DestroyedEffectsLetGoOfTheEvents) {
    StartWithBoard();
    // Proves that the component had subscribed; without this the zero counts below could pass for
    // one that never listened.
    EXPECT_EQ(Core::EventBus::HandlerCount<Core::TilePoppedEvent>(), 1u);
    // Leaves a burst in progress, so the object is destroyed while its lines are rented, and the
    // log check at the end covers that case too.
    Fire(Grid::CellType::TNT, {0.0f, 0.0f, 0.0f});
    effects->Object().Destroy();
    Steps(2);
    EXPECT_EQ(Core::EventBus::HandlerCount<Core::TilePoppedEvent>(), 0u);
    EXPECT_EQ(Core::EventBus::HandlerCount<Core::PowerUpActivatedEvent>(), 0u);
    EXPECT_EQ(Core::EventBus::HandlerCount<Core::PowerUpCreatedEvent>(), 0u);
    EXPECT_EQ(Core::EventBus::HandlerCount<Core::LevelReadyEvent>(), 0u);
    EXPECT_TRUE(log.Lines(Platform::LogLevel::Error).empty());
}

}  // namespace
}  // namespace Match3::VFX
