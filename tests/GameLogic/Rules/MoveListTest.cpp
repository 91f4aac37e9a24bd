// Move lists as the game sends them with a win: every kind of move survives the text, and anything
// malformed or over the caps is refused with the move named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/Rules/LevelPlay.h"
#include "GameLogic/Rules/LevelReplay.h"
#include "GameLogic/Rules/MoveList.h"

namespace Match3::GameLogic {
namespace {

using Grid::CellPos;
using Grid::CellType;

TEST(MoveListTest, EveryKindOfMoveSurvivesTheText) {
    const std::vector<PlayedMove> moves = {
        PlayedMove::Swap({3, 4}, {4, 4}),  PlayedMove::Swap({3, 4}, {2, 4}),
        PlayedMove::Swap({3, 4}, {3, 5}),  PlayedMove::Swap({0, 1}, {0, 0}),
        PlayedMove::Tap({12, 7}),          PlayedMove::Place(CellType::HorizontalRocket, {1, 2}),
        PlayedMove::Place(CellType::VerticalRocket, {0, 0}), PlayedMove::Place(CellType::TNT, {5, 5}),
        PlayedMove::Place(CellType::Lightning, {6, 1}), PlayedMove::Place(CellType::LightBall, {2, 8}),
        PlayedMove::Continue(5),
    };
    const std::string text = MoveList::Format(moves);
    EXPECT_EQ(text, "s3,4r s3,4l s3,4u s0,1d t12,7 ph1,2 pv0,0 pb5,5 pz6,1 po2,8 c5");
    std::string error;
    const auto parsed = MoveList::Parse(text, error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(*parsed, moves);
    EXPECT_TRUE(MoveList::Parse("", error)->empty());
}

TEST(MoveListTest, MalformedListsAreRefusedWithTheMoveNamed) {
    struct Case {
        std::string text;
        const char* error;
    };
    const std::string overLong(MoveList::MaxTextBytes + 1, 'x');
    std::string tooMany;
    for (std::size_t i = 0; i <= MoveList::MaxMoves; ++i) tooMany += (i ? " " : "") + std::string("t0,0");
    const std::vector<Case> cases = {
        {"swap 1,1 2,1", "move 1 is not a move: 'swap'"},
        {"s1,1x", "move 1 is not a move: 's1,1x'"},
        {"s0,0l", "move 1 is not a move: 's0,0l'"},  // off the board's left edge
        {"s0,0d", "move 1 is not a move: 's0,0d'"},
        {"t1,1 t-1,2", "move 2 is not a move: 't-1,2'"},
        {"t64,1", "move 1 is not a move: 't64,1'"},
        {"t1", "move 1 is not a move: 't1'"},
        {"t1,1,", "move 1 is not a move: 't1,1,'"},
        {"px1,1", "move 1 is not a move: 'px1,1'"},
        {"c0", "move 1 is not a move: 'c0'"},
        {"c1001", "move 1 is not a move: 'c1001'"},
        {"c5x", "move 1 is not a move: 'c5x'"},
        {"t1,1  t2,2", "move 2 is not a move: ''"},
        {"t1,1 ", "the move list ends with a space"},
        {overLong, "the move list is longer than 4096 bytes"},
        {tooMany, "the move list has more than 600 moves"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(MoveList::Parse(c.text, error)) << c.text.substr(0, 40);
        EXPECT_EQ(error, c.error) << c.text.substr(0, 40);
    }
}

TEST(LevelPlayTest, TheStepCapCutsATurnShortAndTheBoardTakesNoMoreMoves) {
    // Rows from the bottom: the swap of 2,0 and 2,1 makes three reds in the bottom row; a box on top
    // is the goal.
    Grid::LevelData level;
    level.level_number = 1;
    level.grid_width = 3;
    level.grid_height = 3;
    level.move_count = 5;
    level.grid = std::vector<std::string>{"r", "r", "g", "g", "g", "r", "b", "bo", "b"};
    LevelPlay free(level, 7, 0);
    const std::int64_t settled = free.Steps();
    ASSERT_TRUE(free.Swipe({2, 0}, {2, 1}));
    EXPECT_GT(free.Steps(), settled + 1) << "the match, its fall and the next check";
    EXPECT_FALSE(free.Exhausted());
    EXPECT_EQ(free.MovesRemaining(), 4);

    // Room for the settle and the swap's match check, not for its fall.
    LevelPlay capped(level, 7, 0, settled + 1);
    capped.Swipe({2, 0}, {2, 1});
    EXPECT_TRUE(capped.Exhausted());
    EXPECT_EQ(capped.Steps(), settled + 1);
    EXPECT_FALSE(capped.Tap({0, 0}));
    EXPECT_FALSE(capped.Swipe({0, 1}, {0, 2}));
    EXPECT_FALSE(capped.Continue(5));
    EXPECT_FALSE(capped.Won());
}

}  // namespace
}  // namespace Match3::GameLogic
