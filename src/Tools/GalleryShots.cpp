// The gallery's table and the level interface's shots. Every shot plays the real game from boot,
// through pointer input on the real buttons and cells.
#include "Tools/Gallery.h"

#include <stdexcept>

#include "Core/TransitionManager.h"
#include "GameLogic/BoardController.h"
#include "Grid/GridModel.h"
#include "Core/LevelSceneCoordinator.h"
#include "Platform/Engine/Engine.h"
#include "Tools/OnlineShots.h"
#include "Tools/ShellShots.h"
#include "Tools/ShotSession.h"
#include "UI/EconomyOverlay.h"
#include "UI/Shell/GameShell.h"
#include "UI/LevelGuide.h"

namespace Match3::Tools {
namespace {

using UI::EconomyOverlay;

constexpr const char* Level = Core::TransitionManager::LevelSceneName;
// Tries of a played-out level before a shot gives up on the outcome it needs.
constexpr int OutcomeTries = 40;

ShotSession::Setup OnLevel(int level, std::uint64_t seed = 7) {
    ShotSession::Setup setup;
    setup.level = level;
    setup.seed = seed;
    return setup;
}

// The first cube of the board from the top-left, where a player would put a booster.
Grid::CellPos FirstCube(ShotSession& game) {
    const auto coordinator = game.GetEngine().FindFirst<Core::LevelSceneCoordinator>();
    if (!coordinator || !coordinator->Model()) throw std::runtime_error("no level on the board");
    const Grid::GridModel& model = *coordinator->Model();
    for (int row = model.Rows() - 1; row >= 0; --row) {
        for (int col = 0; col < model.Columns(); ++col) {
            if (model.GetCell(row, col).IsCube()) return {col, row};
        }
    }
    throw std::runtime_error("no cube on the board");
}

// Plays level 1 with new seeds until it ends the way asked; `withoutStore` takes the store overlay
// away first, as in a scene built without one.
template <class Then>
void PlayUntil(bool win, bool withoutStore, const Then& then, bool withoutShell = false) {
    for (int attempt = 1; attempt <= OutcomeTries; ++attempt) {
        ShotSession game(OnLevel(1, static_cast<std::uint64_t>(attempt)));
        game.Boot(Level);
        if (withoutShell) {
            if (const auto shell = UI::GameShell::Current()) shell->Destroy();
            game.Step();
        }
        if (withoutStore) {
            if (const auto overlay = EconomyOverlay::Current()) overlay->Destroy();
            game.Step();
        }
        game.PlayOut(win);
        if (win ? game.Won() : game.Lost()) {
            then(game);
            return;
        }
    }
    throw std::runtime_error(std::string("level 1 never ended in a ") + (win ? "win" : "loss"));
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

void Failure(const std::filesystem::path& file) {
    PlayUntil(false, false, [&file](ShotSession& game) {
        game.Wait(0.3f);
        game.Save(file);
    });
}

void BoosterArmed(const std::filesystem::path& file) {
    ShotSession game(OnLevel(7));
    game.Boot(Level);
    game.TapButton(EconomyOverlay::RocketLabel);
    game.Wait(0.3f);
    game.Save(file);
}

void BoosterArmedCells(const std::filesystem::path& file) {
    ShotSession game(OnLevel(7));
    game.Boot(Level);
    game.TapButton(EconomyOverlay::BombLabel);
    // The lights at the top of their pulse.
    game.Wait(0.55f);
    game.Save(file);
}

void BoosterPlaced(const std::filesystem::path& file) {
    ShotSession game(OnLevel(7));
    game.Boot(Level);
    game.TapButton(EconomyOverlay::BombLabel);
    game.Wait(0.2f);
    game.TapCell(FirstCube(game));
    // Mid-pulse of the placed bomb.
    game.Step(3);
    game.Save(file);
}

void Hint(const std::filesystem::path& file) {
    ShotSession game(OnLevel(7));
    game.Boot(Level);
    // Idle until the first hint (8 s after the guide began); the pulse is at its largest a few frames in.
    game.Wait(static_cast<float>(UI::LevelGuide::FirstIdleSeconds) - 2.0f);
    for (int i = 0; i < 240; ++i) {
        game.Step();
        const auto overlay = EconomyOverlay::Current();
        const auto line = overlay ? overlay->GuidanceText() : nullptr;
        if (line && (line->Text() == UI::LevelGuide::SwapHint || line->Text() == UI::LevelGuide::TapHint)) break;
    }
    game.Step(2);
    game.Save(file);
}

void WinPopup(const std::filesystem::path& file) {
    PlayUntil(
        true, false,
        [&file](ShotSession& game) {
            game.Wait(1.8f);  // the popup grows in, then the three stars
            game.Save(file);
        },
        true);
}

void LosePopup(const std::filesystem::path& file) {
    PlayUntil(
        false, true,
        [&file](ShotSession& game) {
            game.Wait(0.5f);
            game.Save(file);
        },
        true);
}

// A shot taken on another window shape.
std::function<void(const std::filesystem::path&)> On(ShotSession::Screen screen,
                                                     void (*take)(const std::filesystem::path&)) {
    return [screen, take](const std::filesystem::path& file) {
        const ShotSession::ScreenScope scope(screen);
        take(file);
    };
}

constexpr ShotSession::Screen Landscape{1280, 720};
constexpr ShotSession::Screen Tablet{768, 1024};

}  // namespace

const std::vector<GalleryShot>& GalleryShots() {
    static const std::vector<GalleryShot> shots = [] {
        std::vector<GalleryShot> all = {
            {"level-hud", "level 7 during play: the HUD bar, goal strip, toolbar, guidance line and status bar", LevelHud},
            {"store", "the store dialog opened from the toolbar", Store},
            {"failure", "out of moves: the failure dialog over the kept board", Failure},
            {"booster-armed", "the rocket armed from the toolbar, waiting for a cube", BoosterArmed},
            {"booster-armed-cells", "the bomb armed: a light on every cell that takes it", BoosterArmedCells},
            {"booster-placed", "a bought bomb placed on a cube, mid-pulse", BoosterPlaced},
            {"hint", "the guide pulsing and lighting a possible move after 8 s without activity", Hint},
            {"win-popup", "the fallback win popup with its stars (no shell)", WinPopup},
            {"lose-popup", "the fallback lose popup (no shell, no store overlay)", LosePopup},
            {"level-hud-landscape", "level 7 in a 1280 x 720 window", On(Landscape, LevelHud)},
            {"store-landscape", "the store dialog in a 1280 x 720 window", On(Landscape, Store)},
            {"failure-landscape", "the failure dialog in a 1280 x 720 window", On(Landscape, Failure)},
            {"store-tablet", "the store dialog in a 768 x 1024 window", On(Tablet, Store)},
        };
        for (auto& shot : ShellShots()) all.push_back(std::move(shot));
        for (auto& shot : OnlineShots()) all.push_back(std::move(shot));
        return all;
    }();
    return shots;
}

}  // namespace Match3::Tools
