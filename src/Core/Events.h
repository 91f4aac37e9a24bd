// Every event record carried by the event bus, plus RocketFiredEvent, the beam record passed in lists.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/BoardView.h"
#include "Core/OrderedMap.h"
#include "Grid/CellPos.h"
#include "Grid/CellType.h"
#include "Grid/GridModel.h"
#include "Grid/LevelData.h"
#include "Platform/Math/Vector.h"

namespace Match3::Core {

// Goal counts by obstacle type, iterated in insertion order.
using GoalMap = OrderedMap<Grid::CellType, std::int32_t>;

struct LevelReadyEvent {
    std::shared_ptr<Grid::GridModel> Model;
    std::shared_ptr<IGridView> View;
    Grid::LevelData Data;
    // The attempt's stream the board was drawn from; the turn engine's refills and rule draws go on
    // from it. Null: the turn engine starts a stream of its own.
    std::shared_ptr<Grid::LevelStream> Stream = nullptr;
};

struct GoalCountsEvent {
    GoalMap Counts;
};

struct GoalUpdatedEvent {
    GoalMap Remaining;
};

struct MovesChangedEvent {
    std::int32_t Remaining = 0;
};

struct TileClearedEvent {
    Grid::CellType ObstacleType = Grid::CellType::Empty;
    Grid::CellPos GridPos;
};

struct TilePoppedEvent {
    Grid::CellType Type = Grid::CellType::Empty;
    Grid::CellPos GridPos;
};

struct PowerUpCreatedEvent {
    Platform::Vec3 WorldPos;
    Grid::CellType Type = Grid::CellType::Empty;
};

struct PowerUpActivatedEvent {
    Grid::CellType PowerUpType = Grid::CellType::Empty;
    Platform::Vec3 WorldPos;
};

struct SwipedEvent {
    Grid::CellPos From;
    Grid::CellPos To;
};

struct TappedEvent {
    Grid::CellPos Cell;
};

struct GameWonEvent {
    // The attempt's moves as the turn engine carried them out, one token a move: what the server replays.
    std::string Moves;
};
struct GameLostEvent {};
struct BoardReshuffledEvent {};

// Never published on the bus: the turn engine hands lists of these to the power-up effects.
struct RocketFiredEvent {
    Grid::CellType RocketType = Grid::CellType::HorizontalRocket;
    Grid::CellPos GridPos;
    float Scale = 0.4f;
};

}  // namespace Match3::Core
