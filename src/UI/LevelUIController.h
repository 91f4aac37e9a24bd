// The level's own interface component: the moves left, one goal entry per goal (its icon, count and
// name), and the end of the level. A win is recorded (locally, or on the game's server for a signed-in
// player) and handed to the shell's victory screen; a loss opens the store's failure dialog. Its own
// win and lose popups are the fallback for a scene without the shell or the store. Every scene
// reference is optional.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Core/EventBus.h"
#include "Core/Events.h"
#include "Grid/CellType.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Scene/Component.h"
#include "Platform/Text/TextLabel.h"
#include "Platform/UI/Button.h"
#include "UI/GoalEntryUI.h"

namespace Match3::Platform {
class GameObject;
}

namespace Match3::UI {

class LevelUIController : public Platform::Component {
public:
    // Makes one goal entry under a parent (what an editor would clone from a template object).
    using GoalEntryTemplate = std::function<std::shared_ptr<GoalEntryUI>(const std::shared_ptr<Platform::GameObject>&)>;

    static constexpr float PopupGrowSeconds = 0.3f;
    static constexpr float StarStepSeconds = 0.25f;
    static constexpr float StarGrowSeconds = 0.8f;

    // --- Scene configuration ---
    void SetMovesText(std::weak_ptr<Platform::TextLabel> text) { _movesText = std::move(text); }
    void SetGoalEntryTemplate(GoalEntryTemplate entry) { _goalEntryTemplate = std::move(entry); }
    void SetGoalContainer(std::weak_ptr<Platform::GameObject> container) { _goalContainer = std::move(container); }
    void SetIcons(Platform::SpriteRef box, Platform::SpriteRef stone, Platform::SpriteRef vase,
                  Platform::SpriteRef ice = nullptr) {
        _boxIcon = std::move(box);
        _stoneIcon = std::move(stone);
        _vaseIcon = std::move(vase);
        _iceIcon = std::move(ice);
    }
    void SetWinPopup(std::weak_ptr<Platform::GameObject> popup, std::vector<std::weak_ptr<Platform::GameObject>> stars,
                     std::weak_ptr<Platform::Button> nextLevel) {
        _winPopup = std::move(popup);
        _winStars = std::move(stars);
        _nextLevelButton = std::move(nextLevel);
    }
    void SetLosePopup(std::weak_ptr<Platform::GameObject> popup, std::weak_ptr<Platform::Button> retry) {
        _losePopup = std::move(popup);
        _retryButton = std::move(retry);
    }

    // --- Event handlers ---
    void OnGoalCounts(const Core::GoalCountsEvent& e);
    void OnMovesChanged(const Core::MovesChangedEvent& e);
    void OnGoalUpdated(const Core::GoalUpdatedEvent& e);
    void OnGameWon(const Core::GameWonEvent& e);
    void OnGameLost(const Core::GameLostEvent& e);

    // --- Button operations (bound by the scene) ---
    void OnNextLevelClicked();
    void OnRetryClicked();
    void OnHomeClicked();

    // The goal's icon: box, stone, ice (the stone's without an ice icon), vase (everything else).
    const Platform::SpriteRef& IconFor(Grid::CellType type) const;
    const std::map<Grid::CellType, std::shared_ptr<GoalEntryUI>>& GoalEntries() const { return _goalEntries; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void ShowWinPopup();
    void AnimateStars();
    void GrowIn(const std::shared_ptr<Platform::GameObject>& popup, std::function<void()> then);

    std::weak_ptr<Platform::TextLabel> _movesText;
    GoalEntryTemplate _goalEntryTemplate;
    std::weak_ptr<Platform::GameObject> _goalContainer;
    Platform::SpriteRef _boxIcon;
    Platform::SpriteRef _stoneIcon;
    Platform::SpriteRef _vaseIcon;
    Platform::SpriteRef _iceIcon;
    std::weak_ptr<Platform::GameObject> _winPopup;
    std::vector<std::weak_ptr<Platform::GameObject>> _winStars;
    std::weak_ptr<Platform::Button> _nextLevelButton;
    std::weak_ptr<Platform::GameObject> _losePopup;
    std::weak_ptr<Platform::Button> _retryButton;
    std::map<Grid::CellType, std::shared_ptr<GoalEntryUI>> _goalEntries;
    Core::Subscriptions _subscriptions;
};

}  // namespace Match3::UI
