// Level start in the real level scene: which level is loaded, the order of goals, services and
// LevelReadyEvent, and a broken level file leaving the scene without a board.
#include <gtest/gtest.h>

#include "Core/EventBus.h"
#include "Core/LevelSceneCoordinator.h"
#include "Core/ServiceLocator.h"
#include "Data/SaveSystem.h"
#include "Support/BoardPicture.h"
#include "Support/LevelSceneHarness.h"

namespace Match3::Core {
namespace {

// Boots the level scene on level files that each test writes itself, steps frames, then checks the
// recorded event lines, the service registry, the board and the error log. The order is fixed: the
// file must exist before the level starts, and BootLevel only builds the scene, so extra
// subscribers go in between it and the first Step, which starts the level. Tests that boot several
// times clear what the previous pass left behind.
constexpr const char* SmallBoard = R"(
    r  g  bo
    g  v  r
    b  r  tnt
)";

class LevelSceneCoordinatorTest : public Testing::LevelSceneFixture {};

// What a LevelReadyEvent handler finds in the registry.
struct ReadyProbe {
    // Starts false, so the test also fails if the event never arrives.
    bool modelFound = false;
    bool viewFound = false;
    void OnReady(const LevelReadyEvent& evt) {
        // The null check matters: with nothing registered and no model in the event, the two nulls
        // would compare equal.
        modelFound = ServiceLocator::FindAlive<Grid::GridModel>() == evt.Model && evt.Model != nullptr;
        viewFound = ServiceLocator::FindAlive<IGridView>() == evt.View && evt.View != nullptr;
    }
};

TEST_F(LevelSceneCoordinatorTest, AnnouncesGoalsThenRegistersServicesThenPublishesReady) {
    WriteLevel(1, SmallBoard, 12);
    // An override of 0 means none, so with nothing saved level 1 is played.
    BootLevel(0);
    ReadyProbe probe;
    const auto ready = EventBus::Subscribe<LevelReadyEvent>(&probe, &ReadyProbe::OnReady);
    EXPECT_TRUE(events.Lines().empty()) << "the level starts when the scene starts, not while it is built";

    // SmallBoard holds one vase and one box, which gives the two goals expected below; 12 is the
    // move count written above.
    Step();

    // GoalTracker and MoveCounter were subscribed before the recorder, so their announcements come
    // first inside the deliveries of GoalCountsEvent and LevelReadyEvent.
    EXPECT_EQ(events.Lines(), (std::vector<std::string>{"GoalUpdated Vase1×1, Box×1", "GoalCounts Vase1×1, Box×1",
                                                        "MovesChanged 12", "LevelReady 1"}));
    EXPECT_TRUE(probe.modelFound);
    EXPECT_TRUE(probe.viewFound);
    EXPECT_EQ(Board(), Testing::NormalizePicture(SmallBoard));
    ExpectViewMirrorsModel();
}

TEST_F(LevelSceneCoordinatorTest, PlaysTheOverrideOrElseTheSavedLevel) {
    struct Case {
        int saved;  // 0: nothing stored
        int overrideLevel;
        int expected;
    };
    // With nothing saved level 1 is played, a saved 3 is played as it is, and an override of 12
    // wins over the saved 3.
    const Case cases[] = {{0, 0, 1}, {3, 0, 3}, {3, 12, 12}};
    // Move counts become 11, 13 and 22, so MovesChanged shows which file was really read,
    // independently of the number in LevelReady.
    for (const int level : {1, 3, 12}) WriteLevel(level, SmallBoard, 10 + level);
    for (const Case& c : cases) {
        SCOPED_TRACE("saved " + std::to_string(c.saved) + ", override " + std::to_string(c.overrideLevel));
        // Removes what the previous pass saved; SaveCurrentLevel is skipped when the case stands
        // for an empty store.
        Platform::PreferenceStore::Current().DeleteKey(Data::SaveSystem::KEY_LEVEL);
        if (c.saved > 0) Data::SaveSystem::SaveCurrentLevel(c.saved);
        events.Clear();
        BootLevel(c.overrideLevel);
        Step();
        EXPECT_EQ(events.Only("LevelReady"), std::vector<std::string>{"LevelReady " + std::to_string(c.expected)});
        EXPECT_EQ(events.Only("MovesChanged"), std::vector<std::string>{"MovesChanged " + std::to_string(10 + c.expected)});
        EXPECT_EQ(Data::SaveSystem::GetCurrentLevel(), c.saved > 0 ? c.saved : 1) << "the override is not saved";
    }
}

TEST_F(LevelSceneCoordinatorTest, BrokenLevelFileLeavesTheSceneWithoutABoard) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file at all
        const char* message;
    };
    // Each text gets one step further than the one before: no file, unparsable text, three cells
    // where 2 x 2 needs four, then the right number of cells with one unknown code.
    const Case cases[] = {
        {"missing file", nullptr, "Level file not found at Resources/Levels/level_05.json"},
        {"not JSON", "{ level_number: ", "Failed to parse level JSON at Resources/Levels/level_05.json"},
        {"wrong size",
         R"({"level_number":5,"grid_width":2,"grid_height":2,"move_count":9,"grid":["r","g","b"]})",
         "grid array has 3 cells, expected 4"},
        {"unknown code",
         R"({"level_number":5,"grid_width":2,"grid_height":1,"move_count":9,"grid":["r","zz"]})",
         "Unknown cell code: 'zz'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Deletes the previous case's file. When there is none, remove just returns false.
        std::filesystem::remove(dir / "Resources" / "Levels" / "level_05.json");
        if (c.text != nullptr) WriteLevelText(5, c.text);
        // A model registered by an earlier boot must not be found by the lookup below.
        ServiceLocator::Clear();
        events.Clear();
        BootLevel(5);
        Step(30);  // the process goes on: frames keep running after the error

        EXPECT_FALSE(events.Has("LevelReady")) << events.Dump();
        EXPECT_EQ(ServiceLocator::FindAlive<Grid::GridModel>(), nullptr);
        EXPECT_FALSE(Controller().IsIdle()) << "no board to play";
        bool logged = false;
        for (const auto& line : log.Lines(Platform::LogLevel::Error)) {
            // A fragment is enough, since the logged line may say more. The log is not cleared in
            // this loop, but the four messages differ, so an earlier case's line cannot satisfy a
            // later one.
            logged = logged || line.find(c.message) != std::string::npos;
        }
        EXPECT_TRUE(logged) << "expected an error naming: " << c.message;
    }
}

}  // namespace
}  // namespace Match3::Core
