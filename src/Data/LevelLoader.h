// Level files: "Levels/level_NN" in the resource store, JSON mapped onto LevelData and size-checked.
#pragma once

#include <string>
#include <string_view>

#include "Grid/LevelData.h"

namespace Match3::Data {

class LevelLoader {
public:
    // Reads the level from the current resource store. Throws std::runtime_error when the file is
    // missing, is not a level record, or has a bad size.
    static Grid::LevelData Load(int levelNumber);

    // The text-to-record step of Load, without the resource store. `path` names the file in messages
    // ("Levels/level_07"); `levelNumber` is the number asked for, used in the size messages.
    static Grid::LevelData Parse(std::string_view text, int levelNumber, const std::string& path);

    // "Levels/level_07": the number with at least two digits.
    static std::string ResourcePath(int levelNumber);
    // "Resources/Levels/level_07.json", the file as messages name it.
    static std::string FileName(const std::string& path);
};

}  // namespace Match3::Data
