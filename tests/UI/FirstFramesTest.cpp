// What the first drawn frames of a scene show: the home screen at start-up, and after OYNA the board
// only with its bars and never a level popup. A frame is drawn once the scene has had its first Start
// pass; every such frame is checked.
#include <gtest/gtest.h>

#include <string>

#include "Core/LevelSceneCoordinator.h"
#include "Core/TransitionManager.h"
#include "Platform/Scene/GameObject.h"
#include "UI/EconomyOverlay.h"
#include "UI/Shell/GameShell.h"
#include "UI/ModernHud.h"
#include "UI/Shell/ShellFixture.h"

namespace Match3::UI {
namespace {

class FirstFramesTest : public Testing::ShellFixture {
protected:
    Scenes::LevelBoardView BoardView() const override { return Scenes::LevelBoardView::Animated; }

    // Why the frame about to be drawn is half-built, or empty when it is whole.
    std::string Fault() {
        if (!game.SceneStarted()) return {};  // not drawn
        const std::string scene = SceneName();
        const auto shell = GameShell::Current();
        if (scene == Core::TransitionManager::MainSceneName) {
            if (!shell || !shell->HomeShown()) return "the home screen is not built";
            return {};
        }
        for (const char* popup : {"Win popup", "Lose popup"}) {
            const auto object = game.FindObject(popup);
            if (object && object->ActiveInHierarchy()) return std::string(popup) + " is shown";
        }
        const auto coordinator = game.FindFirst<Core::LevelSceneCoordinator>();
        if (!coordinator || !coordinator->Model()) return "the level shows without its board";
        const auto hud = game.FindFirst<ModernHud>();
        if (!hud || !hud->Root()) return "the board shows without the HUD bar";
        const auto overlay = EconomyOverlay::Current();
        if (!overlay || !overlay->StatusBar() || !overlay->Toolbar()) return "the board shows without the toolbar";
        if (!shell || !shell->PauseButton()) return "the board shows without the pause button";
        return {};
    }

    void StepChecked(int frames, const char* when) {
        for (int i = 0; i < frames; ++i) {
            game.Step(Frame);
            const std::string fault = Fault();
            ASSERT_TRUE(fault.empty()) << fault << " in frame " << i + 1 << " " << when;
        }
    }
};

TEST_F(FirstFramesTest, NoHalfBuiltFrameAtStartUpOrAfterPlay) {
    game.Boot(Core::TransitionManager::MainSceneName);
    StepChecked(10, "after start-up");
    // The tap by hand, so that the frames of the scene switch are checked too.
    Platform::LayoutRect rect;
    ASSERT_NE(FindButton("OYNA  \xC2\xB7  BOLUM 1", &rect), nullptr);
    const Platform::Vec2 centre{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    game.GetInput().PointerDown(centre);
    StepChecked(1, "while OYNA is held");
    game.GetInput().PointerUp(centre);
    StepChecked(30, "after OYNA");
    EXPECT_EQ(SceneName(), Core::TransitionManager::LevelSceneName);
}

}  // namespace
}  // namespace Match3::UI
