// The level's heads-up bar, built by code at the top of the screen: the level number (with "ZOR" on
// every fifth level), the moves left in large type, and the place of the round pause button. The
// goals stand once, in the goal strip under the bar. It only listens.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Core/EventBus.h"
#include "Core/Events.h"
#include "Platform/Math/Vector.h"
#include "Platform/Scene/Component.h"
#include "Platform/Text/TextLabel.h"

namespace Match3::Platform {
class Button;
class GameObject;
}  // namespace Match3::Platform

namespace Match3::UI {

class ModernHud : public Platform::Component {
public:
    static constexpr const char* RootName = "Modern gameplay HUD";
    static constexpr const char* ElementName = "HUD element";
    static constexpr int SortOrder = 75;
    // The bar's height in reference units (it hangs from the top edge), and its gold rule's.
    static constexpr float BarHeight = 310.0f;
    static constexpr float RuleHeight = 7.0f;
    // Centres below the top edge and right of the top centre, in reference units: the level line at
    // the left, the moves in the middle, the round pause button with its word under it at the right.
    static constexpr float LevelX = -320.0f;
    static constexpr float MovesX = 40.0f;
    static constexpr float MovesY = -150.0f;
    static constexpr const char* PauseLabel = "DURAKLAT";
    static constexpr const char* PausePicture = "Mendrel/Icons/Pause";
    static constexpr float PauseDiameter = 150.0f;
    static constexpr float PauseX = 420.0f;
    static constexpr float PauseY = -150.0f;
    // A wide window: the bar is the left column; the level line and the pause button stand at its top,
    // their centres this far below the top edge, and the moves this far above the column's middle,
    // level with the board's.
    static constexpr float WideLevelY = -67.2f;
    static constexpr float WidePauseY = -215.0f;
    static constexpr float WideMovesY = 0.0f;

    // "BOLUM 10  ·  ZOR" on every fifth level, else "BOLUM 11".
    static std::string LevelText(int level);

    // The pause button on `parent` (a canvas that takes touches) in its place for the window's shape.
    static std::shared_ptr<Platform::Button> PauseButton(const std::shared_ptr<Platform::GameObject>& parent,
                                                         std::function<void()> action);

    void Moves(const Core::MovesChangedEvent& e);

    std::shared_ptr<Platform::TextLabel> LevelLabel() const { return level.lock(); }
    std::shared_ptr<Platform::TextLabel> MovesLabel() const { return moves.lock(); }
    std::shared_ptr<Platform::GameObject> Root() const { return root.lock(); }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Build();
    void ShowMoves(std::int32_t remaining);

    std::weak_ptr<Platform::TextLabel> moves;
    std::weak_ptr<Platform::GameObject> root;
    std::weak_ptr<Platform::TextLabel> level;
    Core::Subscriptions subscriptions;
};

}  // namespace Match3::UI
