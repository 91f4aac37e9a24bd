// The turn player's steps, in the order the turn engine shows them: a table of turns on small boards
// under a roof of stones (no refills, so every step is exact), with what each step hands the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "GameLogic/Rules/GravitySystem.h"
#include "GameLogic/Rules/TurnPlay.h"
#include "Grid/LevelStream.h"
#include "Support/BoardPicture.h"

namespace Match3::GameLogic {
namespace {

using Grid::CellPos;
using Grid::CellType;
using Step = TurnPlay::Step;
using Testing::DrawBoard;
using Testing::MakeBoard;
using Testing::NormalizePicture;

// A match beside a box, a TNT, a light ball beside a rocket.
constexpr const char* Board = R"(
    s   s   s   s   s
    y   g   lb  hro y
    g   y   b   tnt g
    b   bo  y   g   b
    r   r   b   r   y
)";

std::vector<Step> PlayOut(TurnPlay& play) {
    std::vector<Step> steps;
    for (Step step = play.Next(); step != Step::Done; step = play.Next()) {
        steps.push_back(step);
        if (steps.size() > 100) break;
    }
    return steps;
}

struct Fixture {
    explicit Fixture(const char* picture, int moves = 20, int streak = 0) : model(MakeBoard(picture)) {
        play.emplace(model, stream, moves, streak);
    }
    Grid::GridModel model;
    Grid::LevelStream stream{7};
    std::optional<TurnPlay> play;
};

TEST(TurnPlayTest, EachKindOfMoveRunsItsStepsInTheTurnEnginesOrder) {
    struct Case {
        const char* name;
        CellPos from;
        CellPos to;  // from == to: a tap
        std::vector<Step> steps;
        int movesLeft;
    };
    const std::vector<Case> cases = {
        {"a matching swap clears, falls and settles", {2, 0}, {3, 0},
         {Step::Swapped, Step::MoveUsed, Step::Cleared, Step::Fell, Step::Settled}, 19},
        {"a swap that makes nothing is refused", {0, 0}, {0, 1}, {Step::Refused}, 20},
        {"a swipe off the board only ends a turn", {4, 0}, {5, 0}, {}, 20},
        // The TNT's square takes the whole board with its roof: nothing is left to fall, the refill comes.
        {"a tapped TNT fires, rings and opens the roof", {3, 2}, {3, 2},
         {Step::MoveUsed, Step::Activated, Step::Cleared, Step::Effects, Step::Refilled, Step::Settled}, 19},
        {"a rocket swapped with a cube is announced before the swap", {3, 3}, {4, 3},
         {Step::MoveUsed, Step::Activated, Step::Swapped, Step::Cleared, Step::Effects, Step::Fell, Step::Settled},
         19},
        // The rockets break the roof; the refilled board (seeded) has no move left and is reshuffled.
        {"a light ball with a rocket lights its targets, then blasts", {2, 3}, {3, 3},
         {Step::MoveUsed, Step::Activated, Step::Swapped, Step::Highlighted, Step::Cleared, Step::Effects, Step::Fell,
          Step::Refilled, Step::Settled, Step::Reshuffled},
         19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(Board);
        if (c.from == c.to) {
            ASSERT_TRUE(f.play->BeginTap(c.from));
        } else {
            ASSERT_TRUE(f.play->BeginSwipe(c.from, c.to));
        }
        EXPECT_EQ(PlayOut(*f.play), c.steps);
        EXPECT_EQ(f.play->MovesRemaining(), c.movesLeft);
        EXPECT_FALSE(f.play->Running());
        if (c.steps.empty() || c.steps.front() == Step::Refused) {
            EXPECT_EQ(DrawBoard(f.model), NormalizePicture(Board)) << "a move not taken changes nothing";
        }
    }
}

TEST(TurnPlayTest, StepsHandTheViewWhatTheyDid) {
    Fixture f(Board);
    ASSERT_EQ(f.play->BeginSwipe({2, 3}, {3, 3}), SwipeKind::PowerUp);
    ASSERT_EQ(f.play->Next(), Step::MoveUsed);
    EXPECT_TRUE(f.play->PowerUpMove());
    ASSERT_EQ(f.play->Next(), Step::Activated);
    ASSERT_EQ(f.play->Fired().size(), 1u);
    EXPECT_EQ(f.play->Fired()[0].Type, CellType::LightBall);
    EXPECT_EQ(f.play->Fired()[0].Pos, (CellPos{2, 3}));
    ASSERT_EQ(f.play->Next(), Step::Swapped);
    EXPECT_EQ(f.model.GetCell(3, 3).Type, CellType::LightBall) << "the board is final when the step is shown";

    ASSERT_EQ(f.play->Next(), Step::Highlighted);
    ASSERT_TRUE(f.play->TargetsTransform());
    const auto& targets = f.play->Targets();
    const auto& changes = f.play->Changes();
    ASSERT_FALSE(targets.empty());
    ASSERT_EQ(changes.size(), targets.size()) << "one transformation per target, in the targets' order";
    ASSERT_EQ(f.play->Beams().size(), targets.size());
    for (std::size_t i = 0; i < targets.size(); ++i) {
        EXPECT_EQ(changes[i].Kind, ChangeKind::Restyled);
        EXPECT_EQ(changes[i].Pos, targets[i]);
        EXPECT_TRUE(changes[i].Type == CellType::HorizontalRocket || changes[i].Type == CellType::VerticalRocket);
        EXPECT_EQ(f.play->Beams()[i].Type, changes[i].Type);
        EXPECT_EQ(f.model.GetCell(targets[i].y, targets[i].x).Type, changes[i].Type);
    }
    ASSERT_EQ(f.play->Next(), Step::Cleared);
    EXPECT_FALSE(f.play->Changes().empty());
    ASSERT_EQ(f.play->Next(), Step::Effects);
    EXPECT_FALSE(f.play->Beams().empty());
}

// A preview runs a move's steps up to the settled board: no refill, no goal check, no turn's end, and
// the rockets a light ball makes alternate instead of drawing from a stream (it has none).
TEST(TurnPlayTest, APreviewStopsWhereTheBoardSettlesWithoutRefilling) {
    {
        auto model = MakeBoard(R"(
            y  g  b
            b  r  y
            y  r  b
            g  b  g
            b  r  y)");
        TurnPlay preview = TurnPlay::Preview(model, false);
        ASSERT_EQ(preview.BeginSwipe({0, 0}, {0, 1}), SwipeKind::Refused);
        EXPECT_EQ(PlayOut(preview), (std::vector<Step>{Step::Refused}));
        // The swap makes a column of three reds; the green above them falls between two greens.
        ASSERT_EQ(preview.BeginSwipe({1, 0}, {1, 1}), SwipeKind::Matching);
        EXPECT_EQ(PlayOut(preview), (std::vector<Step>{Step::Swapped, Step::MoveUsed, Step::Cleared, Step::Fell,
                                                       Step::Cleared, Step::Fell, Step::Settled}));
        EXPECT_EQ(DrawBoard(model), NormalizePicture(R"(
            .  .  .
            y  .  b
            b  .  y
            y  .  b
            b  b  y)"));
        EXPECT_FALSE(preview.Won());
        EXPECT_TRUE(preview.Open()) << "a preview takes move after move";
    }
    Grid::GridModel model = MakeBoard(Board);
    TurnPlay preview = TurnPlay::Preview(model, false);
    ASSERT_TRUE(preview.BeginJudgedSwipe({2, 3}, {3, 3}, SwipeKind::PowerUp));
    Step step = preview.Next();
    while (step != Step::Highlighted && step != Step::Done) step = preview.Next();
    ASSERT_EQ(step, Step::Highlighted);
    ASSERT_TRUE(preview.TargetsTransform());
    ASSERT_GE(preview.Changes().size(), 2u);
    for (std::size_t i = 0; i < preview.Changes().size(); ++i) {
        EXPECT_EQ(preview.Changes()[i].Type, i % 2 == 0 ? CellType::HorizontalRocket : CellType::VerticalRocket);
    }
    std::vector<Step> rest = PlayOut(preview);
    EXPECT_EQ(std::count(rest.begin(), rest.end(), Step::Refilled), 0);
    ASSERT_FALSE(rest.empty());
    EXPECT_EQ(rest.back(), Step::Settled);
}

// A preview is the game's own turn cut where the board settles, without the effects only a view
// shows: on random boards under a roof of stones, every swap and tap a turn takes leaves a preview the
// same board after the same steps, for each turn that needed no refill (and no light ball, whose
// rockets a preview alternates).
TEST(TurnPlayTest, APreviewPlaysTheTurnUpToTheSettledBoard) {
    std::mt19937 random(9);
    const char* others[] = {"bo", "v", "ice", "tnt", "hro", "vro", "zap", "s"};
    const char* cubes[] = {"r", "g", "b", "y"};
    int compared = 0;
    for (int round = 0; round < 30 && !HasFailure(); ++round) {
        std::string picture = "s s s s s s s\ns s s s s s s\n";
        for (int row = 0; row < 6; ++row) {
            for (int col = 0; col < 7; ++col) {
                picture += random() % 100 < 15 ? others[random() % std::size(others)] : cubes[random() % 4];
                picture += col + 1 < 7 ? " " : "\n";
            }
        }
        const Grid::GridModel board = MakeBoard(picture);
        std::vector<std::pair<CellPos, CellPos>> moves;
        for (int row = 0; row < board.Rows(); ++row) {
            for (int col = 0; col < board.Columns(); ++col) {
                if (board.GetCell(row, col).IsPowerUp()) moves.push_back({{col, row}, {col, row}});
                for (const CellPos to : {CellPos{col + 1, row}, CellPos{col, row + 1}}) {
                    const SwipeKind kind = TurnRules::ClassifySwipe(board, {col, row}, to);
                    if (kind == SwipeKind::Matching || kind == SwipeKind::PowerUp) moves.push_back({{col, row}, to});
                }
            }
        }
        for (const auto& [from, to] : moves) {
            SCOPED_TRACE(std::to_string(from.x) + "," + std::to_string(from.y) + " to " + std::to_string(to.x) + "," +
                         std::to_string(to.y) + "\n" + picture);
            // Boards of their own cells, drawn from the same picture.
            Grid::GridModel turnBoard = MakeBoard(picture);
            Grid::GridModel previewBoard = MakeBoard(picture);
            Grid::LevelStream stream(3);
            TurnPlay turn(turnBoard, stream, 30, 0);
            TurnPlay preview = TurnPlay::Preview(previewBoard, false);
            // A board without an empty cell has nothing to fall: the preview looks for falls only
            // where its steps changed the board, the turn over the whole board.
            preview.SetSettled(true);
            if (from == to) {
                ASSERT_TRUE(turn.BeginTap(from));
                ASSERT_TRUE(preview.BeginTap(from));
            } else {
                ASSERT_TRUE(turn.BeginSwipe(from, to));
                ASSERT_TRUE(preview.BeginSwipe(from, to));
            }
            std::vector<Step> turnSteps = PlayOut(turn);
            if (std::count(turnSteps.begin(), turnSteps.end(), Step::Refilled) > 0 ||
                std::count(turnSteps.begin(), turnSteps.end(), Step::Reshuffled) > 0) {
                continue;
            }
            // What follows the settled board is the turn's end, which a preview leaves out; it shows no
            // effects either.
            while (!turnSteps.empty() && turnSteps.back() != Step::Settled) turnSteps.pop_back();
            std::erase(turnSteps, Step::Effects);
            EXPECT_EQ(PlayOut(preview), turnSteps);
            EXPECT_EQ(DrawBoard(previewBoard), DrawBoard(turnBoard));
            ++compared;
        }
    }
    EXPECT_GT(compared, 300) << "the boards offer turns without a refill to compare";
}

TEST(TurnPlayTest, NothingElseStartsWhileATurnRuns) {
    Fixture f(Board);
    ASSERT_TRUE(f.play->BeginSwipe({2, 0}, {3, 0}));
    ASSERT_EQ(f.play->Next(), Step::Swapped);
    EXPECT_TRUE(f.play->Running());
    EXPECT_FALSE(f.play->BeginSwipe({0, 0}, {1, 0}));
    EXPECT_FALSE(f.play->BeginTap({3, 2}));
    EXPECT_FALSE(f.play->Place(CellType::TNT, {0, 3}));
    // Moves bought meanwhile are only added; the turn ends as it would.
    f.play->AddMoves(5);
    EXPECT_EQ(PlayOut(*f.play), (std::vector<Step>{Step::MoveUsed, Step::Cleared, Step::Fell, Step::Settled}));
    EXPECT_EQ(f.play->MovesRemaining(), 24);
}

TEST(TurnPlayTest, TheGoalCheckWinsLosesOrEndsTheTurnWithTheGiftsOwed) {
    // One box (stones count as goals too), cleared by the first match: won, and a won turn has no
    // end (no rescue, none of the gifts still owed).
    {
        Fixture f(R"(
            g   bo  y
            r   r   b
            y   b   r
        )", 20, 10);
        ASSERT_TRUE(f.play->BeginSwipe({2, 0}, {2, 1}));
        const auto steps = PlayOut(*f.play);
        ASSERT_GE(steps.size(), 4u);
        EXPECT_EQ(std::vector<Step>(steps.begin(), steps.begin() + 3),
                  (std::vector<Step>{Step::Swapped, Step::MoveUsed, Step::Cleared}));
        EXPECT_EQ(steps.back(), Step::Won);
        EXPECT_EQ(std::count(steps.begin(), steps.end(), Step::Gifted), 0);
        EXPECT_TRUE(f.play->Won());
        EXPECT_FALSE(f.play->BeginSwipe({0, 0}, {0, 1}));
    }
    constexpr const char* oneBox = R"(
        s   s   s
        g   bo  y
        r   r   b
        y   b   r
    )";
    {
        // The last move, with the box out of its reach: lost, until a continue opens the board again
        // and ends its turn.
        constexpr const char* farBox = R"(
            s   s   s   s
            g   y   b   bo
            r   r   b   y
            y   b   r   g
        )";
        Fixture f(farBox, 1);
        ASSERT_EQ(f.play->BeginSwipe({2, 1}, {2, 0}), SwipeKind::Matching);
        const auto steps = PlayOut(*f.play);
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back(), Step::Lost);
        EXPECT_TRUE(f.play->Lost());
        EXPECT_FALSE(f.play->BeginSwipe({1, 0}, {2, 0}));
        EXPECT_TRUE(f.play->Continue(5));
        EXPECT_FALSE(f.play->Lost());
        EXPECT_EQ(f.play->MovesRemaining(), 5);
        PlayOut(*f.play);
        EXPECT_FALSE(f.play->Running());
    }
    {
        // The initial settle of a streak of three: two starter power-ups, once.
        Fixture f(oneBox, 20, 3);
        f.play->BeginSettle();
        EXPECT_EQ(PlayOut(*f.play), (std::vector<Step>{Step::Settled, Step::Gifted}));
        f.play->BeginSettle();
        EXPECT_EQ(PlayOut(*f.play), (std::vector<Step>{Step::Settled})) << "the gifts come once";
    }
}

TEST(TurnPlayTest, ABoardWrittenBetweenTurnsFallsWhereverItChanged) {
    // The falls of a turn look at the columns its own steps changed; a cell someone else emptied
    // since the last step makes the next fall look at the whole board.
    Fixture f(R"(
        s s s s s s
        b g y b g y
        g r g y b g
        y b r y r b
        r r g r b y)");
    // The reds of the bottom row go, and the three columns fall by one.
    ASSERT_EQ(f.play->BeginSwipe({2, 0}, {3, 0}), SwipeKind::Matching);
    PlayOut(*f.play);
    ASSERT_EQ(DrawBoard(f.model), NormalizePicture(R"(
        s s s s s s
        . . . b g y
        b g y y b g
        g r g y r b
        y b r g b y)"));
    f.model.SetCellSilent(1, 5, Grid::Cell());
    // Three greens in the second row, far from the hole.
    ASSERT_EQ(f.play->BeginSwipe({1, 2}, {1, 1}), SwipeKind::Matching);
    PlayOut(*f.play);
    EXPECT_TRUE(GravitySystem().CalculateFalls(f.model).empty()) << "the board is left settled\n" << DrawBoard(f.model);
}

TEST(TurnPlayTest, TheStepLimitLeavesTheBoardMidTurnAndTakesNoMoreMoves) {
    Grid::GridModel model = MakeBoard(Board);
    Grid::LevelStream stream(7);
    TurnPlay play(model, stream, 20, 0, 1);
    ASSERT_TRUE(play.BeginSwipe({2, 0}, {3, 0}));
    // The match check is the one step allowed; the fall after it is cut.
    EXPECT_EQ(PlayOut(play), (std::vector<Step>{Step::Swapped, Step::MoveUsed, Step::Cleared}));
    EXPECT_TRUE(play.Exhausted());
    EXPECT_EQ(play.Steps(), 1);
    EXPECT_FALSE(play.BeginSwipe({0, 0}, {0, 1}));
    EXPECT_FALSE(play.Continue(5));
}

}  // namespace
}  // namespace Match3::GameLogic
