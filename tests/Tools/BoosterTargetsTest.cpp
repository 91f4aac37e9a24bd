// An armed booster shows where it can go, in the real game: its toolbar button is framed in gold and a
// light lies on every cell that takes it; cancelling takes both away.
#include <gtest/gtest.h>

#include "Core/TransitionManager.h"
#include "GameLogic/BoardController.h"
#include "Grid/View/GridView.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Render/SpriteRenderer.h"
#include "Tools/ShotSession.h"
#include "UI/BoosterTargets.h"
#include "UI/EconomyOverlay.h"

namespace Match3::Tools {
namespace {

TEST(BoosterTargets, AnArmedBoosterLightsEveryCellThatTakesItUntilCancelled) {
    ShotSession::Setup setup;
    setup.level = 7;
    ShotSession game(setup);
    game.Boot(Core::TransitionManager::LevelSceneName);
    auto& engine = game.GetEngine();
    const auto targets = engine.FindFirst<UI::BoosterTargets>();
    const auto board = engine.FindFirst<GameLogic::BoardController>();
    const auto view = engine.FindFirst<Grid::GridView>();
    ASSERT_TRUE(targets && board && view);
    EXPECT_TRUE(targets->Lights().empty());

    game.TapButton(UI::EconomyOverlay::RocketLabel);
    game.Step();
    const auto rocket = game.FindButton(UI::EconomyOverlay::RocketLabel);
    ASSERT_NE(rocket, nullptr);
    EXPECT_TRUE(UI::EconomyOverlay::Marked(*rocket));
    int takers = 0;
    for (int row = 0; row < view->Rows(); ++row) {
        for (int col = 0; col < view->Columns(); ++col) takers += board->CanPlaceAt({col, row}) ? 1 : 0;
    }
    ASSERT_GT(takers, 0);
    const auto lights = targets->Lights();
    ASSERT_EQ(static_cast<int>(lights.size()), takers);
    for (const auto& light : lights) {
        Grid::CellPos cell;
        ASSERT_TRUE(view->TryWorldToGrid(light->GetTransform().Position(), cell));
        EXPECT_TRUE(board->CanPlaceAt(cell)) << "a light on a cell that does not take the booster";
        EXPECT_GT(light->GetColor().a, 0.0f);
    }

    game.TapButton(UI::EconomyOverlay::RocketLabel);  // the same button cancels
    game.Step();
    EXPECT_FALSE(UI::EconomyOverlay::Marked(*rocket));
    EXPECT_TRUE(targets->Lights().empty());
}

}  // namespace
}  // namespace Match3::Tools
