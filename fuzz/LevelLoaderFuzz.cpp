// Feeds arbitrary bytes to level loading: the level text parser, the cell code parser and the grid
// model, then runs the board rules once over every board that loads. Anything but the documented
// errors (std::runtime_error from the loader, std::invalid_argument for codes and sizes) is a finding.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Data/LevelLoader.h"
#include "GameLogic/Rules/GravitySystem.h"
#include "GameLogic/Rules/MatchFinder.h"
#include "Grid/CellTypeParser.h"
#include "Grid/GridModel.h"
#include "Grid/View/LevelBuilder.h"
#include "Platform/Diagnostics/Log.h"

namespace {

using namespace Match3;

void Exercise(Grid::GridModel& model) {
    (void)Grid::LevelBuilder::InferGoals(model);
    (void)GameLogic::MatchFinder().FindAllMatches(model);
    const GameLogic::GravitySystem gravity;
    Grid::GridModel settled = model;
    std::vector<GameLogic::FallMove> settledFalls;
    gravity.Settle(settled, settledFalls, ~std::uint64_t{0});
    auto falls = gravity.CalculateFalls(model);
    gravity.ApplyFalls(model, falls);
    Grid::LevelStream stream(1);
    (void)gravity.FillFromTop(model, stream);
}

// The whole input as a level file.
void LevelText(std::string_view text) {
    Grid::LevelData data;
    try {
        data = Data::LevelLoader::Parse(text, 1, "Levels/fuzz");
    } catch (const std::runtime_error&) {
        return;
    }
    Grid::GridModel model;
    try {
        Grid::LevelStream stream(1);
        model.Initialize(data, stream);
    } catch (const std::invalid_argument&) {
        return;
    }
    Exercise(model);
}

// The input as one cell code.
void CellCode(std::string_view text) {
    try {
        Grid::LevelStream stream(1);
        (void)Grid::CellTypeParser::Parse(std::string(text), stream);
    } catch (const std::invalid_argument&) {
    }
}

// The input as a raw record: two 32-bit sides, then codes separated by commas, straight into the model
// without the loader's checks.
void RawLevel(const std::uint8_t* bytes, std::size_t size) {
    if (size < 8) return;
    Grid::LevelData data;
    std::memcpy(&data.grid_width, bytes, 4);
    std::memcpy(&data.grid_height, bytes + 4, 4);
    if (size > 8 && bytes[8] != 0xff) {
        data.grid.emplace();
        std::string code;
        for (std::size_t i = 9; i < size; ++i) {
            if (bytes[i] == ',') {
                data.grid->push_back(code);
                code.clear();
            } else {
                code.push_back(static_cast<char>(bytes[i]));
            }
        }
        data.grid->push_back(code);
    }
    Grid::GridModel model;
    try {
        Grid::LevelStream stream(1);
        model.Initialize(data, stream);
    } catch (const std::invalid_argument&) {
        return;
    }
    Exercise(model);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const bool quiet = [] {
        Platform::Log::SetEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    LevelText(text);
    CellCode(text);
    RawLevel(bytes, size);
    return 0;
}
