// Level file texts to records, and their failure messages: pure, so the game's server reads the same
// files the same way.
#include "Data/LevelLoader.h"

#include <cstdint>
#include <stdexcept>

#include "Grid/Excerpt.h"
#include "Grid/GridModel.h"
#include "Platform/Data/JsonMapper.h"

namespace Match3::Data {
std::string LevelLoader::ResourcePath(int levelNumber) {
    // Widened so the magnitude of the lowest int is representable.
    const std::int64_t number = levelNumber;
    const std::int64_t magnitude = number < 0 ? -number : number;
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return std::string("Levels/level_") + (number < 0 ? "-" : "") + digits;
}

std::string LevelLoader::FileName(const std::string& path) { return "Resources/" + path + ".json"; }

Grid::LevelData LevelLoader::Parse(std::string_view text, int levelNumber, const std::string& path) {
    std::string reason;
    auto data = Platform::JsonMapper::FromJson<Grid::LevelData>(text, reason);
    if (!data) {
        // The reason may quote the file (a parser names the text it stopped at), so it is cut short.
        throw std::runtime_error("Failed to parse level JSON at " + FileName(path) + ": " +
                                 Grid::Excerpt(reason, 200));
    }

    const std::string level = "Level " + std::to_string(levelNumber) + ": ";
    const std::int32_t width = data->grid_width;
    const std::int32_t height = data->grid_height;
    // Sides are checked before they are multiplied, and the product is taken in 64 bits.
    if (width < 1 || height < 1 || width > Grid::GridModel::MaxSide || height > Grid::GridModel::MaxSide) {
        throw std::runtime_error(level + "grid size " + std::to_string(width) + "×" + std::to_string(height) +
                                 " is outside 1.." + std::to_string(Grid::GridModel::MaxSide) + " per side");
    }
    const std::int64_t expected = static_cast<std::int64_t>(width) * height;
    if (expected > Grid::GridModel::MaxCells) {
        throw std::runtime_error(level + "grid size " + std::to_string(width) + "×" + std::to_string(height) +
                                 " has more than " + std::to_string(Grid::GridModel::MaxCells) + " cells");
    }
    if (!data->grid) {
        throw std::runtime_error(level + "grid array is missing, expected " + std::to_string(expected) + " cells");
    }
    if (static_cast<std::int64_t>(data->grid->size()) != expected) {
        throw std::runtime_error(level + "grid array has " + std::to_string(data->grid->size()) + " cells, expected " +
                                 std::to_string(expected));
    }
    return std::move(*data);
}

}  // namespace Match3::Data
