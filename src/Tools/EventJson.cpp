// JSON records of the bus events.
#include "Tools/EventJson.h"

#include <cmath>
#include <string>

namespace Match3::Tools {
namespace {

// Starts a record with its name, so "event" goes in before any field; the overloads below then add
// their fields in the order they should be read.
Json Named(const char* name) {
    Json out = Json::object();
    out["event"] = name;
    return out;
}

double Rounded(float value) {
    const double r = std::round(static_cast<double>(value) * 10000.0) / 10000.0;
    return r == 0.0 ? 0.0 : r;  // no "-0.0"
}

}  // namespace

Json PosJson(Grid::CellPos pos) { return Json{{"x", pos.x}, {"y", pos.y}}; }

Json PointJson(Platform::Vec3 point) {
    return Json{{"x", Rounded(point.x)}, {"y", Rounded(point.y)}, {"z", Rounded(point.z)}};
}

Json TypeJson(Grid::CellType type) { return std::string(Grid::ToString(type)); }

// Starting from an object rather than a bare value makes an empty goal map come out as {} and not
// null. A goal whose count has reached 0 is still written.
Json GoalsJson(const Core::GoalMap& goals) {
    Json out = Json::object();
    for (const auto& [type, count] : goals) out[std::string(Grid::ToString(type))] = count;
    return out;
}

Json EventJson(const Core::LevelReadyEvent& evt) {
    Json out = Named("LevelReadyEvent");
    out["Data"] = Platform::JsonMapper::ToJsonValue(evt.Data);
    return out;
}

Json EventJson(const Core::GoalCountsEvent& evt) {
    Json out = Named("GoalCountsEvent");
    out["Counts"] = GoalsJson(evt.Counts);
    return out;
}

// Same shape as the goal counts record but under the key "Remaining", so a reader has to go by the
// event name first.
Json EventJson(const Core::GoalUpdatedEvent& evt) {
    Json out = Named("GoalUpdatedEvent");
    out["Remaining"] = GoalsJson(evt.Remaining);
    return out;
}

Json EventJson(const Core::MovesChangedEvent& evt) {
    Json out = Named("MovesChangedEvent");
    out["Remaining"] = evt.Remaining;
    return out;
}

Json EventJson(const Core::TileClearedEvent& evt) {
    Json out = Named("TileClearedEvent");
    out["ObstacleType"] = TypeJson(evt.ObstacleType);
    out["GridPos"] = PosJson(evt.GridPos);
    return out;
}

// The cell type sits under "Type" here, but under "ObstacleType" in the cleared record; the keys
// follow each record's own field names.
Json EventJson(const Core::TilePoppedEvent& evt) {
    Json out = Named("TilePoppedEvent");
    out["Type"] = TypeJson(evt.Type);
    out["GridPos"] = PosJson(evt.GridPos);
    return out;
}

Json EventJson(const Core::PowerUpCreatedEvent& evt) {
    Json out = Named("PowerUpCreatedEvent");
    out["WorldPos"] = PointJson(evt.WorldPos);
    out["Type"] = TypeJson(evt.Type);
    return out;
}

// Type before position, the reverse of the created record, because each follows its own
// declaration order.
Json EventJson(const Core::PowerUpActivatedEvent& evt) {
    Json out = Named("PowerUpActivatedEvent");
    out["PowerUpType"] = TypeJson(evt.PowerUpType);
    out["WorldPos"] = PointJson(evt.WorldPos);
    return out;
}

Json EventJson(const Core::SwipedEvent& evt) {
    Json out = Named("SwipedEvent");
    out["From"] = PosJson(evt.From);
    out["To"] = PosJson(evt.To);
    return out;
}

Json EventJson(const Core::TappedEvent& evt) {
    Json out = Named("TappedEvent");
    out["Cell"] = PosJson(evt.Cell);
    return out;
}

// These records have no fields, so the name is the whole object: {"event":"GameWonEvent"}. They
// still need their overloads, since the recorder picks one by type for each event it handles.
Json EventJson(const Core::GameWonEvent&) { return Named("GameWonEvent"); }
Json EventJson(const Core::GameLostEvent&) { return Named("GameLostEvent"); }
Json EventJson(const Core::BoardReshuffledEvent&) { return Named("BoardReshuffledEvent"); }

}  // namespace Match3::Tools
