// Level building and goal inference.
#include "Grid/View/LevelBuilder.h"

#include "Core/EventBus.h"
#include "Platform/Diagnostics/Errors.h"
#include "Platform/Diagnostics/Log.h"
#include "Platform/System/Random.h"

namespace Match3::Grid {
namespace {

// The goal a cell counts toward; each cell counts once whatever its layers.
std::optional<CellType> GoalKey(CellType type) {
    switch (type) {
        case CellType::Box: return CellType::Box;
        case CellType::Stone: return CellType::Stone;
        case CellType::Vase1:
        case CellType::Vase2: return CellType::Vase1;
        case CellType::Ice2:
        case CellType::Ice1: return CellType::Ice1;
        default: return std::nullopt;
    }
}

}  // namespace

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

void LevelBuilder::Build() {
    if (!_data) throw Platform::InvalidOperationError("LevelData not set.");
    if (!_model) throw Platform::InvalidOperationError("GridModel not set.");
    const auto view = _view.lock();
    if (!view) throw Platform::InvalidOperationError("GridView not set.");

    const LevelData& data = *_data;
    if (!_stream) _stream = std::make_shared<LevelStream>(Platform::Random().Next());
    _model->Initialize(data, *_stream);
    view->BuildView(*_model);

    const Core::GoalMap goals = InferGoals(*_model);
    Core::EventBus::Publish(Core::GoalCountsEvent{goals});

    Platform::Log::Info("[LevelBuilder] Level " + std::to_string(data.level_number) + " loaded — " +
                        std::to_string(data.grid_width) + "×" + std::to_string(data.grid_height) + " grid, " +
                        std::to_string(data.move_count) + " moves. Goals: " + GoalSummary(goals));
}

Core::GoalMap LevelBuilder::InferGoals(const GridModel& model) {
    Core::GoalMap goals;
    for (int row = 0; row < model.Rows(); ++row) {
        for (int col = 0; col < model.Columns(); ++col) {
            if (const auto key = GoalKey(model.GetCell(row, col)->Type)) ++goals[*key];
        }
    }
    return goals;
}

std::string LevelBuilder::GoalSummary(const Core::GoalMap& goals) {
    if (goals.empty()) return "none";
    std::string text;
    for (const auto& [type, count] : goals) {
        if (!text.empty()) text += ", ";
        text += std::string(ToString(type)) + "×" + std::to_string(count);
    }
    return text;
}

}  // namespace Match3::Grid
