// The level guide: its introduction, its ownership of the guidance line, idle detection, hints that
// pulse the suggested move, and hiding under the board's blockers.
#include <gtest/gtest.h>

#include <vector>

#include "Core/EventBus.h"
#include "Core/ZeroTimeBoardView.h"
#include "Platform/Render/Particles/ParticleEmitter.h"
#include "Platform/Scene/GameObject.h"
#include "UI/LevelGuide.h"
#include "UI/LevelInterfaceFixture.h"

namespace Match3::UI {
namespace {

using Grid::CellPos;
using Grid::CellType;

constexpr const char* SwapBoard = R"(
    s   s   s   s
    g   y   b   y
    b   bo  y   g
    r   r   b   r
)";
// The first move found is the TNT in the bottom-left corner.
constexpr const char* TapBoard = R"(
    s   s   s   s
    g   y   b   y
    b   bo  y   g
    tnt r   b   r
)";

class LevelGuideTest : public Testing::LevelInterfaceFixture {
protected:
    void Seconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    // A player moving the pointer over the board all the while: no hints.
    void Busy(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            engine.GetInput().PointerMove({270.0f + static_cast<float>(i % 2) * 5.0f, 500.0f});
            Step();
        }
    }
    int Pulses(CellPos cell) { return View().TileAt(cell.y, cell.x)->Creations(); }
    // The cells the guide's glows light now.
    std::vector<Platform::Vec3> Glowing() {
        std::vector<Platform::Vec3> out;
        const auto guide = engine.FindFirst<LevelGuide>();
        if (!guide) return out;
        for (const auto& child : guide->GetTransform().Children()) {
            const auto glow = child->GetComponent<Platform::ParticleEmitter>();
            if (glow && glow->HasLiveParticles()) out.push_back(child->GetTransform().Position());
        }
        return out;
    }
};

TEST(LevelGuideIntro, EveryLevelGetsItsTipAndEveryFifthItsWarning) {
    EXPECT_EQ(LevelGuide::IntroLine(5), "BOLUM 5  \u00B7  ZOR  |  Vazolar iki darbe ister. Guclendiricileri birlestir.");
    EXPECT_EQ(LevelGuide::IntroLine(1), "BOLUM 1  |  Kutularin yaninda eslestir ve hedefleri temizle.");
    const std::pair<int, const char*> tips[] = {
        {0, "Kutularin yaninda eslestir ve hedefleri temizle."}, {2, "Kutularin yaninda eslestir ve hedefleri temizle."},
        {3, "Vazolar iki darbe ister. Guclendiricileri birlestir."}, {6, "Kayalari roket, bomba veya yildirimla kir."},
        {8, "Kayalari roket, bomba veya yildirimla kir."}, {9, "Buz iki darbe ister. Hedefleri hamle bitmeden temizle."},
        {40, "Buz iki darbe ister. Hedefleri hamle bitmeden temizle."},
    };
    for (const auto& [level, tip] : tips) EXPECT_EQ(LevelGuide::Intro(level), tip) << level;
}

TEST_F(LevelGuideTest, TheIntroGivesWayToTheStandingLineButOthersTextStays) {
    StartGame(SwapBoard, 20, 5);
    EXPECT_EQ(Guidance(), LevelGuide::IntroLine(5));
    Busy(7.2);
    EXPECT_EQ(Guidance(), LevelGuide::StandingLine);

    // The overlay writes its own line; the guide leaves it until its next message.
    Overlay().Arm(CellType::HorizontalRocket, 10);
    Overlay().Arm(CellType::HorizontalRocket, 10);
    ASSERT_EQ(Guidance(), "Secim iptal edildi.");
    Busy(3.0);
    EXPECT_EQ(Guidance(), "Secim iptal edildi.");

    Core::EventBus::Publish(Core::BoardReshuffledEvent{});
    EXPECT_EQ(Guidance(), LevelGuide::ReshuffleText);
    Busy(4.2);
    EXPECT_EQ(Guidance(), LevelGuide::StandingLine);
}

TEST_F(LevelGuideTest, AfterSevenIdleSecondsItPulsesTheSuggestedSwap) {
    StartGame(SwapBoard);
    CellPos from;
    CellPos to;
    ASSERT_TRUE(Controller().Suggest(from, to));
    ASSERT_NE(from, to);
    // Drifting 2 pixels a frame without a press is no activity.
    for (int i = 0; i < 60 * 7; ++i) {
        engine.GetInput().PointerMove({100.0f + static_cast<float>(i % 2) * 2.0f, 100.0f});
        Step();
    }
    EXPECT_EQ(Pulses(from), 0) << "no hint before 8 s after the start";
    // The two cubes glow as they wobble.
    const std::vector<Platform::Vec3> both{View().GridToWorld(from.y, from.x), View().GridToWorld(to.y, to.x)};
    std::vector<Platform::Vec3> glowing;
    for (int i = 0; i < 72; ++i) {
        Step();
        if (glowing.empty() && Pulses(from) == 1) glowing = Glowing();
    }
    EXPECT_EQ(glowing, both);
    EXPECT_EQ(Pulses(from), 1);
    EXPECT_EQ(Pulses(to), 1);
    EXPECT_EQ(Guidance(), LevelGuide::SwapHint);
    Seconds(2.2);
    EXPECT_EQ(Guidance(), LevelGuide::StandingLine);
    for (int i = 0; i < 180 && Pulses(from) < 2; ++i) Step();
    EXPECT_EQ(Pulses(from), 2) << "every 5 s while idle";

    // A press counts as activity: 7 s more before the next hint. It puts out the glow of the hint
    // that has just begun. (Over the board, away from every button.)
    ASSERT_EQ(Glowing(), both);
    engine.GetInput().PointerDown({270.0f, 500.0f});
    Step();
    EXPECT_TRUE(Glowing().empty()) << "a touch puts the glow out";
    engine.GetInput().PointerUp({270.0f, 500.0f});
    Seconds(6.5);
    EXPECT_EQ(Pulses(from), 2);
    Seconds(1.0);
    EXPECT_EQ(Pulses(from), 3);
}

TEST_F(LevelGuideTest, APowerUpHintPulsesOneTileAndNoHintComesWhileArmedOrBlocked) {
    StartGame(TapBoard);
    Overlay().Arm(CellType::TNT, 20);
    Seconds(9.0);
    EXPECT_EQ(Pulses({0, 0}), 0) << "an armed booster holds the hints";
    Overlay().Arm(CellType::TNT, 20);
    Seconds(0.1);
    EXPECT_EQ(Pulses({0, 0}), 1);
    EXPECT_EQ(Guidance(), LevelGuide::TapHint);
    EXPECT_EQ(Pulses({1, 0}), 0);

    // Under the store dialog the line is not drawn and no hint comes.
    Overlay().ShowShop("x");
    Seconds(6.0);
    EXPECT_FALSE(Overlay().GuidanceText()->Enabled());
    EXPECT_EQ(Pulses({0, 0}), 1);
    Overlay().Close();
    Step();
    EXPECT_TRUE(Overlay().GuidanceText()->Enabled());

    // A shell screen hides it as well.
    AddShell()->blocked = true;
    Step();
    EXPECT_FALSE(Overlay().GuidanceText()->Enabled());
}

TEST_F(LevelGuideTest, TheEndOfTheLevelEmptiesTheLine) {
    StartGame(SwapBoard);
    Core::EventBus::Publish(Core::GameLostEvent{});
    EXPECT_EQ(Guidance(), "");
}

}  // namespace
}  // namespace Match3::UI
