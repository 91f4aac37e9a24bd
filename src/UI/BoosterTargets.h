// While a bought booster is armed, a soft pulsing light lies under every cube of the board it can be
// placed on, so the player sees where to tap; it goes when the booster is placed or the choice is
// cancelled.
#pragma once

#include <memory>
#include <vector>

#include "Platform/Render/Sprite.h"
#include "Platform/Scene/Component.h"

namespace Match3::Platform {
class SpriteRenderer;
}

namespace Match3::UI {

class BoosterTargets : public Platform::Component {
public:
    // Under the cubes, over the board's squares: the light glows around each cube that takes the booster.
    static constexpr int SortingOrder = -1;
    static constexpr float LowAlpha = 0.3f;
    static constexpr float HighAlpha = 0.7f;
    static constexpr double PulseSeconds = 1.1;
    static constexpr float CellShare = 0.97f;

    // The lights now shown, one per cell that takes the armed booster (empty while none is armed).
    std::vector<std::shared_ptr<Platform::SpriteRenderer>> Lights() const;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Platform::SpriteRenderer> Light(std::size_t index);
    void HideFrom(std::size_t index);

    Platform::SpriteRef _picture;
    std::vector<std::weak_ptr<Platform::SpriteRenderer>> _lights;
    std::size_t _shown = 0;
};

}  // namespace Match3::UI
