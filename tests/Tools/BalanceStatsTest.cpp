// The balance table's figures on hand-made game results: near misses and the spread over seed blocks.
#include <gtest/gtest.h>

#include "Tools/BalanceStats.h"

namespace Match3::Tools {
namespace {

TEST(BalanceStatsTest, NearMissesAreLossesWithAtMostFifteenPercentOfTheGoalsLeft) {
    struct Game {
        bool won;
        int left;
        int atStart;
        bool nearMiss;
    };
    const Game games[] = {
        {false, 6, 40, true},    // 15 % of 40 is 6
        {false, 7, 40, false},
        {false, 1, 40, true},
        {false, 3, 20, true},    // 15 % of 20 is 3
        {false, 4, 20, false},
        {false, 1, 6, true},     // 15 % of 6 is under one goal: one goal left still counts
        {false, 2, 6, false},
        {false, 2, 19, true},    // 2.85 goals: two left count, three do not
        {false, 3, 19, false},
        {true, 0, 40, false},    // a win is never a near miss
        {false, 0, 40, false},   // a game that ended with nothing left was no miss
    };
    NearMisses tally;
    int expected = 0;
    for (const Game& g : games) {
        SCOPED_TRACE(testing::Message() << g.left << " of " << g.atStart << (g.won ? " won" : " lost"));
        EXPECT_EQ(IsNearMiss(g.won, g.left, g.atStart), g.nearMiss);
        tally.Add(g.won, g.left, g.atStart);
        expected += g.nearMiss;
    }
    EXPECT_EQ(tally.losses, 10);
    EXPECT_EQ(tally.nearMisses, expected);
    ASSERT_TRUE(tally.Share().has_value());
    EXPECT_DOUBLE_EQ(*tally.Share(), 10.0 * expected);

    NearMisses winsOnly;
    winsOnly.Add(true, 0, 10);
    EXPECT_FALSE(winsOnly.Share().has_value()) << "no losses, no share";
    winsOnly.Add(tally);
    EXPECT_EQ(winsOnly.losses, 10);
}

TEST(BalanceStatsTest, SeedBlocksSplitTheRunsEvenlyAndGiveTheLowestAndHighestRate) {
    // 20 runs: blocks of two. Block 3 loses both, block 7 wins one, every other block wins both.
    SeedBlocks blocks;
    for (int run = 0; run < 20; ++run) {
        const int block = run / 2;
        const bool won = block == 3 ? false : block == 7 ? run % 2 == 0 : true;
        EXPECT_EQ(SeedBlocks::BlockOf(run, 20), block);
        blocks.Add(run, 20, won);
    }
    EXPECT_EQ(blocks.Spread(), (std::pair{0.0, 100.0}));

    // Fewer runs than blocks: one game a block, the rest stay out of the spread.
    SeedBlocks few;
    few.Add(0, 3, true);
    few.Add(1, 3, true);
    few.Add(2, 3, true);
    EXPECT_EQ(few.Spread(), (std::pair{100.0, 100.0}));
    EXPECT_EQ(SeedBlocks::BlockOf(2, 3), 6);
    EXPECT_EQ(SeedBlocks().Spread(), (std::pair{0.0, 0.0}));

    // 200 runs: blocks of 20, and block sums merge.
    SeedBlocks wide;
    for (int run = 0; run < 200; ++run) wide.Add(run, 200, run < 180 || run % 2 == 0);
    EXPECT_EQ(wide.Spread(), (std::pair{50.0, 100.0}));
    EXPECT_EQ(SeedBlocks::BlockOf(199, 200), 9);
    few.Add(wide);
    EXPECT_EQ(few.Spread(), (std::pair{50.0, 100.0}));
}

TEST(BalanceStatsTest, MedianOfOddAndEvenCounts) {
    EXPECT_EQ(Median({}), 0.0);
    EXPECT_EQ(Median({5, 1, 3}), 3.0);
    EXPECT_EQ(Median({4, 1, 3, 8}), 3.5);
}

}  // namespace
}  // namespace Match3::Tools
