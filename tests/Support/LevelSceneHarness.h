// Drives the real level scene headless for turn-engine tests: level files written from board pictures
// into a temporary resource folder, a temporary preference store, seeded random streams, an event
// recorder on every event type, and stepping helpers that check the view still mirrors the model.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Core/EventBus.h"
#include "Core/Events.h"
#include "Core/ZeroTimeBoardView.h"
#include "GameLogic/BoardController.h"
#include "Grid/CellPos.h"
#include "Grid/GridModel.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Support/TestSupport.h"

namespace Match3::Testing {

// One line per event while attached, e.g. "MovesChanged 4", "TilePopped Red (2, 0)",
// "PowerUpCreated HorizontalRocket (3, 0)", "TileCleared Box (1, 1)", "GoalUpdated Box×0",
// "PowerUpActivated TNT (4, 2)", "GameWon". World points are written as the cells of the zero-time
// view's default layout.
class EventRecorder {
public:
    EventRecorder() = default;
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    void Attach();
    void Detach();
    void Clear() { _lines.clear(); }

    const std::vector<std::string>& Lines() const { return _lines; }
    // The lines that start with `prefix` ("TilePopped"), in order.
    std::vector<std::string> Only(std::string_view prefix) const;
    // The lines that start with any of the prefixes, in order.
    std::vector<std::string> Only(std::initializer_list<std::string_view> prefixes) const;
    std::size_t Count(std::string_view prefix) const { return Only(prefix).size(); }
    bool Has(std::string_view prefix) const { return Count(prefix) > 0; }
    // Every line, one per row, for failure messages.
    std::string Dump() const;

private:
    void OnLevelReady(const Core::LevelReadyEvent& e);
    void OnGoalCounts(const Core::GoalCountsEvent& e);
    void OnGoalUpdated(const Core::GoalUpdatedEvent& e);
    void OnMovesChanged(const Core::MovesChangedEvent& e);
    void OnTileCleared(const Core::TileClearedEvent& e);
    void OnTilePopped(const Core::TilePoppedEvent& e);
    void OnPowerUpCreated(const Core::PowerUpCreatedEvent& e);
    void OnPowerUpActivated(const Core::PowerUpActivatedEvent& e);
    void OnSwiped(const Core::SwipedEvent& e);
    void OnTapped(const Core::TappedEvent& e);
    void OnGameWon(const Core::GameWonEvent& e);
    void OnGameLost(const Core::GameLostEvent& e);
    void OnBoardReshuffled(const Core::BoardReshuffledEvent& e);

    std::vector<std::string> _lines;
    Core::Subscriptions _subscriptions;
};

// The level-file code of a board picture code; throws for codes a level file cannot hold (".", "v2", "ice1").
std::string LevelCodeOf(Grid::CellType type);
// A level file's JSON text for a board picture (top row first).
std::string LevelJson(int number, std::string_view picture, int moves);

// The first `count` cubes of an attempt seeded with `seed`: what a level started under that process
// seed draws for its random cells and refills.
std::vector<Grid::CellType> PreviewCubes(std::uint64_t seed, int count);

class LevelSceneFixture : public ::testing::Test {
protected:
    static constexpr std::uint64_t DefaultSeed = 1;

    void SetUp() override;
    void TearDown() override;

    // Writes Levels/level_NN.json from a board picture.
    void WriteLevel(int number, std::string_view picture, int moves);
    void WriteLevelText(int number, const std::string& text);
    // Seeds the cube stream and the process seed (call before Boot).
    void Seed(std::uint64_t seed);
    void SetStreak(int streak);

    // Loads the level scene on `level` (0: the saved level) and attaches the recorder; the level starts
    // on the first step.
    void BootLevel(int level);
    // BootLevel, then steps until the initial settle is over and the board is idle.
    void StartLevel(int level);

    // Steps until the board is idle, at most maxTicks; returns the ticks taken and checks the view.
    int StepUntilIdle(int maxTicks = 2000);
    // Steps until no tween is pending (a won or lost board never becomes idle); checks the view.
    int StepUntilSettled(int maxTicks = 2000);
    void Step(int ticks = 1);

    void Swipe(Grid::CellPos from, Grid::CellPos to);
    void Tap(Grid::CellPos cell);

    GameLogic::BoardController& Controller() const;
    Core::ZeroTimeBoardView& View() const;
    Grid::GridModel& Model() const;
    // The board as a picture (see Testing::DrawBoard).
    std::string Board() const;
    int MovesLeft() const;

    // Every cell: a tile exactly where the model holds something, showing the model's type.
    void ExpectViewMirrorsModel() const;

    TempDir dir;
    LogCapture log;
    EventRecorder events;
    Platform::Engine engine{Platform::EngineOptions{.headless = true, .renderEveryFrame = false}};
};

}  // namespace Match3::Testing
