// Level loading from the resource store.
#include "Data/LevelLoader.h"

#include <stdexcept>

#include "Platform/Storage/ResourceStore.h"

namespace Match3::Data {
// Fetches a level's text from the current resource store and hands it to Parse, throwing first if
// the store has none under that path.
Grid::LevelData LevelLoader::Load(int levelNumber) {
    const std::string path = ResourcePath(levelNumber);
    const auto text = Platform::ResourceStore::Current().LoadText(path);
    if (!text) throw std::runtime_error("Level file not found at " + FileName(path));
    return Parse(*text, levelNumber, path);
}

}  // namespace Match3::Data
