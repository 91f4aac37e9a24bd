// The guest game from the first start, played through pointer input on the real buttons and board:
// home -> play -> level -> pause (button and back key) -> resume -> win -> victory -> next level ->
// loss -> failure dialog -> leave (a life gone) -> home -> renovation (the estate grows) -> no lives
// -> shop. Two small levels stand in for the first two, so a tap wins and any one move loses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "Core/ServiceLocator.h"
#include "Data/MendrelEconomy.h"
#include "Data/MendrelRewards.h"
#include "Data/SaveSystem.h"
#include "GameLogic/BoardController.h"
#include "GameLogic/Rules/BoardMoves.h"
#include "Grid/CellPos.h"
#include "Grid/CellTypeParser.h"
#include "Grid/GridModel.h"
#include "Grid/View/GridView.h"
#include "Platform/Render/Camera.h"
#include "Platform/Storage/ResourceStore.h"
#include "Platform/System/Random.h"
#include "UI/EstateArt.h"
#include "UI/Shell/ShellFixture.h"

namespace Match3::UI {
namespace {

// Level 1: a TNT beside the only box; tapping the TNT wins. Rows bottom first.
constexpr const char* WinByTap = R"({"level_number": 1, "grid_width": 4, "grid_height": 4, "move_count": 5, "grid": [
  "tnt", "bo", "r", "g",
  "g", "y", "b", "r",
  "b", "r", "y", "b",
  "y", "g", "r", "y"]})";
// Level 2: one move against ten boxes: whatever the one move does (the win streak's starter power-ups
// included), the level is lost.
constexpr const char* LoseInOneMove = R"({"level_number": 2, "grid_width": 5, "grid_height": 5, "move_count": 1, "grid": [
  "r", "r", "g", "b", "y",
  "g", "b", "r", "y", "b",
  "y", "g", "b", "r", "g",
  "bo", "bo", "bo", "bo", "bo",
  "bo", "bo", "bo", "bo", "bo"]})";

class GuestLoopTest : public Testing::ShellFixture {
protected:
    Scenes::LevelBoardView BoardView() const override { return Scenes::LevelBoardView::Animated; }

    void SetUp() override {
        // The packaged pictures, with the two levels above in place of the first two.
        const std::filesystem::path built(MENDREL_BUILD_RESOURCES);
        std::filesystem::copy(built, resources.Path(), std::filesystem::copy_options::recursive);
        std::ofstream(resources / "Levels" / "level_01.json") << WinByTap;
        std::ofstream(resources / "Levels" / "level_02.json") << LoseInOneMove;
        Platform::ResourceStore::SetCurrent(std::make_shared<Platform::ResourceStore>(resources.Path()));
        Platform::Random::SetProcessSeed(7);
        ShellFixture::SetUp();
    }
    void TearDown() override {
        ShellFixture::TearDown();
        Platform::Random::SetProcessSeed(std::nullopt);
        Platform::ResourceStore::SetCurrent(nullptr);
    }

    // Steps until `done` holds, at most `seconds` of frames; false when it never did.
    bool StepUntil(const std::function<bool()>& done, float seconds = 10.0f) {
        for (int i = 0; i < static_cast<int>(seconds / Frame); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    bool BoardIdle() {
        const auto board = game.FindFirst<GameLogic::BoardController>();
        return board && board->IsIdle();
    }
    Platform::Vec2 Cell(Grid::CellPos cell) {
        const auto view = game.FindFirst<Grid::GridView>();
        const auto camera = Platform::Camera::Main(game);
        EXPECT_TRUE(view && camera);
        const Platform::Vec3 screen = camera->WorldToScreen(view->GridToWorld(cell.y, cell.x));
        return {screen.x, screen.y};
    }
    void Swipe(Grid::CellPos from, Grid::CellPos to) {
        const Platform::Vec2 a = Cell(from);
        const Platform::Vec2 b = Cell(to);
        game.GetInput().PointerDown(a);
        Step();
        game.GetInput().PointerMove({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f});
        Step();
        game.GetInput().PointerMove(b);
        Step();
        game.GetInput().PointerUp(b);
        Step();
    }

    Testing::TempDir resources;
};

TEST_F(GuestLoopTest, FromTheFirstStartThroughAWinALossAndARenovation) {
    // First start: the home screen over the mansion.
    Boot("MainScene");
    ASSERT_NE(Shell(), nullptr);
    EXPECT_TRUE(Shows(Shell()->Home(), "AKDENIZ KONAGI"));
    TapButton("OYNA  \xC2\xB7  BOLUM 1");
    ASSERT_EQ(SceneName(), "LevelScene");
    ASSERT_TRUE(StepUntil([this] { return BoardIdle(); }));

    // Pause with the button, resume with the back key; pause with the back key, resume with the button.
    TapButton("DURAKLAT");
    EXPECT_EQ(game.GetTime().TimeScale(), 0.0f);
    EXPECT_TRUE(Shell()->HomeShown());
    Escape();
    EXPECT_EQ(game.GetTime().TimeScale(), 1.0f);
    Escape();
    EXPECT_EQ(game.GetTime().TimeScale(), 0.0f);
    // A tap on the board while paused does nothing.
    Tap(Cell({0, 0}));
    EXPECT_TRUE(BoardIdle());
    TapButton("DEVAM ET");
    EXPECT_EQ(game.GetTime().TimeScale(), 1.0f);
    EXPECT_FALSE(GameShell::Blocked());

    // Tap the TNT: the box goes and the level is won.
    Tap(Cell({0, 0}));
    ASSERT_TRUE(StepUntil([this] { return Shell() && Shows(Shell()->Dialog(), "BOLUM 1\nTAMAMLANDI!"); }));
    EXPECT_EQ(Data::MendrelRewards::Stars(), 1);
    EXPECT_EQ(Data::MendrelEconomy::Diamonds(), 105);
    EXPECT_EQ(Data::SaveSystem::GetCurrentLevel(), 2);
    EXPECT_EQ(Data::MendrelEconomy::Lives(), 5);

    // On to level 2, where the one swap uses the one move and loses.
    TapButton("SIRADAKI: BOLUM 2");
    ASSERT_EQ(SceneName(), "LevelScene");
    ASSERT_TRUE(StepUntil([this] { return BoardIdle(); }));
    // The move the game's own hint would give, swiped on the board.
    Grid::CellPos from;
    Grid::CellPos to;
    ASSERT_TRUE(GameLogic::BoardMoves::Find(Core::ServiceLocator::Get<Grid::GridModel>().get(), from, to));
    Swipe(from, to);
    const auto overlay = [] { return EconomyOverlay::Current(); };
    ASSERT_TRUE(StepUntil([&] { return overlay() && overlay()->DialogOpen(); }));
    EXPECT_EQ(overlay()->Title()->Text(), "HAMLELER BITTI");
    TapButton("KAPAT / ANA MENU");
    Step(3);
    ASSERT_EQ(SceneName(), "MainScene");
    EXPECT_EQ(Data::MendrelEconomy::Lives(), 4) << "leaving a lost level costs its life";
    EXPECT_EQ(Data::MendrelRewards::Streak(), 0);
    EXPECT_EQ(Shell()->Status()->Text().substr(0, 7), "CAN 4/5");

    // Two more stars make a renovation; the estate shows it once the dialog closes.
    Store().SetInt(Data::MendrelRewards::StarsKey, 3);
    const auto estate = Shell()->Object().GetComponent<EstateArt>();
    ASSERT_NE(estate, nullptr);
    EXPECT_TRUE(estate->Parts().empty());
    TapButton("GELISTIR");
    TapButton("3 YILDIZLA GELISTIR");
    EXPECT_EQ(Body(), "Gelisim tamamlandi! +10 elmas");
    TapButton("GERI");
    EXPECT_TRUE(Shell()->HomeShown());
    EXPECT_EQ(estate->Parts().size(), 1u);

    // No lives left: the play button opens the shop and the level does not load.
    StoreLedger(0, 115, std::to_string(T0 + 300));
    TapButton("OYNA  \xC2\xB7  BOLUM 2");
    EXPECT_EQ(SceneName(), "MainScene");
    EXPECT_TRUE(overlay()->DialogOpen());
    EXPECT_EQ(overlay()->Description()->Text(), GameShell::NoLivesText);
}

}  // namespace
}  // namespace Match3::UI
