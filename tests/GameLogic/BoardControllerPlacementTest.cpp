// Board changes from outside a turn in the real level scene: the win streak's starter gifts, bought
// boosters (and input handed to the store while one is armed), losing and continuing with bought moves.
#include <gtest/gtest.h>

#include <optional>

#include "Core/BoosterPlacement.h"
#include "Support/BoardPicture.h"
#include "Support/LevelSceneHarness.h"

namespace Match3::GameLogic {
namespace {

using Grid::CellPos;
using Grid::CellType;
using Lines = std::vector<std::string>;

// Stands in for the in-level store: while a booster is armed it gets the picked cells and, like the
// store, places the booster through the controller.
class FakeStore : public Core::IBoosterPlacement {
public:
    std::optional<CellType> armed;
    std::vector<CellPos> picked;
    BoardController* controller = nullptr;

    std::optional<CellType> PendingBooster() const override { return armed; }
    void PlacePurchased(CellPos cell) override {
        picked.push_back(cell);
        if (controller && armed && controller->PlacePowerUpAt(cell, *armed)) armed.reset();
    }
};

class BoardControllerPlacementTest : public Testing::LevelSceneFixture {};

constexpr const char* GiftBoard = R"(
    s   s   s   s   s   s
    g   y   b   r   g   tnt
    y   g   y   b   r   g
    bo  r   b   g   y   r
)";

TEST_F(BoardControllerPlacementTest, StarterGiftsByStreakFillTheFirstCubesOnceWithoutPulseOrEvent) {
    struct Case {
        int streak;
        const char* bottomRow;
    };
    const Case cases[] = {
        {0, "bo  r   b   g   y   r"},   {1, "bo  hro zap g   y   r"}, {2, "bo  hro zap tnt y   r"},
        {3, "bo  hro zap tnt lb  r"},   {7, "bo  hro zap tnt lb  r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("streak " + std::to_string(c.streak));
        WriteLevel(1, GiftBoard, 20);
        SetStreak(c.streak);
        StartLevel(1);

        const std::string expected = Testing::NormalizePicture(std::string(R"(
            s   s   s   s   s   s
            g   y   b   r   g   tnt
            y   g   y   b   r   g
        )") + c.bottomRow);
        EXPECT_EQ(Board(), expected);
        EXPECT_FALSE(events.Has("PowerUpCreated"));
        for (int col = 0; col < 6; ++col) EXPECT_EQ(View().TileAt(0, col)->Creations(), 0) << "no pulse";

        // Decided once: a later end of turn (here a continue) with a longer streak adds nothing.
        SetStreak(c.streak + 3);
        Controller().ContinueWithMoves(5);
        EXPECT_EQ(Board(), expected);
    }
}

TEST_F(BoardControllerPlacementTest, LevelWonByTheInitialSettleGetsNoGifts) {
    WriteLevel(1, R"(
        g   y   b
        r   b   tnt
    )", 20);
    SetStreak(3);
    BootLevel(1);
    StepUntilSettled();
    EXPECT_EQ(events.Only("GameWon"), Lines{"GameWon"}) << "no goals: won at once";
    EXPECT_EQ(Model().GetCell(0, 0).Type, CellType::Red);
}

constexpr const char* BoxBoard = R"(
    s   s   s   s
    g   y   b   tnt
    b   bo  y   g
    r   r   b   r
)";

TEST_F(BoardControllerPlacementTest, BoughtBoosterGoesOnACubeBetweenTurnsOnly) {
    WriteLevel(1, BoxBoard, 20);
    StartLevel(1);
    events.Clear();

    EXPECT_TRUE(Controller().CanSpendNow());
    EXPECT_TRUE(Controller().PlacePowerUpAt({3, 1}, CellType::TNT));
    EXPECT_EQ(Model().GetCell(1, 3).Type, CellType::TNT);
    EXPECT_EQ(View().TileAt(1, 3)->Creations(), 1) << "the creation pulse";
    EXPECT_EQ(events.Lines(), Lines{"PowerUpCreated TNT (3, 1)"}) << "no move spent";
    ExpectViewMirrorsModel();

    const std::string before = Board();
    for (const CellPos refused : {CellPos{1, 1}, CellPos{3, 2}, CellPos{3, 1}, CellPos{4, 0}, CellPos{0, 3}}) {
        SCOPED_TRACE(refused.ToString());  // box, TNT, the new TNT, off the board, stone
        EXPECT_FALSE(Controller().CanPlaceAt(refused));
        EXPECT_FALSE(Controller().PlacePowerUpAt(refused, CellType::LightBall));
    }
    EXPECT_EQ(Board(), before);

    // While a turn runs nothing can be placed, not even on a cube.
    Swipe({2, 0}, {3, 0});
    EXPECT_FALSE(Controller().CanSpendNow());
    EXPECT_FALSE(Controller().PlacePowerUpAt({2, 1}, CellType::TNT));
    StepUntilIdle();
    ASSERT_EQ(Model().GetCell(2, 2).Type, CellType::Empty);
    EXPECT_FALSE(Controller().PlacePowerUpAt({2, 2}, CellType::TNT)) << "an empty cell";

    // The placed TNT is played like any power-up.
    events.Clear();
    Tap({3, 1});
    StepUntilIdle();
    const Lines tapped = events.Only({"MovesChanged", "PowerUpActivated"});
    ASSERT_FALSE(tapped.empty());
    EXPECT_EQ(tapped.front(), "MovesChanged 18");
}

TEST_F(BoardControllerPlacementTest, ArmedBoosterTakesTapsAndSwipeStartsInsteadOfTheBoard) {
    WriteLevel(1, BoxBoard, 20);
    StartLevel(1);
    auto store = std::make_shared<FakeStore>();
    store->controller = &Controller();
    Core::BoosterPlacement::Register(store);
    events.Clear();

    store->armed = CellType::LightBall;
    Swipe({2, 0}, {3, 0});
    EXPECT_TRUE(Controller().IsIdle()) << "the swipe was not played";
    EXPECT_EQ(store->picked, (std::vector<CellPos>{{2, 0}}));
    EXPECT_EQ(Model().GetCell(0, 2).Type, CellType::LightBall);

    store->armed = CellType::TNT;
    Tap({3, 2});  // a power-up: not fired, the store decides (and refuses to place on it)
    EXPECT_EQ(store->picked, (std::vector<CellPos>{{2, 0}, {3, 2}}));
    EXPECT_FALSE(events.Has("PowerUpActivated"));
    EXPECT_FALSE(events.Has("MovesChanged"));

    store->armed.reset();
    Tap({3, 2});
    EXPECT_FALSE(Controller().IsIdle()) << "nothing armed: the board plays the tap";
    StepUntilIdle();
    Core::BoosterPlacement::Register({});
}

// Three copies of a board with one matching swap each, walled apart by stones.
constexpr const char* ThreeBoards = R"(
    s  s  s  s  s    s  s  s  s  s  s  s  s  s
    g  y  g  b  s    g  y  g  b  s  g  y  g  b
    b  g  y  g  s    b  g  y  g  s  b  g  y  g
    r  r  b  r  tnt  r  r  b  r  s  r  r  b  r
)";

TEST_F(BoardControllerPlacementTest, LostLevelDropsInputUntilAContinueResumesIt) {
    WriteLevel(1, ThreeBoards, 1);
    StartLevel(1);
    auto store = std::make_shared<FakeStore>();
    Core::BoosterPlacement::Register(store);
    events.Clear();

    Swipe({2, 0}, {3, 0});
    Swipe({12, 0}, {13, 0});  // waits in the queue, which the loss empties
    StepUntilSettled();
    EXPECT_EQ(events.Only({"MovesChanged", "GameLost", "GameWon"}), (Lines{"MovesChanged 0", "GameLost"}));
    const std::string lost = Board();
    EXPECT_EQ(Model().GetCell(0, 12).Type, CellType::Blue) << "the waiting swipe was dropped";

    store->armed = CellType::TNT;
    Swipe({7, 0}, {8, 0});
    Tap({4, 0});
    Step(5);
    EXPECT_TRUE(store->picked.empty()) << "not even an armed store gets input from a lost board";
    store->armed.reset();
    Controller().ContinueWithMoves(0);
    Step(5);
    EXPECT_FALSE(Controller().IsIdle());
    EXPECT_EQ(Board(), lost);

    events.Clear();
    Controller().ContinueWithMoves(5);
    EXPECT_EQ(events.Lines(), Lines{"MovesChanged 5"});
    EXPECT_TRUE(Controller().IsIdle());
    Swipe({12, 0}, {13, 0});
    StepUntilIdle();
    EXPECT_EQ(events.Only("MovesChanged"), (Lines{"MovesChanged 5", "MovesChanged 4"}));
    Core::BoosterPlacement::Register({});
}

// Moves bought while a turn still runs are added, and that turn goes on to its own end.
TEST_F(BoardControllerPlacementTest, ContinueDuringARunningTurnLeavesTheTurnRunning) {
    WriteLevel(1, ThreeBoards, 20);
    StartLevel(1);
    events.Clear();

    Swipe({2, 0}, {3, 0});
    Controller().ContinueWithMoves(5);
    EXPECT_FALSE(Controller().IsIdle());
    Swipe({12, 0}, {13, 0});  // still queued behind the running turn
    StepUntilIdle();

    EXPECT_EQ(events.Only("MovesChanged"), (Lines{"MovesChanged 25", "MovesChanged 24", "MovesChanged 23"}));
    EXPECT_EQ(Board(), Testing::NormalizePicture(R"(
        s  s  s  s  s    s  s  s  s  s  s  s  s  s
        .  .  .  b  s    g  y  g  b  s  .  .  .  b
        g  y  g  g  s    b  g  y  g  s  g  y  g  g
        b  g  y  b  tnt  r  r  b  r  s  b  g  y  b
    )"));
}

}  // namespace
}  // namespace Match3::GameLogic
