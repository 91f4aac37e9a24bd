// The light ball's selection: the cubes it takes are punched and flashed one after another, each at
// the moment the turn engine transforms it, before the blast.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Core/BoardEffects.h"
#include "Core/EventBus.h"
#include "Core/Events.h"
#include "Grid/CellPos.h"
#include "Platform/Math/Vector.h"
#include "Platform/Scene/Component.h"

namespace Match3::VFX {

class LightBallAnimator : public Platform::Component, public Core::IHighlightEffects {
public:
    // Scene configuration (the defaults give n x 0.05 + 0.2 s for n cells).
    void SetDelayBetweenCubes(float seconds) { _delayBetweenCubes = seconds; }
    void SetHighlightDuration(float seconds) { _highlightDuration = seconds; }
    void SetPostSelectionPause(float seconds) { _postSelectionPause = seconds; }
    void SetScalePunch(Platform::Vec3 punch) { _scalePunch = punch; }
    void SetFlashTint(Platform::Color tint) { _flashTint = tint; }

    // Cell k (from 0) is highlighted, and reaches `onEachHighlight`, at k x the delay; cells without a
    // tile (or without a view) keep their slot. Completes the post-selection pause after the last slot.
    Core::ViewTween PlayHighlightSequence(const std::vector<Grid::CellPos>& cells,
                                          std::function<void(Grid::CellPos)> onEachHighlight) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLevelReady(const Core::LevelReadyEvent& evt);
    void Highlight(Grid::CellPos cell);

    float _delayBetweenCubes = 0.05f;
    float _highlightDuration = 0.15f;
    float _postSelectionPause = 0.2f;
    Platform::Vec3 _scalePunch{0.3f, 0.3f, 0.0f};
    Platform::Color _flashTint{1.0f, 1.0f, 1.0f, 1.0f};
    std::weak_ptr<Core::IGridView> _view;
    Core::Subscription _ready;
};

}  // namespace Match3::VFX
