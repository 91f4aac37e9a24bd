// One JSON object per bus event for the tool's output: {"event":<record name>, then the record's
// fields by name and in declaration order}. Cell types by name, positions as {"x","y"}, world points
// as {"x","y","z"}, goal maps as objects in insertion order; the level-ready record carries the level
// data, not the model or the view.
#pragma once

#include "Core/Events.h"
#include "Platform/Data/JsonMapper.h"

namespace Match3::Tools {

using Json = Platform::JsonMapper::Json;

Json PosJson(Grid::CellPos pos);
// Rounded to 1e-4, so float noise does not reach the text.
Json PointJson(Platform::Vec3 point);
Json GoalsJson(const Core::GoalMap& goals);
Json TypeJson(Grid::CellType type);

Json EventJson(const Core::LevelReadyEvent& evt);
Json EventJson(const Core::GoalCountsEvent& evt);
Json EventJson(const Core::GoalUpdatedEvent& evt);
Json EventJson(const Core::MovesChangedEvent& evt);
Json EventJson(const Core::TileClearedEvent& evt);
Json EventJson(const Core::TilePoppedEvent& evt);
Json EventJson(const Core::PowerUpCreatedEvent& evt);
Json EventJson(const Core::PowerUpActivatedEvent& evt);
Json EventJson(const Core::SwipedEvent& evt);
Json EventJson(const Core::TappedEvent& evt);
Json EventJson(const Core::GameWonEvent& evt);
Json EventJson(const Core::GameLostEvent& evt);
Json EventJson(const Core::BoardReshuffledEvent& evt);

}  // namespace Match3::Tools
