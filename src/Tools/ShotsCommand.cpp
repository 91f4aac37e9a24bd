// shots: writes the gallery's pictures (all, or the ones named) into a folder.
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>

#include "Tools/Commands.h"
#include "Tools/Gallery.h"
#include "Tools/ShotSession.h"

namespace Match3::Tools {

// The names are checked before the folder is made or a shot is taken, so a misspelt one leaves
// nothing behind. The set drops names given twice.
void RunShots(const ShotsOptions& options, std::ostream& out, std::ostream& err) {
    const auto& shots = GalleryShots();
    std::set<std::string> wanted(options.only.begin(), options.only.end());
    for (const auto& name : wanted) {
        bool known = false;
        for (const auto& shot : shots) known = known || shot.name == name;
        if (!known) {
            std::string names;
            for (const auto& shot : shots) names += (names.empty() ? "" : ", ") + shot.name;
            throw std::invalid_argument("no shot named " + name + " (the shots are " + names + ")");
        }
    }
    std::error_code error;
    // A folder that already exists is not an error here.
    std::filesystem::create_directories(options.out, error);
    if (error) throw std::runtime_error("cannot make the folder " + options.out + ": " + error.message());

    // Held outside the if so that the chosen size lasts for the whole loop. A shot that opens its
    // own scope still overrides it for itself.
    std::optional<ShotSession::ScreenScope> screen;
    if (options.width > 0) screen.emplace(ShotSession::Screen{options.width, options.height});
    int failed = 0;
    for (const auto& shot : shots) {
        // An empty set means that all shots are taken.
        if (!wanted.empty() && !wanted.count(shot.name)) continue;
        const auto file = std::filesystem::path(options.out) / (shot.name + ".png");
        try {
            shot.take(file);
            out << file.string() << "  " << shot.what << '\n';
        } catch (const std::exception& e) {
            // A failed shot is counted and reported, and the rest are still taken; the throw after
            // the loop then makes the command fail as a whole.
            ++failed;
            err << "mendrel-tool: shot " << shot.name << " failed: " << e.what() << '\n';
        }
    }
    if (failed > 0) throw std::runtime_error(std::to_string(failed) + " shot(s) failed");
}

}  // namespace Match3::Tools
