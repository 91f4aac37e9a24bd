// Play button wiring.
#include "UI/MainMenuController.h"

#include "Core/TransitionManager.h"
#include "Data/MendrelEconomy.h"
#include "Platform/Diagnostics/Log.h"
#include "UI/CanvasPointerTargets.h"
#include "UI/EconomyOverlay.h"

namespace Match3::UI {

void MainMenuController::Awake() { CanvasPointerTargets::Install(GetEngine()); }

void MainMenuController::Start() {
    const auto button = _playButton.lock();
    if (!button || !button->IsAlive()) {
        Platform::Log::Warning("[MainMenuController] No play button assigned.");
        return;
    }
    // The button may outlive this controller (another object's child); a dead controller ignores taps.
    button->AddClickListener([self = Handle<MainMenuController>()] {
        // The handle is locked at the tap, not when the listener is added. A component can still
        // be reachable after it was destroyed, so IsAlive is asked as well.
        const auto controller = self.lock();
        if (controller && controller->IsAlive()) controller->OnPlayClicked();
    });
}

void MainMenuController::OnPlayClicked() {
    // Begin comes before the load, so a refused attempt leaves the player in the menu. If no
    // overlay exists either, the tap ends without any sign.
    if (!Data::MendrelEconomy::Begin()) {
        if (const auto overlay = EconomyOverlay::Current()) overlay->ShowShop(NoLivesText);
        return;
    }
    Core::TransitionManager::LoadLevelScene(GetEngine());
}

}  // namespace Match3::UI
