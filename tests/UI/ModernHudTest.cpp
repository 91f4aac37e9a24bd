// The HUD bar: the level line's "ZOR" suffix, and the bar following the level.
#include <gtest/gtest.h>

#include "Core/LevelSceneCoordinator.h"
#include "UI/LevelInterfaceFixture.h"
#include "UI/ModernHud.h"

namespace Match3::UI {
namespace {

// Checks the level text first as a plain function of the number, then on a started board where the
// saved level and the spent moves reach the bar's labels. The last test asks the coordinator
// instead of the bar, because the played level can differ from the saved one.
TEST(ModernHudText, EveryFifthLevelIsMarkedHard) {
    EXPECT_EQ(ModernHud::LevelText(10), "BOLUM 10  \u00B7  ZOR");
    // 11 is not a multiple of 5, so the text ends at the number, without the separator.
    EXPECT_EQ(ModernHud::LevelText(11), "BOLUM 11");
    EXPECT_EQ(ModernHud::LevelText(5), "BOLUM 5  \u00B7  ZOR");
    EXPECT_EQ(ModernHud::LevelText(1), "BOLUM 1");
    EXPECT_EQ(ModernHud::LevelText(40), "BOLUM 40  \u00B7  ZOR");
}

class ModernHudTest : public Testing::LevelInterfaceFixture {};

TEST_F(ModernHudTest, TheBarShowsTheSavedLevelAndFollowsTheMoves) {
    StartGame(R"(
        s   s   s   s
        g   y   b   tnt
        b   bo  y   g
        r   r   b   r
    )", 20, 10);
    const auto hud = engine.FindFirst<ModernHud>();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->Root(), nullptr);
    EXPECT_EQ(hud->Root()->Name(), ModernHud::RootName);
    EXPECT_EQ(hud->LevelLabel()->Text(), "BOLUM 10  \u00B7  ZOR");
    EXPECT_EQ(hud->MovesLabel()->Text(), "HAMLE\n20");
    // Swapping columns 2 and 3 of the bottom row turns r r b r into r r r b, a match, so 20 moves
    // become 19.
    Swipe({2, 0}, {3, 0});
    StepUntilIdle();
    EXPECT_EQ(hud->MovesLabel()->Text(), "HAMLE\n19");
}

TEST_F(ModernHudTest, ThePlayedLevelIsTheOverrideWhenOneIsSet) {
    StartGame(R"(
        g   y   b   tnt
        b   bo  y   g
    )", 20, 10);
    const auto coordinator = engine.FindFirst<Core::LevelSceneCoordinator>();
    ASSERT_NE(coordinator, nullptr);
    EXPECT_EQ(Core::LevelSceneCoordinator::PlayedLevel(engine), 10);
    // The same query changes from 10 to 12 at once, with no reload.
    coordinator->SetDebugLevelOverride(12);
    EXPECT_EQ(Core::LevelSceneCoordinator::PlayedLevel(engine), 12);
}

}  // namespace
}  // namespace Match3::UI
