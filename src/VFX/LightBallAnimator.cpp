// Highlight sequences: a callback and an interval per cell, then the closing pause.
#include "VFX/LightBallAnimator.h"

#include "Core/EventBus.h"
#include "Core/ServiceLocator.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Render/SpriteRenderer.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Tween/TweenManager.h"

namespace Match3::VFX {

void LightBallAnimator::OnEnable() {
    _ready = Core::EventBus::Subscribe<Core::LevelReadyEvent>(this, &LightBallAnimator::OnLevelReady);
}

void LightBallAnimator::OnDisable() { _ready.Reset(); }

void LightBallAnimator::OnLevelReady(const Core::LevelReadyEvent& evt) {
    _view = evt.View;
    auto self = Self<LightBallAnimator>();
    Core::ServiceLocator::Register<LightBallAnimator>(self);
    Core::ServiceLocator::Register<Core::IHighlightEffects>(std::static_pointer_cast<Core::IHighlightEffects>(self));
}

Core::ViewTween LightBallAnimator::PlayHighlightSequence(const std::vector<Grid::CellPos>& cells,
                                                         std::function<void(Grid::CellPos)> onEachHighlight) {
    auto sequence = GetEngine().Tweens().CreateSequence();
    // Every cell keeps its slot and reaches the callback even when the board's view has gone: the turn
    // engine transforms the cells there, and skipping that would change the blast, not only its picture.
    const std::weak_ptr<LightBallAnimator> self = Self<LightBallAnimator>();
    for (const Grid::CellPos cell : cells) {
        sequence->AppendCallback([self, cell, onEachHighlight] {
            if (onEachHighlight) onEachHighlight(cell);
            if (auto animator = Platform::LockAlive(self)) animator->Highlight(cell);
        });
        sequence->AppendInterval(_delayBetweenCubes);
    }
    sequence->AppendInterval(_postSelectionPause);
    return sequence;
}

void LightBallAnimator::Highlight(Grid::CellPos cell) {
    auto view = _view.lock();
    if (!view) return;
    // The tile's picture lives on its scene object: the tile view is a component beside its renderer.
    auto tile = std::dynamic_pointer_cast<Platform::Component>(view->GetTileView(cell.y, cell.x));
    if (!tile || !tile->IsAlive()) return;
    auto& tweens = GetEngine().Tweens();
    tweens.PunchScale(tile->Object().weak_from_this(), _scalePunch, _highlightDuration, 1, 0.5f);
    if (auto renderer = tile->Object().GetComponent<Platform::SpriteRenderer>()) {
        tweens.Color(renderer, _flashTint, _highlightDuration * 0.5f)->SetLoops(2, Platform::LoopType::Yoyo);
    }
}

}  // namespace Match3::VFX
