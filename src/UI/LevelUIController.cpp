// Goal entries, moves, and the win and loss flows.
#include "UI/LevelUIController.h"

#include <string>

#include "Core/EventBus.h"
#include "Core/TransitionManager.h"
#include "Data/MendrelEconomy.h"
#include "Data/SaveSystem.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Tween/TweenManager.h"
#include "UI/EconomyOverlay.h"
#include "UI/ShellLink.h"
#include "Wallet/Wallet.h"

namespace Match3::UI {

using Grid::CellType;

// Paired with OnDisable, which drops all five subscriptions, so enabling the component again does
// not make a handler run twice.
void LevelUIController::OnEnable() {
    _subscriptions.Add(Core::EventBus::Subscribe(this, &LevelUIController::OnGoalCounts));
    _subscriptions.Add(Core::EventBus::Subscribe(this, &LevelUIController::OnMovesChanged));
    _subscriptions.Add(Core::EventBus::Subscribe(this, &LevelUIController::OnGoalUpdated));
    _subscriptions.Add(Core::EventBus::Subscribe(this, &LevelUIController::OnGameWon));
    _subscriptions.Add(Core::EventBus::Subscribe(this, &LevelUIController::OnGameLost));
}

void LevelUIController::OnDisable() { _subscriptions.Reset(); }

void LevelUIController::Start() {
    if (auto popup = _winPopup.lock()) popup->SetActive(false);
    if (auto popup = _losePopup.lock()) popup->SetActive(false);
}

// Returns a reference to the controller's own field, so it must not outlive the controller. Both
// ice stages share one icon, and a type with no test of its own ends at the vase.
const Platform::SpriteRef& LevelUIController::IconFor(CellType type) const {
    if (type == CellType::Box) return _boxIcon;
    if (type == CellType::Ice1 || type == CellType::Ice2) return _iceIcon ? _iceIcon : _stoneIcon;
    if (type == CellType::Stone) return _stoneIcon;
    return _vaseIcon;
}

// Rebuilds the whole list from the event. Without a container or a template it returns first and
// leaves the present entries as they are.
void LevelUIController::OnGoalCounts(const Core::GoalCountsEvent& e) {
    const auto container = _goalContainer.lock();
    if (!container || !_goalEntryTemplate) return;
    for (const auto& child : container->GetTransform().Children()) child->Destroy();
    // Emptied together with the old children, so a later count update cannot reach an entry from
    // the previous list.
    _goalEntries.clear();
    for (const auto& [type, count] : e.Counts) {
        auto entry = _goalEntryTemplate(container);
        // A goal whose entry could not be made is left out of the map, and OnGoalUpdated then
        // passes over it.
        if (!entry) continue;
        entry->Setup(IconFor(type), GoalEntryUI::Name(type), count);
        _goalEntries[type] = entry;
    }
}

void LevelUIController::OnMovesChanged(const Core::MovesChangedEvent& e) {
    if (auto text = _movesText.lock()) text->SetText(std::to_string(e.Remaining));
}

// Changes only the types the event lists; the others keep their count. An entry may have been
// destroyed while the map still holds it, hence the IsAlive test.
void LevelUIController::OnGoalUpdated(const Core::GoalUpdatedEvent& e) {
    for (const auto& [type, count] : e.Remaining) {
        const auto found = _goalEntries.find(type);
        if (found != _goalEntries.end() && found->second && found->second->IsAlive()) found->second->UpdateCount(count);
    }
}

// The result arrives through a callback, so the level number is captured by value and the
// controller by a weak handle. The shell is looked up when the outcome comes, not when the win is
// sent. The controller's own popup appears only for a settled win without a shell.
void LevelUIController::OnGameWon(const Core::GameWonEvent& e) {
    // Read before anything unlocks the next level.
    const int completed = Data::SaveSystem::GetCurrentLevel();
    // The one place a win is settled.
    Wallet::Current().SettleWin(e.Moves, [completed, self = Handle<LevelUIController>()](const Wallet::Outcome& outcome) {
        const auto shell = ShellLink::Current();
        if (outcome.ok) {
            if (shell) {
                shell->Victory(completed);
            } else if (const auto controller = self.lock(); controller && controller->IsAlive()) {
                controller->ShowWinPopup();
            }
            return;
        }
        // A refusal: the retry fetches the balances again rather than sending the win again.
        if (shell) shell->NetworkFailure(outcome.message, [] { Wallet::Current().Resync(); });
    });
}

void LevelUIController::OnGameLost(const Core::GameLostEvent&) {
    if (const auto overlay = EconomyOverlay::Current()) {
        overlay->ShowFailure();
        return;
    }
    // The empty function means nothing follows the growth.
    if (const auto popup = _losePopup.lock()) GrowIn(popup, {});
}

// The popup is activated and set to zero width and height before the tween starts, so it grows
// from nothing. OutBack carries it slightly past full size before it settles. `then` may be empty
// and is attached only when set.
void LevelUIController::GrowIn(const std::shared_ptr<Platform::GameObject>& popup, std::function<void()> then) {
    popup->SetActive(true);
    popup->GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
    auto tween = GetEngine().Tweens().Scale(popup->weak_from_this(), 1.0f, PopupGrowSeconds);
    tween->SetEase(Platform::Ease::OutBack);
    if (then) tween->OnComplete(std::move(then));
}

// The stars wait for the popup's growth to finish, and the handle covers a controller destroyed in
// the meantime.
void LevelUIController::ShowWinPopup() {
    const auto popup = _winPopup.lock();
    if (!popup) return;
    GrowIn(popup, [self = Handle<LevelUIController>()] {
        if (const auto controller = self.lock(); controller && controller->IsAlive()) controller->AnimateStars();
    });
}

// Star i starts at i × 0.25 seconds and grows for 0.8, so the growths overlap: three stars start
// at 0, 0.25 and 0.5, and the last is done at about 1.3. All are shrunk to nothing in this one
// pass, before the later ones start.
void LevelUIController::AnimateStars() {
    for (std::size_t i = 0; i < _winStars.size(); ++i) {
        const auto star = _winStars[i].lock();
        if (!star) continue;  // a missing star keeps its place in the timing
        star->GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
        const Platform::ObjectHandle handle = star->weak_from_this();
        // The scene may be torn down during the delay, so both the controller and the star are
        // checked again when the call runs.
        GetEngine().Tweens().DelayedCall(static_cast<float>(i) * StarStepSeconds, [handle, self = Handle<LevelUIController>()] {
            const auto controller = self.lock();
            if (!controller || !controller->IsAlive() || handle.expired()) return;
            controller->GetEngine().Tweens().Scale(handle, 1.0f, StarGrowSeconds)->SetEase(Platform::Ease::OutBack);
        });
    }
}

// Begin decides the destination: the level scene when it succeeds, the main scene when it refuses.
void LevelUIController::OnNextLevelClicked() {
    if (Data::MendrelEconomy::Begin()) {
        Core::TransitionManager::LoadLevelScene(GetEngine());
    } else {
        Core::TransitionManager::LoadMainScene(GetEngine());
    }
}

// The loss is settled before the next attempt begins. From there a retry takes the same path as
// the next-level button, so it too can end in the main scene.
void LevelUIController::OnRetryClicked() {
    Wallet::Current().SettleLoss();
    OnNextLevelClicked();
}

// Leaving settles the loss as a retry does, but starts no new attempt.
void LevelUIController::OnHomeClicked() {
    Wallet::Current().SettleLoss();
    Core::TransitionManager::LoadMainScene(GetEngine());
}

}  // namespace Match3::UI
