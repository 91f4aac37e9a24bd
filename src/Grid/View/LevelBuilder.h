// One-shot level builder: fills the model from the level, has the view build its tiles, infers the
// goals from the obstacles on the board and announces them with GoalCountsEvent.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Core/BoardView.h"
#include "Core/Events.h"
#include "Grid/GridModel.h"
#include "Grid/LevelData.h"
#include "Grid/LevelStream.h"

namespace Match3::Grid {

class LevelBuilder {
public:
    LevelBuilder& WithLevelData(LevelData data);
    LevelBuilder& WithGridModel(std::shared_ptr<GridModel> model);
    // Held weakly: the view belongs to its scene and may be gone by the time Build runs.
    LevelBuilder& WithGridView(std::weak_ptr<Core::IGridView> view);
    // The attempt's stream the random cells are drawn from; without one, a stream seeded from the
    // operating system's random source.
    LevelBuilder& WithStream(std::shared_ptr<LevelStream> stream);

    // Throws Platform::InvalidOperationError "LevelData not set." / "GridModel not set." /
    // "GridView not set." (also when the view is no longer alive), checked in that order. An unknown
    // cell code propagates from GridModel::Initialize, leaving the view unbuilt.
    void Build();

    // The built board's goals: GoalCountsEvent and the log line of the loaded level.
    static void Announce(const LevelData& data, const GridModel& model);
    // Goal key counts of a board, keys in the order a scan from row 0 upward first meets them.
    static Core::GoalMap InferGoals(const GridModel& model);
    // "Box×6, Vase1×4", or "none" for no goals.
    static std::string GoalSummary(const Core::GoalMap& goals);

private:
    std::optional<LevelData> _data;
    std::shared_ptr<GridModel> _model;
    std::weak_ptr<Core::IGridView> _view;
    std::shared_ptr<LevelStream> _stream;
};

}  // namespace Match3::Grid
