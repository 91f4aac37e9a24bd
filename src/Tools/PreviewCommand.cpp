// preview: a level's starting board drawn headless by the software renderer, in the level screen
// of a small portrait window whose bar shows the moves and the goal strip the goals.
#include <filesystem>
#include <ostream>
#include <stdexcept>

#include "Core/TransitionManager.h"
#include "Platform/Storage/ResourceStore.h"
#include "Tools/Commands.h"
#include "Tools/LevelSource.h"
#include "Tools/ShotSession.h"

namespace Match3::Tools {

void RunPreview(const PreviewOptions& options, std::ostream& out, std::ostream&) {
    LevelSource level = [&] {
        try {
            return LevelSource::Open(options.level);
        } catch (const std::runtime_error& error) {
            throw std::invalid_argument(error.what());
        }
    }();
    const std::filesystem::path file(options.out);
    if (file.has_parent_path() && !std::filesystem::is_directory(file.parent_path())) {
        throw std::invalid_argument("no folder " + file.parent_path().string() + " for " + options.out);
    }
    Platform::ResourceStore::SetCurrent(level.Store());
    ShotSession::Setup setup;
    setup.width = options.width;
    setup.height = options.height;
    setup.level = level.SceneNumber();
    setup.seed = options.seed;
    ShotSession game(setup);
    game.Boot(Core::TransitionManager::LevelSceneName);
    game.Save(file);
    out << file.string() << "  " << options.level.Describe() << ", " << level.Data().move_count << " moves\n";
}

}  // namespace Match3::Tools
