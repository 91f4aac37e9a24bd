// Power-up effects: beam ends and glow, the beam and ring pools, empty and missing-reference sequences,
// rings, and the particle bursts on board events.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Pools/ParticlePool.h"
#include "Support/RenderHarness.h"
#include "VFX/EffectsFixture.h"
#include "VFX/JuiceController.h"
#include "VFX/RocketBeamVFX.h"
#include "VFX/TNTRingVFX.h"

namespace Match3::Testing {
namespace {

using Core::RocketFiredEvent;
using Grid::CellPos;
using Grid::CellType;
using Platform::Vec3;
using VFX::JuiceController;
using VFX::RocketBeamVFX;
using VFX::TNTRingVFX;

// Drives the power-up effects on the stub board and checks them at chosen moments of their flight.
// Rocket beams and rings come from template functions set by the fixture; the controller builds
// from them on demand and uses finished ones again. Each play call returns a sequence, and the
// tests step the clock to just before and just after its expected end. The last test sends board
// events instead and looks at the bursts in a particle pool. Most of this depends on announcing
// the level first, since that supplies the view and model.
constexpr float Thickness = 2.0f;
// The tests compare this text and the next one exactly with the log lines, so a change of wording
// in the controller must be made here too.
const std::string BeamWarning = "[JuiceController] PlayRocketBeams: missing references — skipping beam VFX.";
const std::string RingWarning = "[JuiceController] PlayTNTRings: missing references — skipping ring VFX.";

::testing::AssertionResult NearVec(Vec3 actual, Vec3 expected) {
    // Compares by distance, not component by component, so that rounding in the animated positions
    // is tolerated.
    if ((actual - expected).Length() < 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

class JuiceControllerTest : public BoardEffectsFixture {
protected:
    void SetUp() override {
        // The base goes first because it clears the event bus; clearing it after the controller
        // exists could drop the controller's subscriptions.
        BoardEffectsFixture::SetUp();
        juice = Scene().CreateObject("JuiceController")->AddComponent<JuiceController>();
        juice->SetRocketBeamTemplate([this](const std::shared_ptr<Platform::GameObject>& parent, float) {
            VFX::RocketBeamLook look;
            look.glow = Platform::Sprite::Whole(RenderHarness::Solid(8, 8, {1, 1, 1, 1}), 8.0f);
            look.glowThickness = Thickness;
            look.left = look.right = look.up = look.down = Platform::Sprite::Whole(RenderHarness::Solid(4, 4, {}));
            auto beam = RocketBeamVFX::Build(parent, look);
            // The flag is read when a beam is built, so a test has to set it before its first play
            // call. The ring template below works the same way.
            if (beamsWithoutHeads) beam->SetHeads({}, {});
            return beam;
        });
        juice->SetTNTRingTemplate([this](const std::shared_ptr<Platform::GameObject>& parent, float) {
            auto ring = TNTRingVFX::Build(parent, Platform::Sprite::Whole(RenderHarness::Solid(4, 4, {})));
            if (ringsWithoutRenderer) ring->SetRing({});
            return ring;
        });
    }

    // Takes column before row, the order of x and y in the cell position. The view's own methods
    // take row first.
    static RocketFiredEvent Rocket(CellType type, int col, int row) { return RocketFiredEvent{type, {col, row}, 0.4f}; }

    std::shared_ptr<JuiceController> juice;
    bool beamsWithoutHeads = false;
    bool ringsWithoutRenderer = false;
};

TEST_F(JuiceControllerTest, HeadsFlyTheSameDistanceSoTheFartherOneReachesTheLastCell) {
    struct Case {
        RocketFiredEvent rocket;
        Vec3 endA, endB;
    };
    const Case cases[] = {
        // Column 2 of 9: reach 6, so head A ends off the board at column -4.
        {Rocket(CellType::HorizontalRocket, 2, 5), {-4, 5, 0}, {8, 5, 0}},
        // Middle row of 9: reach 4, both heads end on the first and the last row.
        {Rocket(CellType::VerticalRocket, 3, 4), {3, 0, 0}, {3, 8, 0}},
    };
    AnnounceLevel();
    for (const auto& c : cases) {
        auto sequence = juice->PlayRocketBeams({c.rocket});
        // The same beam serves both cases, because the first flight has ended before the second
        // begins.
        auto beam = juice->Beams().front();
        const bool horizontal = c.rocket.RocketType == CellType::HorizontalRocket;
        const float length = (c.endB - c.endA).Length();
        // The glow spans the whole flight and is centred between the end points, not on the
        // rocket. For the first case that is 12 units long around column 2; for the second, 8
        // units around row 4.
        EXPECT_TRUE(NearVec(beam->Glow()->GetTransform().Position(), (c.endA + c.endB) * 0.5f));
        EXPECT_TRUE(NearVec(beam->Glow()->GetTransform().LocalScale(),
                            horizontal ? Vec3{length, Thickness * 0.4f, 1} : Vec3{Thickness * 0.4f, length, 1}));
        const Vec3 origin{static_cast<float>(c.rocket.GridPos.x), static_cast<float>(c.rocket.GridPos.y), 0};
        // Checked before any step: the heads must already sit on the rocket's cell when the call
        // returns.
        EXPECT_TRUE(NearVec(beam->HeadA()->GetTransform().Position(), origin));
        EXPECT_TRUE(NearVec(beam->HeadB()->GetTransform().Position(), origin));
        EXPECT_EQ(beam->HeadA()->GetTransform().LocalScale(), (Vec3{0.4f, 0.4f, 0.4f}));
        // One step short of the 0.45 s total, which brackets the duration together with the short
        // run below.
        Run(0.44f);
        EXPECT_TRUE(sequence->IsActive());
        Run(0.02f);  // 0.45 s: glow in, flight, glow out
        EXPECT_TRUE(sequence->IsComplete());
        EXPECT_TRUE(NearVec(beam->HeadA()->GetTransform().Position(), c.endA));
        EXPECT_TRUE(NearVec(beam->HeadB()->GetTransform().Position(), c.endB));
        EXPECT_EQ(beam->Glow()->GetColor().a, 0.0f);
        EXPECT_FALSE(beam->Object().ActiveSelf());  // hidden when its flight completed
    }
}

TEST_F(JuiceControllerTest, AnEmptyListGivesAnEmptySequenceThatCompletesOnTheNextTick) {
    AnnounceLevel();
    auto sequence = juice->PlayRocketBeams({});
    bool completed = false;
    // The callback is attached after the call has returned. If an empty sequence completed at
    // once, callers could not hook on in time.
    sequence->OnComplete([&] { completed = true; });
    EXPECT_FALSE(completed);
    engine.Step(0.01f);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(juice->Beams().empty());
    // An empty list is a valid request, not a missing reference, so it must not warn.
    EXPECT_FALSE(log.Contains(BeamWarning));
}

TEST_F(JuiceControllerTest, BeamsInFlightAreNotReusedAndAFinishedOneIs) {
    AnnounceLevel();
    juice->PlayRocketBeams({Rocket(CellType::HorizontalRocket, 0, 0), Rocket(CellType::VerticalRocket, 8, 8)});
    auto beams = juice->Beams();
    ASSERT_EQ(beams.size(), 2u);
    EXPECT_TRUE(beams[0]->Object().ActiveSelf());
    EXPECT_TRUE(beams[1]->Object().ActiveSelf());
    // Longer than the 0.45 s flight, so both beams are finished and hidden, ready to be used
    // again.
    Run(0.5f);
    juice->PlayRocketBeams({Rocket(CellType::HorizontalRocket, 4, 4)});
    ASSERT_EQ(juice->Beams().size(), 2u);
    EXPECT_TRUE(beams[0]->Object().ActiveSelf());
    // The single rocket took the first free beam and left the second one hidden.
    EXPECT_FALSE(beams[1]->Object().ActiveSelf());
    // While the first is in flight, a new rocket gets the second.
    juice->PlayRocketBeams({Rocket(CellType::VerticalRocket, 4, 4)});
    EXPECT_EQ(juice->Beams().size(), 2u);
    EXPECT_TRUE(beams[1]->Object().ActiveSelf());
}

TEST_F(JuiceControllerTest, AReusedBeamKeepsTheTemplateThicknessInBothDirections) {
    AnnounceLevel();
    for (int round = 0; round < 3; ++round) {
        for (const auto type : {CellType::HorizontalRocket, CellType::VerticalRocket}) {
            juice->PlayRocketBeams({RocketFiredEvent{type, {4, 4}, 0.4f}});
            auto beams = juice->Beams();
            // Every round finds one beam, so the same object is turned between horizontal and
            // vertical six times.
            ASSERT_EQ(beams.size(), 1u);
            const Vec3 scale = beams[0]->Glow()->GetTransform().LocalScale();
            const float across = type == CellType::HorizontalRocket ? scale.y : scale.x;
            const float along = type == CellType::HorizontalRocket ? scale.x : scale.y;
            // The width must come from the template each time. Scaling the beam's current width
            // instead would shrink it from 0.8 to 0.32 on the second use, and reading the wrong
            // axis after a turn would pick up the length of 8.
            EXPECT_FLOAT_EQ(across, Thickness * 0.4f) << "round " << round;
            // From the middle cell of a 9 x 9 board the reach is 4 both ways, which makes 8.
            EXPECT_FLOAT_EQ(along, 8.0f);
            // Lets the flight finish; otherwise the next call would find the beam busy and build a
            // second one.
            Run(0.5f);
        }
    }
}

TEST_F(JuiceControllerTest, MissingReferencesWarnOncePerCallAndStillComplete) {
    // Before the level is ready there is no view or model.
    auto beams = juice->PlayRocketBeams({Rocket(CellType::HorizontalRocket, 1, 1)});
    EXPECT_EQ(log.Lines(Platform::LogLevel::Warning), std::vector<std::string>{BeamWarning});
    AnnounceLevel();
    // The level is ready now, so the empty template is the one reference the rings lack.
    juice->SetTNTRingTemplate({});
    // Two cells in one call give one warning, and the call after it adds its own, which makes the
    // two ring lines expected below.
    auto first = juice->PlayTNTRings({{1, 1}, {2, 2}});
    auto second = juice->PlayTNTRings({{3, 3}});
    EXPECT_EQ(log.Lines(Platform::LogLevel::Warning),
              (std::vector<std::string>{BeamWarning, RingWarning, RingWarning}));
    engine.Step(0.01f);
    // Sequences are returned even when nothing is shown, so that code waiting for an effect to end
    // is not left hanging.
    EXPECT_TRUE(beams->IsComplete());
    EXPECT_TRUE(first->IsComplete());
    EXPECT_TRUE(second->IsComplete());
    EXPECT_TRUE(juice->Rings().empty());
}

TEST_F(JuiceControllerTest, BeamsAndRingsWithoutTheirRenderersWarnAndStillComplete) {
    // Here the templates exist but build incomplete objects, so the warnings come from the beam
    // and the ring themselves and not from the controller.
    beamsWithoutHeads = true;
    ringsWithoutRenderer = true;
    AnnounceLevel();
    auto beams = juice->PlayRocketBeams({Rocket(CellType::HorizontalRocket, 1, 1)});
    auto rings = juice->PlayTNTRings({{1, 1}});
    EXPECT_TRUE(log.Contains("[RocketBeamVFX] Missing serialized fields — skipping beam animation."));
    EXPECT_TRUE(log.Contains("[TNTRingVFX] Missing SpriteRenderer reference — skipping ring animation."));
    engine.Step(0.01f);
    EXPECT_TRUE(beams->IsComplete());
    EXPECT_TRUE(rings->IsComplete());
}

TEST_F(JuiceControllerTest, RingsGrowAndFadeTogetherThenHide) {
    AnnounceLevel();
    auto sequence = juice->PlayTNTRings({{2, 3}, {6, 1}});
    auto rings = juice->Rings();
    ASSERT_EQ(rings.size(), 2u);
    // The cell's x is the column and its y the row, so with a cell size of 1 the cell {6, 1} lies
    // at world (6, 1).
    EXPECT_EQ(rings[1]->GetTransform().Position(), (Vec3{6, 1, 0}));
    EXPECT_EQ(rings[0]->GetTransform().LocalScale(), (Vec3{0.2f, 0.2f, 0.2f}));
    EXPECT_EQ(rings[0]->Ring()->GetColor().a, 1.0f);
    Run(0.2f);
    // Half way: out-cubic scale is well past half, in-quad alpha well above half.
    EXPECT_NEAR(rings[0]->GetTransform().LocalScale().x, 0.2f + 2.8f * 0.875f, 0.1f);
    // Half of the 0.4 s has passed. The quadratic fade has then lost 0.5 x 0.5 = 0.25 of the
    // alpha, while the cubic growth has covered 1 - 0.125 = 0.875 of the way from 0.2 to 3.
    EXPECT_NEAR(rings[0]->Ring()->GetColor().a, 0.75f, 0.05f);
    // Brings the clock to 0.39 s, just before the end; the next run passes 0.4 s.
    Run(0.19f);
    EXPECT_TRUE(sequence->IsActive());
    Run(0.02f);
    EXPECT_TRUE(sequence->IsComplete());
    EXPECT_EQ(rings[0]->GetTransform().LocalScale().x, 3.0f);
    EXPECT_EQ(rings[0]->Ring()->GetColor().a, 0.0f);
    EXPECT_FALSE(rings[0]->Object().ActiveSelf());
    juice->PlayTNTRings({{0, 0}});
    // Still two, since the new ring took over a finished one.
    EXPECT_EQ(juice->Rings().size(), 2u);
}

TEST_F(JuiceControllerTest, BoardEventsPlayBurstsAtTheirCellsOnceTheLevelIsReady) {
    auto poolObject = Scene().CreateObject("ParticlePool");
    // Kept inactive until its entries are set, so the pool does not become active without recipes.
    poolObject->SetActive(false);
    auto pool = poolObject->AddComponent<Pools::ParticlePool>();
    auto recipe = std::make_shared<Platform::EmitterTemplate>();
    recipe->settings.bursts = {{0.0f, 2, 2}};
    pool->SetEntries({{CellType::Red, recipe}, {CellType::Box, recipe}, {CellType::TNT, recipe}});
    poolObject->SetActive(true);

    Core::EventBus::Publish(Core::TilePoppedEvent{CellType::Red, {2, 3}});
    EXPECT_EQ(pool->CountsFor(CellType::Red)->all, 0);  // not before the level is ready

    AnnounceLevel();
    // The controller can be found both by the interface and by its own type, and both lookups must
    // give the same object.
    EXPECT_EQ(Core::ServiceLocator::FindAlive<Core::IBoardEffects>(), juice);
    EXPECT_EQ(Core::ServiceLocator::FindAlive<JuiceController>(), juice);
    Core::EventBus::Publish(Core::TilePoppedEvent{CellType::Red, {2, 3}});
    Core::EventBus::Publish(Core::TileClearedEvent{CellType::Box, {4, 1}});
    // This event carries a world position instead of a cell, so the burst must appear at exactly
    // this point, between cells.
    Core::EventBus::Publish(Core::PowerUpActivatedEvent{CellType::TNT, {7.5f, 0.5f, 0.0f}});
    EXPECT_EQ(pool->CountsFor(CellType::Red)->all, 1);
    EXPECT_EQ(pool->CountsFor(CellType::Box)->all, 1);
    EXPECT_EQ(pool->CountsFor(CellType::TNT)->all, 1);
    std::vector<Vec3> where;
    for (const auto& child : poolObject->GetTransform().Children()) where.push_back(child->GetTransform().Position());
    // The pool's children are in order of creation, so the positions follow the order of the three
    // events above.
    EXPECT_EQ(where, (std::vector<Vec3>{{2, 3, 0}, {4, 1, 0}, {7.5f, 0.5f, 0}}));

    juice->Object().SetActive(false);  // unsubscribed while disabled
    Core::EventBus::Publish(Core::TilePoppedEvent{CellType::Red, {0, 0}});  // the first burst still plays
    // The first red burst is still in use, so another one would have needed a second emitter. A
    // count of 1 therefore shows that the event was ignored, not that an emitter was used again.
    EXPECT_EQ(pool->CountsFor(CellType::Red)->all, 1);
}

}  // namespace
}  // namespace Match3::Testing
