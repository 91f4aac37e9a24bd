// Level building and goal inference.
#include "Grid/View/LevelBuilder.h"

#include "Core/EventBus.h"
#include "GameLogic/Rules/LevelRules.h"
#include "Platform/Diagnostics/Errors.h"
#include "Platform/Diagnostics/Log.h"
#include "Platform/System/Random.h"

namespace Match3::Grid {
// Each With method stores its argument and returns this same builder, so the calls chain in any
// order before Build. Calling one again replaces the earlier value.
LevelBuilder& LevelBuilder::WithLevelData(LevelData data) {
    _data = std::move(data);
    return *this;
}

LevelBuilder& LevelBuilder::WithGridModel(std::shared_ptr<GridModel> model) {
    _model = std::move(model);
    return *this;
}

LevelBuilder& LevelBuilder::WithGridView(std::weak_ptr<Core::IGridView> view) {
    _view = std::move(view);
    return *this;
}

LevelBuilder& LevelBuilder::WithStream(std::shared_ptr<LevelStream> stream) {
    _stream = std::move(stream);
    return *this;
}

// All three checks come before anything is changed, so a missing input leaves the model untouched.
void LevelBuilder::Build() {
    if (!_data) throw Platform::InvalidOperationError("LevelData not set.");
    if (!_model) throw Platform::InvalidOperationError("GridModel not set.");
    // The locked pointer keeps the view alive until Build returns, even if its scene lets go of it
    // meanwhile.
    const auto view = _view.lock();
    if (!view) throw Platform::InvalidOperationError("GridView not set.");

    const LevelData& data = *_data;
    // A stream made here stays in the builder, so a second Build draws on from it instead of
    // seeding a new one.
    if (!_stream) _stream = std::make_shared<LevelStream>(Platform::Random().Next());
    // The model has to be filled first: both the view and the goal count read their cells from it.
    _model->Initialize(data, *_stream);
    view->BuildView(*_model);
    Announce(data, *_model);
}

void LevelBuilder::Announce(const LevelData& data, const GridModel& model) {
    const Core::GoalMap goals = InferGoals(model);
    Core::EventBus::Publish(Core::GoalCountsEvent{goals});

    Platform::Log::Info("[LevelBuilder] Level " + std::to_string(data.level_number) + " loaded — " +
                        std::to_string(data.grid_width) + "×" + std::to_string(data.grid_height) + " grid, " +
                        std::to_string(data.move_count) + " moves. Goals: " + GoalSummary(goals));
}

Core::GoalMap LevelBuilder::InferGoals(const GridModel& model) {
    Core::GoalMap goals;
    // Assignment, not addition: this relies on GoalCounts giving one total per type, since a
    // repeated type would overwrite the earlier count.
    for (const auto& [type, count] : GameLogic::LevelRules::GoalCounts(model)) goals[type] = count;
    return goals;
}

std::string LevelBuilder::GoalSummary(const Core::GoalMap& goals) {
    if (goals.empty()) return "none";
    std::string text;
    for (const auto& [type, count] : goals) {
        // The separator goes in front of each entry except the first, so none trails at the end.
        if (!text.empty()) text += ", ";
        text += std::string(ToString(type)) + "×" + std::to_string(count);
    }
    return text;
}

}  // namespace Match3::Grid
