// The bot's preview: a move played on a board copy with the obstacle, blast and gravity rules, and
// never a change to the board it was given.
#include <gtest/gtest.h>

#include "Support/BoardPicture.h"
#include "Tools/TurnPreview.h"

namespace Match3::Tools {
namespace {

using Testing::DrawBoard;
using Testing::MakeBoard;
using Testing::NormalizePicture;

TEST(TurnPreviewTest, AMatchHitsItsNeighboursAndTheBoardFalls) {
    const auto board = MakeBoard(R"(
        y g r
        r r b
        bo v ice)");
    const std::string before = DrawBoard(board);
    TurnPreview preview(board, false);
    const PreviewTally tally = preview.Play({BotMove::Kind::Swap, {2, 1}, {2, 2}});
    EXPECT_EQ(tally.cubesCleared, 3);
    EXPECT_EQ(tally.obstacleHits, 3);      // the box goes, the vase cracks, the ice loses a layer
    EXPECT_EQ(tally.obstaclesCleared, 1);
    EXPECT_FALSE(tally.goalsMet);
    EXPECT_EQ(DrawBoard(preview.Board()), NormalizePicture(R"(
        .  .  .
        .  g  b
        y  v2 ice1)"));
    EXPECT_EQ(DrawBoard(board), before);
}

TEST(TurnPreviewTest, ATappedRocketClearsItsRowAndEachPreviewStartsAfresh) {
    const auto board = MakeBoard(R"(
        g b g
        r hro s)");
    TurnPreview preview(board, false);
    for (int i = 0; i < 2; ++i) {
        const PreviewTally tally = preview.Play({BotMove::Kind::Tap, {1, 0}, {1, 0}});
        EXPECT_EQ(tally.obstaclesCleared, 1);
        EXPECT_EQ(tally.cubesCleared, 1);
        EXPECT_EQ(tally.powerUpsUsed, 1);
        EXPECT_TRUE(tally.goalsMet);
    }
}

}  // namespace
}  // namespace Match3::Tools
