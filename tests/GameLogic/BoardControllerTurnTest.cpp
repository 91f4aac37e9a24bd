// The turn pipeline in the real level scene with the zero-time view: swipe decisions, the one-slot
// queue, dropped taps, move consumption, rocket orientation, cascades, refills, win and loss, the
// end-of-turn rescue and the initial settle. Boards under a roof of stones get no refills, so their
// outcome is exact; the view is checked against the model after every settled turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Core/EventBus.h"
#include "Data/AccountState.h"
#include "GameLogic/Rules/BoardMoves.h"
#include "GameLogic/Rules/LevelRandomSource.h"
#include "Platform/System/Random.h"
#include "Platform/Tween/TweenManager.h"
#include "Support/BoardPicture.h"
#include "Support/LedgerFixture.h"
#include "Support/LevelSceneHarness.h"

namespace Match3::GameLogic {
namespace {

using Grid::CellPos;
using Grid::CellType;
using Lines = std::vector<std::string>;

class BoardControllerTurnTest : public Testing::LevelSceneFixture {
protected:
    // Plays one swipe from an idle board to the next idle board; returns the ticks it took.
    int PlaySwipe(CellPos from, CellPos to) {
        events.Clear();
        Swipe(from, to);
        return StepUntilIdle();
    }
};

// A matching swap beside a box; the stones on top keep refills out.
constexpr const char* BoxBoard = R"(
    s   s   s   s
    g   y   b   tnt
    b   bo  y   g
    r   r   b   r
)";

TEST_F(BoardControllerTurnTest, MatchingSwapConsumesAMoveClearsFallsAndEndsInTwoTicks) {
    WriteLevel(1, BoxBoard, 20);
    StartLevel(1);

    const int ticks = PlaySwipe({2, 0}, {3, 0});

    EXPECT_EQ(events.Lines(), (Lines{"Swiped (2, 0) (3, 0)", "MovesChanged 19", "TilePopped Red (0, 0)",
                                     "TilePopped Red (1, 0)", "TilePopped Red (2, 0)", "GoalUpdated Box×0, Stone×4",
                                     "TileCleared Box (1, 1)"}));
    EXPECT_EQ(Board(), Testing::NormalizePicture(R"(
        s   s   s   s
        .   .   .   tnt
        g   .   b   g
        b   y   y   b
    )"));
    // One tick for the swap, one for the falls; nothing to refill under the stones.
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(log.Contains("[BoardController] Move consumed."));
    EXPECT_TRUE(log.Contains("[BoardController] Cascade complete — checking goals."));
}

TEST_F(BoardControllerTurnTest, SwipeDecisionTable) {
    constexpr const char* board = R"(
        s   s   s   s   s
        v   v   lb  bo  ice
        b   g   r   y   g
        r   g   b   y   tnt
    )";
    enum class Outcome { EndsAtOnce, Refused };
    struct Case {
        const char* name;
        CellPos from;
        CellPos to;
        Outcome outcome;
    };
    const Case cases[] = {
        {"toward the right edge", {4, 0}, {5, 0}, Outcome::EndsAtOnce},
        {"from outside", {-1, 0}, {0, 0}, Outcome::EndsAtOnce},
        {"onto itself", {0, 0}, {0, 0}, Outcome::EndsAtOnce},
        {"diagonal", {0, 0}, {1, 1}, Outcome::EndsAtOnce},
        {"two cells apart", {0, 0}, {2, 0}, Outcome::EndsAtOnce},
        {"cube and box", {3, 1}, {3, 2}, Outcome::Refused},
        {"cube and ice", {4, 1}, {4, 2}, Outcome::Refused},
        {"vase and stone", {0, 2}, {0, 3}, Outcome::Refused},
        {"light ball onto a vase", {2, 2}, {1, 2}, Outcome::Refused},
        {"vase onto a light ball", {1, 2}, {2, 2}, Outcome::Refused},
        {"two vases", {0, 2}, {1, 2}, Outcome::EndsAtOnce},
        {"two cubes without a match", {0, 0}, {0, 1}, Outcome::Refused},
    };
    WriteLevel(1, board, 20);
    StartLevel(1);
    const std::string before = Board();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.Clear();
        Swipe(c.from, c.to);
        if (c.outcome == Outcome::EndsAtOnce) {
            EXPECT_TRUE(Controller().IsIdle()) << "the turn ends inside the swipe";
            EXPECT_EQ(engine.Tweens().ActiveCount(), 0u) << "no animation";
        } else {
            EXPECT_FALSE(Controller().IsIdle()) << "the bump plays first";
            EXPECT_EQ(StepUntilIdle(), 1);
        }
        EXPECT_EQ(events.Lines(), (Lines{"Swiped " + c.from.ToString() + " " + c.to.ToString()})) << "no move, no event";
        EXPECT_EQ(Board(), before);
    }
}

// Three copies of one 4-column board with a matching swap each, walled apart by stones; playing the
// swap at column a turns its copy into the second picture.
constexpr const char* ThreeBoards = R"(
    s  s  s  s  s    s  s  s  s  s  s  s  s  s
    g  y  g  b  s    g  y  g  b  s  g  y  g  b
    b  g  y  g  s    b  g  y  g  s  b  g  y  g
    r  r  b  r  tnt  r  r  b  r  s  r  r  b  r
)";
constexpr CellPos FirstSwap[] = {{2, 0}, {3, 0}};
constexpr CellPos SecondSwap[] = {{7, 0}, {8, 0}};
constexpr CellPos ThirdSwap[] = {{12, 0}, {13, 0}};

TEST_F(BoardControllerTurnTest, NewestSwipeDuringATurnReplacesTheWaitingOneAndPlaysAfterIt) {
    WriteLevel(1, ThreeBoards, 20);
    StartLevel(1);
    events.Clear();

    Swipe(FirstSwap[0], FirstSwap[1]);
    Swipe(SecondSwap[0], SecondSwap[1]);
    Swipe(ThirdSwap[0], ThirdSwap[1]);
    StepUntilIdle();

    EXPECT_EQ(Board(), Testing::NormalizePicture(R"(
        s  s  s  s  s    s  s  s  s  s  s  s  s  s
        .  .  .  b  s    g  y  g  b  s  .  .  .  b
        g  y  g  g  s    b  g  y  g  s  g  y  g  g
        b  g  y  b  tnt  r  r  b  r  s  b  g  y  b
    )")) << "the middle swipe was replaced before it could play";
    EXPECT_EQ(events.Only({"MovesChanged", "TilePopped"}),
              (Lines{"MovesChanged 19", "TilePopped Red (0, 0)", "TilePopped Red (1, 0)", "TilePopped Red (2, 0)",
                     "MovesChanged 18", "TilePopped Red (10, 0)", "TilePopped Red (11, 0)", "TilePopped Red (12, 0)"}));
}

TEST_F(BoardControllerTurnTest, TapsArePlayedOnlyOnIdlePowerUps) {
    WriteLevel(1, BoxBoard, 20);
    StartLevel(1);
    events.Clear();

    Swipe({2, 0}, {3, 0});
    Tap({3, 2});  // the TNT, during the turn: dropped, not queued
    StepUntilIdle();
    EXPECT_FALSE(events.Has("PowerUpActivated"));
    EXPECT_EQ(events.Only("MovesChanged"), Lines{"MovesChanged 19"});

    for (const CellPos cube : {CellPos{0, 0}, CellPos{9, 9}, CellPos{0, 2}}) {
        events.Clear();
        Tap(cube);  // a cube, a cell off the board, an empty cell
        EXPECT_TRUE(Controller().IsIdle());
        EXPECT_EQ(events.Lines(), Lines{"Tapped " + cube.ToString()});
    }

    events.Clear();
    Tap({3, 2});
    EXPECT_FALSE(Controller().IsIdle());
    StepUntilIdle();
    EXPECT_EQ(events.Only({"MovesChanged", "PowerUpActivated"}), (Lines{"MovesChanged 18", "PowerUpActivated TNT (3, 2)"}));
}

TEST_F(BoardControllerTurnTest, FourInARowFromTheSwapFollowsTheSwipeAxis) {
    struct Case {
        const char* name;
        const char* board;
        CellPos from;
        CellPos to;
        Lines expected;
    };
    const Case cases[] = {
        {"vertical swipe, horizontal line: vertical rocket",
         R"(
            s  s  s  s
            y  b  g  tnt
            g  y  r  g
            r  r  b  r
         )",
         {2, 1},
         {2, 0},
         {"MovesChanged 19", "TilePopped Red (0, 0)", "TilePopped Red (1, 0)", "TilePopped Red (3, 0)",
          "PowerUpCreated VerticalRocket (2, 0)"}},
        {"horizontal swipe, vertical line: horizontal rocket",
         R"(
            s  s  s
            r  g  b
            r  b  g
            g  r  y
            r  y  tnt
         )",
         {1, 1},
         {0, 1},
         {"MovesChanged 19", "TilePopped Red (0, 0)", "TilePopped Red (0, 2)", "TilePopped Red (0, 3)",
          "PowerUpCreated HorizontalRocket (0, 1)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteLevel(1, c.board, 20);
        StartLevel(1);
        PlaySwipe(c.from, c.to);
        EXPECT_EQ(events.Only({"MovesChanged", "TilePopped", "PowerUpCreated"}), c.expected);
    }
}

TEST_F(BoardControllerTurnTest, CascadeClearsWhatTheFallsLineUpAndKeepsTheFindersRocket) {
    WriteLevel(1, R"(
        s   s   s   s
        g   y   b   tnt
        g   b   y   y
        r   r   b   r
        g   b   y   b
        g   y   b   y
    )", 20);
    StartLevel(1);

    const int ticks = PlaySwipe({2, 2}, {3, 2});

    // The cascade's four greens stand in a column although the swipe was horizontal.
    EXPECT_EQ(events.Only({"MovesChanged", "TilePopped", "PowerUpCreated"}),
              (Lines{"MovesChanged 19", "TilePopped Red (0, 2)", "TilePopped Red (1, 2)", "TilePopped Red (2, 2)",
                     "TilePopped Green (0, 0)", "TilePopped Green (0, 2)", "TilePopped Green (0, 3)",
                     "PowerUpCreated VerticalRocket (0, 1)"}));
    EXPECT_EQ(Board(), Testing::NormalizePicture(R"(
        s   s   s   s
        .   .   .   tnt
        .   y   b   y
        .   b   y   b
        .   b   y   b
        vro y   b   y
    )"));
    EXPECT_EQ(ticks, 3) << "swap, falls of the first clear, falls of the cascade";
}

TEST_F(BoardControllerTurnTest, RefillDropsEachColumnInOrderFromAboveTheBoard) {
    constexpr const char* board = R"(
        y  g  b  s
        g  r  b  s
        r  y  g  s
        r  b  y  tnt
    )";
    // A seed whose three refill cubes (drawn for rows 3, 2, 1 of column 0) start no cascade.
    std::uint64_t seed = 1;
    std::vector<CellType> cubes;
    for (;; ++seed) {
        cubes = Testing::PreviewCubes(seed, 3);
        const bool allSame = cubes[0] == cubes[1] && cubes[1] == cubes[2];
        const bool yellowLine = cubes[1] == CellType::Yellow && cubes[2] == CellType::Yellow;
        const bool greenSquare = cubes[0] == CellType::Green && cubes[1] == CellType::Green;
        if (!allSame && !yellowLine && !greenSquare) break;
    }
    Seed(seed);
    WriteLevel(1, board, 20);
    StartLevel(1);

    const int ticks = PlaySwipe({0, 2}, {1, 2});

    EXPECT_EQ(ticks, 3) << "swap, falls, refill";
    EXPECT_EQ(Model().GetCell(0, 0).Type, CellType::Yellow) << "the yellow above the match fell";
    EXPECT_EQ(View().TileAt(0, 0)->Landings(), 1);
    const int rows = Model().Rows();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("new cube " + std::to_string(i));
        const int row = 1 + i;
        EXPECT_EQ(Model().GetCell(row, 0).Type, cubes[static_cast<std::size_t>(2 - i)]);
        const auto tile = View().TileAt(row, 0);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->SpawnedFrom(), View().GridToWorld(rows + i, 0)) << "the i-th lowest enters i rows above the top";
        EXPECT_EQ(tile->Landings(), 0) << "new tiles get no landing bounce";
    }
}

TEST_F(BoardControllerTurnTest, LastMoveWhoseCascadeMeetsTheGoalsWins) {
    WriteLevel(1, R"(
        g   y   b   tnt
        g   b   y   y
        r   r   b   r
        g   b   y   b
        g   bo  b   y
    )", 1);
    StartLevel(1);
    events.Clear();

    Swipe({2, 2}, {3, 2});
    StepUntilSettled();

    const Lines outcome = events.Only({"MovesChanged", "TileCleared", "GameWon", "GameLost"});
    EXPECT_EQ(outcome, (Lines{"MovesChanged 0", "TileCleared Box (1, 0)", "GameWon"})) << events.Dump();
    const Lines greens = events.Only("TilePopped Green");
    ASSERT_FALSE(greens.empty());
    EXPECT_LT(std::find(events.Lines().begin(), events.Lines().end(), greens.front()),
              std::find(events.Lines().begin(), events.Lines().end(), "TileCleared Box (1, 0)"))
        << "the box goes in the cascade, not in the swap's own clear";
    EXPECT_EQ(events.Lines().back(), "GameWon");

    // A won board takes nothing more, not even bought moves.
    events.Clear();
    Swipe({0, 0}, {1, 0});
    Tap({3, 4});
    Controller().ContinueWithMoves(5);
    Step(5);
    EXPECT_EQ(events.Only({"MovesChanged", "PowerUpActivated", "TilePopped"}), Lines{});
    EXPECT_FALSE(Controller().IsIdle());
}

// The swap leaves a board without any move (worked out by hand), so the end of the turn recolours it.
constexpr const char* DeadEndBoard = R"(
    s  s  s  s
    g  y  b  g
    b  g  y  b
    r  r  b  r
)";
constexpr const char* DeadEndAfterSwap = R"(
    s  s  s  s
    .  .  .  g
    g  y  b  b
    b  g  y  b
)";

// Checks, at the moment the rescue is announced, the board and the tiles' refresh.
struct ReshuffleProbe {
    std::function<void()> check;
    int calls = 0;
    void OnReshuffled(const Core::BoardReshuffledEvent&) {
        if (++calls == 1 && check) check();
    }
};

TEST_F(BoardControllerTurnTest, BoardWithoutMovesIsRecolouredBeforeTheQueuedSwipePlays) {
    WriteLevel(1, DeadEndBoard, 20);
    StartLevel(1);

    // The attempt's seed is the process seed, so the rescue's recolouring can be worked out here.
    Grid::GridModel predicted = Testing::MakeBoard(DeadEndAfterSwap);
    Grid::LevelStream stream(*Platform::Random::ProcessSeed());
    LevelRandomSource random(stream);
    ASSERT_TRUE(BoardMoves::Rescue(predicted, random));
    CellPos queuedFrom;
    CellPos queuedTo;
    ASSERT_TRUE(BoardMoves::Find(predicted, queuedFrom, queuedTo));

    ReshuffleProbe probe;
    probe.check = [&] {
        EXPECT_EQ(Board(), Testing::DrawBoard(predicted));
        ExpectViewMirrorsModel();
        for (int row = 0; row < Model().Rows(); ++row) {
            for (int col = 0; col < Model().Columns(); ++col) {
                if (!Model().GetCell(row, col).IsCube()) continue;
                EXPECT_EQ(View().TileAt(row, col)->Creations(), 1);
            }
        }
    };
    const auto reshuffles = Core::EventBus::Subscribe<Core::BoardReshuffledEvent>(&probe, &ReshuffleProbe::OnReshuffled);
    events.Clear();

    Swipe({2, 0}, {3, 0});
    Swipe(queuedFrom, queuedTo);
    StepUntilIdle();

    // The tiny board may run dry again after the second turn; only the first rescue is of interest.
    Lines order = events.Only({"MovesChanged", "BoardReshuffled"});
    ASSERT_GE(order.size(), 3u);
    order.resize(3);
    EXPECT_EQ(order, (Lines{"MovesChanged 19", "BoardReshuffled", "MovesChanged 18"}))
        << "the waiting swipe is a matching move on the recoloured board";
}

TEST_F(BoardControllerTurnTest, StartingMatchesSettleBeforeTheFirstMoveWithoutCostingOne) {
    WriteLevel(1, R"(
        s  s  s  s  s    s  s  s  s
        g  y  g  b  s    g  y  g  b
        b  g  y  g  s    b  g  y  g
        r  r  b  r  tnt  r  r  r  b
    )", 20);
    StartLevel(1);

    EXPECT_EQ(events.Only({"MovesChanged", "TilePopped"}),
              (Lines{"MovesChanged 20", "TilePopped Red (5, 0)", "TilePopped Red (6, 0)", "TilePopped Red (7, 0)"}));
    EXPECT_EQ(Board(), Testing::NormalizePicture(R"(
        s  s  s  s  s    s  s  s  s
        g  y  g  b  s    .  .  .  b
        b  g  y  g  s    g  y  g  g
        r  r  b  r  tnt  b  g  y  b
    )"));
}

// Nothing a player does before the initial settle can run beside it: a swipe waits in the queue and
// is played after the settle, a tap is dropped. The settle waits on real time and on the account.
TEST_F(BoardControllerTurnTest, InputBeforeTheInitialSettleWaitsForIt) {
    WriteLevel(1, R"(
        s  s  s  s  s    s  s  s  s
        g  y  g  b  s    g  y  g  b
        b  g  y  g  s    b  g  y  g
        r  r  b  r  tnt  r  r  r  b
    )", 20);
    auto account = std::make_shared<Testing::FakeAccountSession>();
    account->busy = true;
    Data::AccountState::Register(account);
    engine.GetTime().SetTimeScale(0.0f);  // paused: the settle runs on real time all the same

    BootLevel(1);
    Step();
    ASSERT_TRUE(events.Has("LevelReady"));
    EXPECT_FALSE(Controller().IsIdle()) << "busy from level ready on";
    EXPECT_FALSE(Controller().CanSpendNow());
    Swipe(FirstSwap[0], FirstSwap[1]);
    Tap({4, 0});

    Step(60);
    EXPECT_FALSE(events.Has("TilePopped")) << "the settle waits while the account client is busy";
    account->busy = false;
    Step(7);
    EXPECT_TRUE(events.Has("TilePopped")) << "settled within 0.1 s of real time";
    StepUntilIdle();

    EXPECT_EQ(events.Only({"MovesChanged", "TilePopped", "PowerUpActivated"}),
              (Lines{"MovesChanged 20", "TilePopped Red (5, 0)", "TilePopped Red (6, 0)", "TilePopped Red (7, 0)",
                     "MovesChanged 19", "TilePopped Red (0, 0)", "TilePopped Red (1, 0)", "TilePopped Red (2, 0)"}));
    Data::AccountState::Register({});
}

// Leaving the level in the middle of a turn: the old turn's pending steps find their controller gone
// and do nothing, and the next level plays normally.
TEST_F(BoardControllerTurnTest, SceneLeftDuringATurnDropsTheRestOfThatTurn) {
    WriteLevel(1, BoxBoard, 20);
    StartLevel(1);
    Swipe({2, 0}, {3, 0});
    BootLevel(1);  // replaces the scene while the swap animation is still pending
    StepUntilIdle();
    EXPECT_EQ(Board(), Testing::NormalizePicture(BoxBoard));
    EXPECT_EQ(PlaySwipe({2, 0}, {3, 0}), 2);
    EXPECT_EQ(events.Only("MovesChanged"), Lines{"MovesChanged 19"});
}

}  // namespace
}  // namespace Match3::GameLogic
