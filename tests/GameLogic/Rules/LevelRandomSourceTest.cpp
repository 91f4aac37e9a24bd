// The rules' random draws served by the attempt's rule lane: in range, a bad bound refused, and the
// same seed giving the same draws whatever the cube lane has drawn meanwhile.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "GameLogic/Rules/LevelRandomSource.h"

namespace Match3::GameLogic {
namespace {

TEST(LevelRandomSourceTest, DrawsStayInRangeRepeatPerSeedAndABadBoundThrows) {
    Grid::LevelStream stream(7);
    LevelRandomSource random(stream);
    std::vector<int> first;
    for (int i = 0; i < 200; ++i) {
        const int value = random.Next(3);
        EXPECT_TRUE(value >= 0 && value < 3) << value;
        first.push_back(value);
    }
    EXPECT_THROW(random.Next(0), std::invalid_argument);

    // The lanes are apart: cubes drawn in between do not move the rule draws.
    Grid::LevelStream again(7);
    LevelRandomSource replay(again);
    for (int i = 0; i < 200; ++i) {
        if (i % 3 == 0) (void)again.DrawCube();
        ASSERT_EQ(replay.Next(3), first[static_cast<std::size_t>(i)]) << i;
    }
}

}  // namespace
}  // namespace Match3::GameLogic
