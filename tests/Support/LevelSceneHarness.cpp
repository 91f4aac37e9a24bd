// The headless level-scene harness: level files, seeds, event lines, stepping and the view check.
#include "Support/LevelSceneHarness.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "Core/BoosterPlacement.h"
#include "Core/EventBus.h"
#include "Core/ServiceLocator.h"
#include "Data/AccountState.h"
#include "Data/MendrelRewards.h"
#include "Grid/CellTypeParser.h"
#include "Grid/View/LevelBuilder.h"
#include "Platform/Storage/ResourceStore.h"
#include "Platform/System/Random.h"
#include "Platform/Tween/TweenManager.h"
#include "Scenes/GameScenes.h"
#include "Support/BoardPicture.h"

namespace Match3::Testing {
namespace {

using Grid::CellPos;
using Grid::CellType;

// Runs a level without a window from a picture written as a level file, and lets tests drive it
// and read back what happened. The fixture points the stores at a temporary folder, boots the
// scene, publishes swipes and taps on the event bus and steps the engine until it is at rest.
// EventRecorder turns bus events into text lines, which tests filter and MovesLeft parses. Both
// waiting methods end by comparing the view with the model, so a drift between them shows up after
// any wait. Levels must be written after SetUp and before they are booted.
std::string Name(CellType type) { return std::string(Grid::ToString(type)); }

// The cell of a world point of the zero-time view's default layout (origin (-4, -5), cell size 1).
std::string CellOf(Platform::Vec3 world) {
    using View = Core::ZeroTimeBoardView;
    // Rounding to the nearest cell absorbs small float errors that truncation would turn into a
    // neighbouring cell. World (-1, -3) gives column 3 and row 2.
    const int col = static_cast<int>(std::lround((world.x - View::DefaultOrigin.x) / View::DefaultCellSize));
    const int row = static_cast<int>(std::lround((world.y - View::DefaultOrigin.y) / View::DefaultCellSize));
    return CellPos{col, row}.ToString();
}

}  // namespace

// --- EventRecorder ---

void EventRecorder::Attach() {
    // A second call while attached does nothing; otherwise each event would be recorded twice.
    if (!_subscriptions.Empty()) return;
    using Core::EventBus;
    _subscriptions.Add(EventBus::Subscribe<Core::LevelReadyEvent>(this, &EventRecorder::OnLevelReady));
    _subscriptions.Add(EventBus::Subscribe<Core::GoalCountsEvent>(this, &EventRecorder::OnGoalCounts));
    _subscriptions.Add(EventBus::Subscribe<Core::GoalUpdatedEvent>(this, &EventRecorder::OnGoalUpdated));
    _subscriptions.Add(EventBus::Subscribe<Core::MovesChangedEvent>(this, &EventRecorder::OnMovesChanged));
    _subscriptions.Add(EventBus::Subscribe<Core::TileClearedEvent>(this, &EventRecorder::OnTileCleared));
    _subscriptions.Add(EventBus::Subscribe<Core::TilePoppedEvent>(this, &EventRecorder::OnTilePopped));
    _subscriptions.Add(EventBus::Subscribe<Core::PowerUpCreatedEvent>(this, &EventRecorder::OnPowerUpCreated));
    _subscriptions.Add(EventBus::Subscribe<Core::PowerUpActivatedEvent>(this, &EventRecorder::OnPowerUpActivated));
    _subscriptions.Add(EventBus::Subscribe<Core::SwipedEvent>(this, &EventRecorder::OnSwiped));
    _subscriptions.Add(EventBus::Subscribe<Core::TappedEvent>(this, &EventRecorder::OnTapped));
    _subscriptions.Add(EventBus::Subscribe<Core::GameWonEvent>(this, &EventRecorder::OnGameWon));
    _subscriptions.Add(EventBus::Subscribe<Core::GameLostEvent>(this, &EventRecorder::OnGameLost));
    _subscriptions.Add(EventBus::Subscribe<Core::BoardReshuffledEvent>(this, &EventRecorder::OnBoardReshuffled));
}

// Only the subscriptions go. The recorded lines stay readable, and a later Attach appends to them.
void EventRecorder::Detach() { _subscriptions.Reset(); }

// The braces select the initializer_list overload. Without them this method would call itself
// forever.
std::vector<std::string> EventRecorder::Only(std::string_view prefix) const { return Only({prefix}); }

// Keeps the order in which events were recorded. Prefixes are plain text, so "Goal" picks both
// GoalCounts and GoalUpdated lines, and an empty prefix picks every line.
std::vector<std::string> EventRecorder::Only(std::initializer_list<std::string_view> prefixes) const {
    std::vector<std::string> result;
    for (const auto& line : _lines) {
        for (const auto prefix : prefixes) {
            if (line.compare(0, prefix.size(), prefix) == 0) {
                result.push_back(line);
                // A line that matches several prefixes is still added once.
                break;
            }
        }
    }
    return result;
}

std::string EventRecorder::Dump() const {
    std::string out;
    for (const auto& line : _lines) out += line + "\n";
    return out;
}

void EventRecorder::OnLevelReady(const Core::LevelReadyEvent& e) {
    _lines.push_back("LevelReady " + std::to_string(e.Data.level_number));
}
void EventRecorder::OnGoalCounts(const Core::GoalCountsEvent& e) {
    _lines.push_back("GoalCounts " + Grid::LevelBuilder::GoalSummary(e.Counts));
}
void EventRecorder::OnGoalUpdated(const Core::GoalUpdatedEvent& e) {
    _lines.push_back("GoalUpdated " + Grid::LevelBuilder::GoalSummary(e.Remaining));
}
void EventRecorder::OnMovesChanged(const Core::MovesChangedEvent& e) {
    // MovesLeft reads the number back out of this text, so the wording and the single blank must
    // change in both places.
    _lines.push_back("MovesChanged " + std::to_string(e.Remaining));
}
void EventRecorder::OnTileCleared(const Core::TileClearedEvent& e) {
    _lines.push_back("TileCleared " + Name(e.ObstacleType) + " " + e.GridPos.ToString());
}
void EventRecorder::OnTilePopped(const Core::TilePoppedEvent& e) {
    _lines.push_back("TilePopped " + Name(e.Type) + " " + e.GridPos.ToString());
}
void EventRecorder::OnPowerUpCreated(const Core::PowerUpCreatedEvent& e) {
    // The event carries a world position, so the cell is worked out from the default layout. With
    // another origin or cell size the recorded cell would be wrong.
    _lines.push_back("PowerUpCreated " + Name(e.Type) + " " + CellOf(e.WorldPos));
}
void EventRecorder::OnPowerUpActivated(const Core::PowerUpActivatedEvent& e) {
    _lines.push_back("PowerUpActivated " + Name(e.PowerUpType) + " " + CellOf(e.WorldPos));
}
void EventRecorder::OnSwiped(const Core::SwipedEvent& e) {
    _lines.push_back("Swiped " + e.From.ToString() + " " + e.To.ToString());
}
void EventRecorder::OnTapped(const Core::TappedEvent& e) { _lines.push_back("Tapped " + e.Cell.ToString()); }
void EventRecorder::OnGameWon(const Core::GameWonEvent&) { _lines.emplace_back("GameWon"); }
void EventRecorder::OnGameLost(const Core::GameLostEvent&) { _lines.emplace_back("GameLost"); }
void EventRecorder::OnBoardReshuffled(const Core::BoardReshuffledEvent&) { _lines.emplace_back("BoardReshuffled"); }

// --- Level files ---

std::string LevelCodeOf(CellType type) {
    // Only types with a case here can be written to a level file. A picture containing "." makes a
    // valid board, yet LevelJson throws for it because Empty has no case.
    switch (type) {
        case CellType::Red: return "r";
        case CellType::Green: return "g";
        case CellType::Blue: return "b";
        case CellType::Yellow: return "y";
        case CellType::Box: return "bo";
        case CellType::Stone: return "s";
        case CellType::Vase1: return "v";
        case CellType::Ice2: return "ice";
        case CellType::HorizontalRocket: return "hro";
        case CellType::VerticalRocket: return "vro";
        case CellType::TNT: return "tnt";
        case CellType::LightBall: return "lb";
        case CellType::Lightning: return "zap";
        default: throw std::invalid_argument("No level-file code for " + Name(type));
    }
}

std::string LevelJson(int number, std::string_view picture, int moves) {
    const Grid::GridModel board = MakeBoard(picture);
    nlohmann::json grid = nlohmann::json::array();
    // The grid is one flat list, bottom row first and left to right. A picture with "r g" above "b
    // y" is written as b, y, r, g.
    for (int row = 0; row < board.Rows(); ++row) {
        for (int col = 0; col < board.Columns(); ++col) grid.push_back(LevelCodeOf(board.GetCell(row, col).Type));
    }
    nlohmann::json level = {{"level_number", number},
                            {"grid_width", board.Columns()},
                            {"grid_height", board.Rows()},
                            {"move_count", moves},
                            {"grid", grid}};
    return level.dump();
}

// Draws from a stream of its own, so the first entry is that stream's first cube. A count of zero
// or less gives an empty list.
std::vector<CellType> PreviewCubes(std::uint64_t seed, int count) {
    // The attempt's stream is seeded with the process seed the fixture sets.
    Grid::LevelStream stream(seed);
    std::vector<CellType> cubes;
    for (int i = 0; i < count; ++i) cubes.push_back(stream.DrawCube().Type);
    return cubes;
}

// --- LevelSceneFixture ---

void LevelSceneFixture::SetUp() {
    // The bus, the locator and the registrations are shared by the whole process, so whatever an
    // earlier test left there is dropped before this one sets up its own.
    Core::EventBus::Clear();
    Core::ServiceLocator::Clear();
    Data::AccountState::Register({});
    Core::BoosterPlacement::Register({});
    Platform::PreferenceStore::SetCurrent(std::make_shared<Platform::PreferenceStore>(dir / "prefs.json"));
    // The folder has to exist before a level is written, because opening an output file does not
    // create missing directories.
    std::filesystem::create_directories(dir / "Resources" / "Levels");
    Platform::ResourceStore::SetCurrent(std::make_shared<Platform::ResourceStore>(dir / "Resources"));
    Seed(DefaultSeed);
}

void LevelSceneFixture::TearDown() {
    // The recorder lets go of its subscriptions before the bus itself is cleared.
    events.Detach();
    Core::EventBus::Clear();
    Core::ServiceLocator::Clear();
    Core::BoosterPlacement::Register({});
    Data::AccountState::Register({});
    // The seed and the current resource store are set for the process, not for this object, so
    // they are reset here to keep them out of later tests.
    Platform::Random::SetProcessSeed(std::nullopt);
    Platform::ResourceStore::SetCurrent(nullptr);
}

void LevelSceneFixture::WriteLevel(int number, std::string_view picture, int moves) {
    WriteLevelText(number, LevelJson(number, picture, moves));
}

void LevelSceneFixture::WriteLevelText(int number, const std::string& text) {
    std::string name = std::to_string(number);
    // Numbers below ten get a leading zero: 7 becomes level_07.json, while 12 and 123 stay as they
    // are.
    if (name.size() < 2) name.insert(0, "0");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when the method returns. An existing file for the same level is replaced.
    std::ofstream(dir / "Resources" / "Levels" / ("level_" + name + ".json")) << text;
}

void LevelSceneFixture::Seed(std::uint64_t seed) {
    Platform::Random::SetProcessSeed(seed);
}

void LevelSceneFixture::SetStreak(int streak) {
    // Goes to whichever preference store is current, which is the temporary one once SetUp has
    // run.
    Platform::PreferenceStore::Current().SetInt(Data::MendrelRewards::StreakKey, streak);
}

// Boots without stepping, so a test can look at or change things before the first tick. StartLevel
// is the variant that also runs until the board is idle.
void LevelSceneFixture::BootLevel(int level) {
    Scenes::RegisterGameScenes(engine, Scenes::LevelSceneConfig{.debugLevelOverride = level});
    // Old subscriptions must go first: Attach returns at once while it holds any, and after a
    // second boot the recorder would keep entries for a bus that has since been emptied.
    events.Detach();
    engine.Boot("LevelScene");
    // After the bootstrapper has emptied the bus, before the coordinator starts the level.
    events.Attach();
}

void LevelSceneFixture::StartLevel(int level) {
    BootLevel(level);
    StepUntilIdle();
}

void LevelSceneFixture::Step(int ticks) {
    for (int i = 0; i < ticks; ++i) engine.Step(Platform::FixedStep);
}

// Steps at least once, even with a limit of zero, so that work started by a boot or a published
// move gets a tick before idleness is judged. The result is therefore never below 1.
int LevelSceneFixture::StepUntilIdle(int maxTicks) {
    int ticks = 0;
    do {
        Step();
        ++ticks;
    } while (!Controller().IsIdle() && ticks < maxTicks);
    // A timeout marks the test as failed but does not stop it. The recorded events are printed to
    // show how far the level got.
    EXPECT_TRUE(Controller().IsIdle()) << "not idle after " << ticks << " ticks\n" << events.Dump();
    ExpectViewMirrorsModel();
    return ticks;
}

// Waits for the running tweens to end, whereas StepUntilIdle waits for the controller. Neither
// condition is checked by the other method.
int LevelSceneFixture::StepUntilSettled(int maxTicks) {
    int ticks = 0;
    do {
        Step();
        ++ticks;
    } while (engine.Tweens().ActiveCount() > 0 && ticks < maxTicks);
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0u) << "still animating after " << ticks << " ticks";
    ExpectViewMirrorsModel();
    return ticks;
}

// Publishes straight to the bus, with no pointer input involved. An attached recorder hears it
// too, so a "Swiped" line appears among the events. Nothing is stepped here; the caller does that.
void LevelSceneFixture::Swipe(CellPos from, CellPos to) { Core::EventBus::Publish(Core::SwipedEvent{from, to}); }

void LevelSceneFixture::Tap(CellPos cell) { Core::EventBus::Publish(Core::TappedEvent{cell}); }

// Looked up on every call instead of being cached, and a missing controller throws, so the waiting
// loops can use the result without a null check.
GameLogic::BoardController& LevelSceneFixture::Controller() const {
    auto controller = engine.FindFirst<GameLogic::BoardController>();
    if (!controller) throw std::runtime_error("The level scene has no BoardController");
    return *controller;
}

Core::ZeroTimeBoardView& LevelSceneFixture::View() const {
    auto view = engine.FindFirst<Core::ZeroTimeBoardView>();
    if (!view) throw std::runtime_error("The level scene has no ZeroTimeBoardView");
    return *view;
}

// Comes from the service locator, not from the engine's scene, so it throws until a model has been
// registered there.
Grid::GridModel& LevelSceneFixture::Model() const {
    auto model = Core::ServiceLocator::FindAlive<Grid::GridModel>();
    if (!model) throw std::runtime_error("No GridModel registered");
    return *model;
}

std::string LevelSceneFixture::Board() const { return DrawBoard(Model()); }

// Reads the newest "MovesChanged" line, so "MovesChanged 12" gives 12 from position 13 on. Before
// any such event the answer is -1, which tests can tell from 0 moves left.
int LevelSceneFixture::MovesLeft() const {
    const auto lines = events.Only("MovesChanged");
    if (lines.empty()) return -1;
    return std::stoi(lines.back().substr(std::string("MovesChanged ").size()));
}

void LevelSceneFixture::ExpectViewMirrorsModel() const {
    const Grid::GridModel& model = Model();
    const Core::ZeroTimeBoardView& view = View();
    // A size mismatch leaves this method at once, since comparing cell by cell would make no sense
    // on grids of different shape.
    ASSERT_EQ(view.Rows(), model.Rows());
    ASSERT_EQ(view.Columns(), model.Columns());
    std::ostringstream mismatches;
    for (int row = 0; row < model.Rows(); ++row) {
        for (int col = 0; col < model.Columns(); ++col) {
            const CellType type = model.GetCell(row, col).Type;
            const auto shown = view.ShownAt(row, col);
            // An empty cell counts as mirrored when the view has no tile there. A tile on an empty
            // cell, or none on a filled one, falls through to the report.
            if (type == CellType::Empty && !shown) continue;
            if (shown && *shown == type) continue;
            // Differences are collected instead of failing at the first, so one message lists
            // every wrong cell, column before row, followed by the model's picture.
            mismatches << "  (" << col << ", " << row << "): model " << Name(type) << ", view "
                       << (shown ? Name(*shown) : std::string("no tile")) << "\n";
        }
    }
    EXPECT_TRUE(mismatches.str().empty()) << "view differs from model:\n" << mismatches.str() << Board();
}

}  // namespace Match3::Testing
