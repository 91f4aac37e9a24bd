// Talks to the player during a level through the store overlay's guidance line: introduces the level,
// reports a free rearrangement of the board, and after a while without activity points at a possible
// move by pulsing its tiles. It only ever replaces text it wrote itself. All its times are real seconds.
#pragma once

#include <memory>
#include <cstddef>
#include <string>
#include <vector>

#include "Core/EventBus.h"
#include "Core/Events.h"
#include "Grid/CellPos.h"
#include "Platform/Math/Vector.h"
#include "Platform/Scene/Component.h"
#include "Platform/Text/TextLabel.h"

namespace Match3::Core {
class IGridView;
}
namespace Match3::GameLogic {
class BoardController;
}
namespace Match3::Platform {
class ParticleEmitter;
}

namespace Match3::UI {

class LevelGuide : public Platform::Component {
public:
    static constexpr int OverlayChecks = 8;
    static constexpr double IntroSeconds = 7.0;
    static constexpr double FirstIdleSeconds = 8.0;
    static constexpr double IdleSeconds = 7.0;
    static constexpr double HintSeconds = 2.0;
    static constexpr double HintEvery = 5.0;
    static constexpr double ReshuffleSeconds = 4.0;
    // Squared pixels the pointer must move in a frame to count as activity.
    static constexpr float MoveThreshold = 9.0f;
    // A hinted cube also glows: a soft gold light over it that swells twice, for this long.
    static constexpr float GlowSeconds = 0.9f;
    // Its size in cells.
    static constexpr float GlowCells = 1.35f;
    // Over the cubes (drawn at 0), under the board's bursts.
    static constexpr int GlowOrder = 5;

    static constexpr const char* StandingLine = "Hedefleri temizle  \u00B7  2x2: Yildirim  \u00B7  4'lu: Roket";
    static constexpr const char* ReshuffleText = "Hamle kalmadi. Taslar ucretsiz yeniden duzenlendi.";
    static constexpr const char* TapHint = "Guclendiriciye dokunarak etkinlestirebilirsin.";
    static constexpr const char* SwapHint = "Parlayan taslarla bir hamle yapabilirsin.";

    // The level's introduction tip.
    static std::string Intro(int level);
    // The whole introduction line: "BOLUM 5  ·  ZOR  |  <tip>".
    static std::string IntroLine(int level);

    // Shows `value` for `seconds`, then the standing line returns (if nobody else wrote meanwhile).
    void Toast(const std::string& value, double seconds);

    void Reshuffled(const Core::BoardReshuffledEvent& e);
    void Won(const Core::GameWonEvent& e);
    void Lost(const Core::GameLostEvent& e);

    // Whether it found the guidance line and is talking.
    bool Active() const { return !message.expired(); }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // One look for the store overlay's guidance line; true when found (then the guide begins).
    bool FindLine();
    // Lights the cube at `cell` with the `index`-th glow.
    void Glow(std::size_t index, Grid::CellPos cell, const Core::IGridView& grid);
    void Begin();
    double Now() const;

    std::weak_ptr<Platform::TextLabel> message;
    double idleUntil = 0.0;
    double nextHint = 0.0;
    std::weak_ptr<GameLogic::BoardController> board;
    std::weak_ptr<Core::IGridView> view;
    Platform::Vec2 lastPointer{};
    double toastUntil = 0.0;
    std::string ownedMessage;
    std::vector<std::weak_ptr<Platform::ParticleEmitter>> glows;
    Core::Subscriptions subscriptions;
};

}  // namespace Match3::UI
