// The rules' random draws served by the engine's seeded stream: in range, and a bad bound refused.
#include <gtest/gtest.h>

#include <stdexcept>

#include "GameLogic/PlatformRandomSource.h"

namespace Match3::GameLogic {
namespace {

TEST(PlatformRandomSourceTest, DrawsStayInRangeAndABadBoundThrows) {
    Platform::Random stream(7);
    PlatformRandomSource random(stream);
    for (int i = 0; i < 200; ++i) {
        const int value = random.Next(3);
        EXPECT_TRUE(value >= 0 && value < 3) << value;
    }
    EXPECT_THROW(random.Next(0), std::invalid_argument);
}

}  // namespace
}  // namespace Match3::GameLogic
