// The gallery's table and the level interface's shots.
#include "Tools/Gallery.h"

#include "Core/TransitionManager.h"
#include "Tools/OnlineShots.h"
#include "Tools/ShellShots.h"
#include "Tools/ShotSession.h"
#include "UI/EconomyOverlay.h"

namespace Match3::Tools {
namespace {

using UI::EconomyOverlay;

constexpr const char* Level = Core::TransitionManager::LevelSceneName;

ShotSession::Setup OnLevel(int level) {
    ShotSession::Setup setup;
    setup.level = level;
    return setup;
}

void LevelHud(const std::filesystem::path& file) {
    ShotSession game(OnLevel(7));
    game.Boot(Level);
    game.Save(file);
}

void Store(const std::filesystem::path& file) {
    ShotSession game(OnLevel(7));
    game.Boot(Level);
    game.TapButton(EconomyOverlay::StoreLabel);
    game.Wait(0.3f);
    game.Save(file);
}

}  // namespace

const std::vector<GalleryShot>& GalleryShots() {
    static const std::vector<GalleryShot> shots = [] {
        std::vector<GalleryShot> all = {
            {"level-hud", "level 7 during play: the HUD bar, toolbar, guidance line and status bar", LevelHud},
            {"store", "the store dialog opened from the toolbar", Store},
        };
        for (auto& shot : ShellShots()) all.push_back(std::move(shot));
        for (auto& shot : OnlineShots()) all.push_back(std::move(shot));
        return all;
    }();
    return shots;
}

}  // namespace Match3::Tools
