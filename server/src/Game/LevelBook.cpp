// Built-in levels, parsed as the game parses its files.
#include "Game/LevelBook.h"

#include <map>

#include "Data/LevelLoader.h"
#include "Game/EmbeddedLevels.h"

namespace Match3::Server {

const Grid::LevelData* LevelBook::Find(int number) {
    // Parsed on first use; a level file the game could not read fails the server's first replay loudly.
    static const std::map<int, Grid::LevelData> levels = [] {
        std::map<int, Grid::LevelData> parsed;
        for (const EmbeddedLevel& level : EmbeddedLevels()) {
            parsed.emplace(level.number,
                           Data::LevelLoader::Parse(level.text, level.number, Data::LevelLoader::ResourcePath(level.number)));
        }
        return parsed;
    }();
    const auto found = levels.find(number);
    return found == levels.end() ? nullptr : &found->second;
}

}  // namespace Match3::Server
