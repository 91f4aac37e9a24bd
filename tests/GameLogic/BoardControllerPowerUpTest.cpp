// Power-up swaps and taps, chain reactions, and the light-ball sequences in the real level scene,
// with stand-ins for the effects the turn engine waits on (beams, rings, highlights).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Core/BoardEffects.h"
#include "Core/EventBus.h"
#include "Core/ServiceLocator.h"
#include "Platform/Tween/TweenManager.h"
#include "Support/BoardPicture.h"
#include "Support/LevelSceneHarness.h"

namespace Match3::GameLogic {
namespace {

using Grid::CellPos;
using Grid::CellType;
using Lines = std::vector<std::string>;

// Used for the recorded beams and for expected ones, so both have the same form. The scale is cut
// to three characters: 0.4f prints as "0.400000" and becomes "0.4".
std::string Beam(const Core::RocketFiredEvent& e) {
    return std::string(Grid::ToString(e.RocketType)) + " " + e.GridPos.ToString() + " " +
           std::to_string(e.Scale).substr(0, 3);
}

// One list of what happened, in order: what the effects were asked to play and when they finished,
// next to the board events.
struct Journal {
    Lines lines;
    void OnPopped(const Core::TilePoppedEvent& e) {
        lines.push_back("TilePopped " + std::string(Grid::ToString(e.Type)) + " " + e.GridPos.ToString());
    }
};

// Plays beams and rings for a set time and notes them in the journal.
class FakeBoardEffects : public Core::IBoardEffects {
public:
    // Keeps references only, so the tween manager and the journal must outlive this object.
    FakeBoardEffects(Platform::TweenManager& tweens, Journal& journal, float seconds)
        : _tweens(tweens), _journal(journal), _seconds(seconds) {}

    // One inner list per call, so a single outer entry also proves that the beams were requested
    // together.
    std::vector<Lines> beams;
    std::vector<Lines> rings;

    Core::ViewTween PlayRocketBeams(const std::vector<Core::RocketFiredEvent>& events) override {
        Lines list;
        for (const auto& e : events) list.push_back(Beam(e));
        beams.push_back(list);
        return Played("Beams");
    }
    Core::ViewTween PlayTNTRings(const std::vector<CellPos>& positions) override {
        Lines list;
        for (const auto& p : positions) list.push_back(p.ToString());
        rings.push_back(list);
        return Played("Rings");
    }

private:
    // The start line is written at the moment of the call, the done line only when the returned
    // sequence has run its time. The callback uses this object, which must therefore live until
    // the sequence has ended.
    Core::ViewTween Played(const std::string& what) {
        _journal.lines.push_back(what + " start");
        auto sequence = _tweens.Empty(_seconds);
        sequence->AppendCallback([this, what] { _journal.lines.push_back(what + " done"); });
        return sequence;
    }

    Platform::TweenManager& _tweens;
    Journal& _journal;
    float _seconds;
};

// Highlights one cell every 0.05 s, then pauses 0.2 s; notes each cell and what the model holds
// there right after the turn engine's callback.
class FakeHighlights : public Core::IHighlightEffects {
public:
    FakeHighlights(Platform::TweenManager& tweens, Journal& journal) : _tweens(tweens), _journal(journal) {}

    std::vector<std::vector<CellPos>> requests;
    // Parallel to the requested cells: entry i is the type found at cell i just after its
    // callback.
    std::vector<CellType> typeAfterHighlight;

    // Each cell adds its own interval and callback, so three cells light up at 0.05, 0.10 and 0.15
    // s, and the sequence ends at 0.35 s. The callbacks run long after this call returns, so they
    // hold copies of the cell and of the function.
    Core::ViewTween PlayHighlightSequence(const std::vector<CellPos>& cells,
                                          std::function<void(CellPos)> onEachHighlight) override {
        requests.push_back(cells);
        auto sequence = _tweens.CreateSequence();
        for (const CellPos cell : cells) {
            sequence->AppendInterval(0.05f);
            sequence->AppendCallback([this, cell, onEachHighlight] {
                _journal.lines.push_back("Highlight " + cell.ToString());
                // Has to run before the model is read below, or the recorded type would be the one
                // from before the change.
                if (onEachHighlight) onEachHighlight(cell);
                auto model = Core::ServiceLocator::FindAlive<Grid::GridModel>();
                // The model takes row then column, so a position (x, y) is read as (y, x).
                typeAfterHighlight.push_back(model->GetCell(cell.y, cell.x).Type);
            });
        }
        sequence->AppendInterval(0.2f);
        sequence->AppendCallback([this] { _journal.lines.emplace_back("Highlights done"); });
        return sequence;
    }

private:
    Platform::TweenManager& _tweens;
    Journal& _journal;
};

class BoardControllerPowerUpTest : public Testing::LevelSceneFixture {
protected:
    // Starts the level, then puts the stand-ins (or nothing) in place of the scene's own effects.
    void Start(const char* board, float effectSeconds = 0.0f, bool withEffects = true, bool withHighlights = true) {
        // Twenty moves, so the first move of a test reports "MovesChanged 19".
        WriteLevel(1, board, 20);
        StartLevel(1);
        popped = Core::EventBus::Subscribe<Core::TilePoppedEvent>(&journal, &Journal::OnPopped);
        // Earlier stand-ins stay alive: a sequence they started may still be running.
        if (effects) retired.push_back(effects);
        if (highlights) retired.push_back(highlights);
        effects = std::make_shared<FakeBoardEffects>(engine.Tweens(), journal, effectSeconds);
        highlights = std::make_shared<FakeHighlights>(engine.Tweens(), journal);
        // Registering null takes the scene's own effects away too, which leaves the turn engine
        // with nothing to wait on.
        Core::ServiceLocator::Register<Core::IBoardEffects>(
            withEffects ? std::shared_ptr<Core::IBoardEffects>(effects) : nullptr);
        Core::ServiceLocator::Register<Core::IHighlightEffects>(
            withHighlights ? std::shared_ptr<Core::IHighlightEffects>(highlights) : nullptr);
        // Drops what the level start itself produced, so the tests compare only what follows their
        // own input.
        events.Clear();
        journal.lines.clear();
    }

    // The journal lines up to (not including) the first one starting with `prefix`.
    Lines Before(const std::string& prefix) const {
        // When no line starts with the prefix, the result is the whole journal.
        Lines result;
        for (const auto& line : journal.lines) {
            // Searching backwards from position 0 can match only at the start of the line, which
            // makes this a prefix test.
            if (line.rfind(prefix, 0) == 0) break;
            result.push_back(line);
        }
        return result;
    }

    Journal journal;
    Core::Subscription popped;
    std::vector<std::shared_ptr<void>> retired;
    std::shared_ptr<FakeBoardEffects> effects;
    std::shared_ptr<FakeHighlights> highlights;
};

// The last row of a picture is y = 0 and positions are (x, y): the rocket is at (1, 1), the stone
// in its row at (3, 1). The vase at (0, 2) sits on the blue cube at (0, 1), so it is beside the
// cleared row but not in it.
constexpr const char* RocketBoard = R"(
    s   s   s   s
    v   b   g   tnt
    b   hro y   s
    r   g   b   y
)";

// The activation is reported at (1, 1), where the rocket stood when the swipe began, but its pop
// and its beam are at (2, 1), where the exchange put it. Running the same board without effects
// shows that the beam alone holds back the falls.
TEST_F(BoardControllerPowerUpTest, RocketSwappedWithACubeFiresFromTheCubesCellAndTheFallsWaitForTheBeam) {
    for (const bool withEffects : {true, false}) {
        SCOPED_TRACE(withEffects ? "with effects" : "without effects");
        Start(RocketBoard, 1.0f, withEffects);

        Swipe({1, 1}, {2, 1});
        EXPECT_EQ(events.Only({"MovesChanged", "PowerUpActivated", "TilePopped"}),
                  (Lines{"MovesChanged 19", "PowerUpActivated HorizontalRocket (1, 1)"}))
            << "one move at the start, before any animation, although nothing matches";
        Step();  // the exchange has played: the row is cleared
        if (withEffects) {
            EXPECT_EQ(Model().GetCell(1, 0).Type, CellType::Empty);
            // These ticks take less than the beam's one second. The vase has already cracked to
            // its second stage but still hangs in row 2 above an empty cell.
            Step(20);
            EXPECT_EQ(Model().GetCell(2, 0).Type, CellType::Vase2) << "nothing falls while the beam plays";
            const std::vector<Lines> beams = {{"HorizontalRocket (2, 1) 0.4"}};
            EXPECT_EQ(effects->beams, beams);
            EXPECT_TRUE(effects->rings.empty());
        }
        const int ticks = StepUntilIdle();
        if (!withEffects) {
            EXPECT_EQ(ticks, 1) << "the falls start as soon as the row is cleared";
        }

        EXPECT_EQ(events.Only({"TilePopped", "TileCleared", "GoalUpdated"}),
                  (Lines{"TilePopped HorizontalRocket (2, 1)", "TilePopped Blue (0, 1)", "TilePopped Yellow (1, 1)",
                         "GoalUpdated Stone×4, Vase1×1", "TileCleared Stone (3, 1)"}))
            << "the cube took the rocket's old cell; the stone in the line breaks, the vase beside only cracks";
        // The top stones stay, so each column drops by one cell into the cleared row and row 2 is
        // left empty with nothing to refill it.
        EXPECT_EQ(Board(), Testing::NormalizePicture(R"(
            s   s   s   s
            .   .   .   .
            v2  b   g   tnt
            r   g   b   y
        )"));
        EXPECT_TRUE(log.Contains("[BoardController] Move consumed (power-up)."));
    }
}

// The chain runs from the rocket at (0, 1) along its row to the TNT at (3, 1), whose square
// reaches the rocket at (4, 2), which clears column 4 up to its stone.
TEST_F(BoardControllerPowerUpTest, TappedRocketChainsThroughTheTNTInItsRowAndAllEffectsPlayTogether) {
    Start(R"(
        s   s   s   s   s
        y   b   g   y   b
        g   y   b   g   vro
        hro b   y   tnt g
        r   g   r   b   y
    )");

    Tap({0, 1});
    // Everything fires before anything is cleared; a tap has no swap to wait for.
    const Lines activations = events.Only({"MovesChanged", "PowerUpActivated"});
    EXPECT_EQ(activations, (Lines{"MovesChanged 19", "PowerUpActivated HorizontalRocket (0, 1)",
                                  "PowerUpActivated TNT (3, 1)", "PowerUpActivated VerticalRocket (4, 2)"}));
    EXPECT_TRUE(log.Contains("[BoardController] Power-up tapped."));
    const std::vector<Lines> beams = {{"HorizontalRocket (0, 1) 0.4", "VerticalRocket (4, 2) 0.4"}};
    // Both rockets are in one call, so the chained beam starts together with the first and not
    // after it.
    EXPECT_EQ(effects->beams, beams);
    const std::vector<Lines> rings = {{"(3, 1)"}};
    EXPECT_EQ(effects->rings, rings);

    // Pops logged ahead of the first effect line show that the cells are cleared before the beams
    // are requested.
    const Lines before = Before("Beams start");
    EXPECT_EQ(before.front(), "TilePopped HorizontalRocket (0, 1)") << "cleared in the blast's own order";
    EXPECT_NE(std::find(before.begin(), before.end(), "TilePopped TNT (3, 1)"), before.end());
    EXPECT_NE(std::find(before.begin(), before.end(), "TilePopped VerticalRocket (4, 2)"), before.end());
    EXPECT_EQ(events.Only("TileCleared"), Lines{"TileCleared Stone (4, 4)"}) << "the chained rocket's column";
    StepUntilIdle();
}

// The swap centres the blast on (2, 1): rows 0 to 2 and columns 1 to 3. The TNT at (4, 0) lies in
// row 0, so it is caught by the lowest horizontal beam and chains.
TEST_F(BoardControllerPowerUpTest, TNTSwappedWithARocketFiresSixBeamsAndRingsOnlyTheOtherTNT) {
    Start(R"(
        s   s   s   s   s   s
        y   b   g   y   b   g
        g   y   b   g   y   b
        b   tnt hro b   g   y
        r   g   y   r   tnt g
    )");

    Swipe({1, 1}, {2, 1});
    EXPECT_EQ(events.Only({"MovesChanged", "PowerUpActivated", "TilePopped"}),
              (Lines{"MovesChanged 19", "PowerUpActivated TNT (1, 1)", "PowerUpActivated TNT (4, 0)"}))
        << "one activation for the pair, then the chain, all before the exchange plays";
    StepUntilIdle();

    const std::vector<Lines> beams = {{"HorizontalRocket (2, 0) 0.4", "HorizontalRocket (2, 1) 0.4",
                                       "HorizontalRocket (2, 2) 0.4", "VerticalRocket (1, 1) 0.4",
                                       "VerticalRocket (2, 1) 0.4", "VerticalRocket (3, 1) 0.4"}};
    EXPECT_EQ(effects->beams, beams) << "three rows and three columns centred on the rocket's cell";
    const std::vector<Lines> rings = {{"(4, 0)"}};
    EXPECT_EQ(effects->rings, rings) << "the swapped TNT is used up without a ring";
    // The pair pops in its exchanged cells: the rocket at (1, 1) and the TNT at (2, 1).
    const Lines pops = events.Only("TilePopped");
    EXPECT_NE(std::find(pops.begin(), pops.end(), "TilePopped HorizontalRocket (1, 1)"), pops.end());
    EXPECT_NE(std::find(pops.begin(), pops.end(), "TilePopped TNT (2, 1)"), pops.end());
}

// There are four reds, three greens, three blues and one yellow, so red is the most common colour
// and green and blue tie for second place.
constexpr const char* LightBallBoard = R"(
    s   s   s   s
    r   b   g   r
    g   lb  r   b
    b   r   y   g
)";

// The red cube at (2, 1) is part of the swap, so only the other three reds are highlighted. The
// swapped pair pops last, after the targets, in its exchanged cells.
TEST_F(BoardControllerPowerUpTest, LightBallSwappedWithACubeTakesItsColourAfterTheHighlights) {
    struct Case {
        int streak;
        std::vector<CellPos> targets;
    };
    const Case cases[] = {
        {0, {{1, 0}, {0, 2}, {3, 2}}},
        // From a streak of ten it also takes the most common other colour (green and blue tie: green).
        {10, {{1, 0}, {3, 0}, {0, 1}, {0, 2}, {2, 2}, {3, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("streak " + std::to_string(c.streak));
        Start(LightBallBoard);
        SetStreak(c.streak);  // after the start, so no starter gifts are placed

        Swipe({1, 1}, {2, 1});
        EXPECT_EQ(events.Only({"MovesChanged", "PowerUpActivated"}),
                  (Lines{"MovesChanged 19", "PowerUpActivated LightBall (1, 1)"}));
        StepUntilIdle();

        ASSERT_EQ(highlights->requests.size(), 1u);
        EXPECT_EQ(highlights->requests[0], c.targets) << "bottom row up, left to right, without the swapped pair";
        Lines expected;
        for (const CellPos t : c.targets) expected.push_back("Highlight " + t.ToString());
        expected.emplace_back("Highlights done");
        const std::vector<CellPos> reds = {{1, 0}, {0, 2}, {3, 2}};
        // Pops follow the order of the highlights, with reds and greens mixed by position instead
        // of grouped by colour.
        for (const CellPos t : c.targets) {
            const bool red = std::find(reds.begin(), reds.end(), t) != reds.end();
            expected.push_back(std::string("TilePopped ") + (red ? "Red " : "Green ") + t.ToString());
        }
        expected.emplace_back("TilePopped LightBall (2, 1)");
        expected.emplace_back("TilePopped Red (1, 1)");
        // Comparing the whole journal also shows that no pop comes before the highlights' final
        // pause is over, that no beam or ring is requested, and that the falls set off no further
        // match.
        EXPECT_EQ(journal.lines, expected);
    }
}

// Each pass takes the directions as they were drawn and builds its expectations from them, so a
// seed that misses the TNT is checked as well as one that hits it.
TEST_F(BoardControllerPowerUpTest, LightBallSwappedWithARocketTurnsTheMostCommonColourIntoRocketsAsTheyLightUp) {
    constexpr const char* board = R"(
        s   s   s   s   s
        b   y   tnt g   y
        r   g   r   b   y
        y   lb  hro g   b
        g   r   b   r   g
    )";
    // Five greens against four of each other colour. Of these cells only (3, 3) shares a row or
    // column with the TNT at (2, 3), so the TNT is hit just when that cube becomes a horizontal
    // rocket.
    const std::vector<CellPos> greens = {{0, 0}, {4, 0}, {3, 1}, {1, 2}, {3, 3}};
    const CellPos tnt{2, 3};
    // The rocket directions come from the seeded general stream; find a seed that puts the TNT in a line.
    bool tntInALine = false;
    for (std::uint64_t seed = 1; seed <= 32 && !tntInALine; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Seed(seed);
        Start(board);
        Swipe({1, 1}, {2, 1});
        StepUntilIdle();

        ASSERT_EQ(highlights->requests, std::vector<std::vector<CellPos>>{greens});
        ASSERT_EQ(highlights->typeAfterHighlight.size(), greens.size());
        ASSERT_EQ(effects->beams.size(), 1u);
        bool covered = false;
        Lines expectedBeams;
        for (std::size_t i = 0; i < greens.size(); ++i) {
            const CellType type = highlights->typeAfterHighlight[i];
            EXPECT_TRUE(type == CellType::HorizontalRocket || type == CellType::VerticalRocket)
                << "turned into a rocket at the moment it lit up";
            expectedBeams.push_back(Beam(Core::RocketFiredEvent{type, greens[i], 0.4f}));
            // A horizontal rocket covers its whole row and a vertical one its whole column, so
            // only the matching coordinate is compared.
            covered = covered || (type == CellType::HorizontalRocket ? greens[i].y == tnt.y : greens[i].x == tnt.x);
        }
        EXPECT_EQ(effects->beams[0], expectedBeams) << "one beam per transformed cube, none for the swapped rocket";
        // Holds even when the TNT is hit: it pops and gets a ring, but no activation of its own is
        // reported. The new rockets do not set each other off either, although (0, 0) and (4, 0)
        // share a row.
        EXPECT_EQ(events.Only("PowerUpActivated"), Lines{"PowerUpActivated LightBall (1, 1)"}) << "nothing chains";
        const Lines pops = events.Only("TilePopped");
        EXPECT_NE(std::find(pops.begin(), pops.end(), "TilePopped HorizontalRocket (1, 1)"), pops.end());
        // The rings may not be requested at all when no line meets the TNT, so a missing call
        // counts as an empty list.
        const Lines rings = effects->rings.empty() ? Lines{} : effects->rings[0];
        EXPECT_EQ(rings, covered ? Lines{tnt.ToString()} : Lines{}) << "a TNT in a line shows a ring";
        EXPECT_EQ(std::find(pops.begin(), pops.end(), "TilePopped TNT (2, 3)") != pops.end(), covered);
        tntInALine = covered;
    }
    // Without this, a run in which the TNT was never hit would pass while leaving the ring case
    // untested.
    EXPECT_TRUE(tntInALine) << "no seed put the TNT in a line";
}

// The types are read as each cube lights up, so they show that the cubes turn into TNTs during the
// highlights and not when the blast begins.
TEST_F(BoardControllerPowerUpTest, LightBallSwappedWithATNTTurnsTargetsIntoTNTsThatAllExplodeWithRings) {
    Start(R"(
        s   s   s   s   s
        b   y   b   g   y
        r   g   r   b   y
        y   lb  tnt g   b
        g   r   b   r   g
    )");
    Swipe({1, 1}, {2, 1});
    // The stones in the top row are the goal here. The squares around (1, 2) and (3, 3) reach up
    // to that row and between them cover its full width.
    StepUntilSettled();  // the squares take every stone: the level is won

    const std::vector<CellPos> greens = {{0, 0}, {4, 0}, {3, 1}, {1, 2}, {3, 3}};
    ASSERT_EQ(highlights->requests, std::vector<std::vector<CellPos>>{greens});
    EXPECT_EQ(highlights->typeAfterHighlight, std::vector<CellType>(greens.size(), CellType::TNT));
    EXPECT_TRUE(effects->beams.empty());
    Lines rings;
    for (const CellPos p : greens) rings.push_back(p.ToString());
    rings.push_back("(1, 1)");  // the swapped TNT, cleared without its own square
    EXPECT_EQ(effects->rings, std::vector<Lines>{rings});
    EXPECT_EQ(events.Only("PowerUpActivated"), Lines{"PowerUpActivated LightBall (1, 1)"});
}

// With no swap, the red cube at (2, 1) is an ordinary target and pops in its place in the scan,
// between (1, 0) and (0, 2). The ball itself goes last. No tick is run before the check, so the
// pops happen within the tap.
TEST_F(BoardControllerPowerUpTest, TappedLightBallPopsItselfAndTheMostCommonColourOnly) {
    Start(LightBallBoard, 0.0f, true, false);
    Tap({1, 1});
    // No highlight registered: the targets pop at once.
    EXPECT_EQ(events.Only({"MovesChanged", "PowerUpActivated", "TilePopped"}),
              (Lines{"MovesChanged 19", "PowerUpActivated LightBall (1, 1)", "TilePopped Red (1, 0)",
                     "TilePopped Red (2, 1)", "TilePopped Red (0, 2)", "TilePopped Red (3, 2)",
                     "TilePopped LightBall (1, 1)"}));
    StepUntilIdle();
}

// One hit only cracks a vase and a second one clears it, so the vase at (0, 2) tells how many
// passes ran. Its neighbours are the stones at (0, 1), (1, 2) and (0, 3).
TEST_F(BoardControllerPowerUpTest, TwoLightBallsClearTheBoardTwiceFromAStreakOfTen) {
    // The vase touches no cube, so only the blast itself hits it.
    constexpr const char* board = R"(
        s   s   s   s
        v   s   g   y
        s   lb  lb  b
        r   g   b   r
    )";
    for (const int streak : {0, 10}) {
        SCOPED_TRACE("streak " + std::to_string(streak));
        Start(board);
        // Set after the start, as a streak present at level start would put gifts on the board.
        SetStreak(streak);
        Swipe({1, 1}, {2, 1});
        StepUntilSettled();
        // The cleared vase is reported as Vase1 although it was already cracked.
        EXPECT_EQ(events.Count("TileCleared Vase1 (0, 2)"), streak >= 10 ? 1u : 0u) << events.Dump();
        // Four stones in the top row plus those at (1, 2) and (0, 1).
        EXPECT_EQ(events.Count("TileCleared Stone"), 6u) << "each stone once: the second pass skips emptied cells";
    }
}

}  // namespace
}  // namespace Match3::GameLogic
