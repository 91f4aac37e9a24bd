// The picture of one board cell's content: one sprite sized to the cell, with the small animations the
// board uses (slide, bump, fall, landing bounce, creation pulse).
#pragma once

#include <memory>

#include "Core/BoardView.h"
#include "Grid/Cell.h"
#include "Grid/View/TileViewTemplate.h"
#include "Platform/Math/Vector.h"
#include "Platform/Render/SpriteRenderer.h"
#include "Platform/Scene/Component.h"
#include "Platform/Tween/Sequence.h"

namespace Match3::Grid {

class TileView : public Platform::Component, public Core::ITileView {
public:
    // The picture's longer side covers this share of a cell.
    static constexpr float FitShare = 0.82f;
    static constexpr float SwapDuration = 0.15f;
    static constexpr float InvalidLegDuration = 0.12f;
    static constexpr float CreationDuration = 0.22f;
    static constexpr float HintDuration = 0.9f;
    static constexpr float HintPunch = 0.24f;
    static constexpr int HintWobbles = 4;
    static constexpr float LandDuration = 0.16f;
    // Tints of ice, drawn as a cyan stone.
    static constexpr Platform::Color Ice2Tint{0.35f, 1.0f, 1.0f, 1.0f};
    static constexpr Platform::Color Ice1Tint{0.8f, 1.0f, 1.0f, 1.0f};

    // A clone of `tileTemplate`: a child object of `parent` with a sprite renderer and a tile, at
    // `worldPos`, unrotated.
    static std::shared_ptr<TileView> Instantiate(const TileTemplate& tileTemplate, Platform::GameObject& parent,
                                                 Platform::Vec3 worldPos);

    // Pictures configured on the template.
    TilePictures Pictures;

    // The renderer on the tile's own object; null when it has none.
    std::shared_ptr<Platform::SpriteRenderer> GetSpriteRenderer() const { return _renderer.lock(); }

    void SetCellSize(float size);
    float CellSize() const { return _cellSize; }
    Platform::Vec3 NaturalScale() const { return _naturalScale; }
    // What the last UpdateVisual showed.
    CellType Shown() const { return _shown; }

    void UpdateVisual(const Cell& cell) override;
    // A scale pulse; not stored, not returned.
    void AnimateCreation() override;
    // A strong wobbling pulse, well beyond the creation pop, over HintDuration.
    void AnimateHint() override;
    // A slide to `target`.
    Core::ViewTween AnimateSwap(Platform::Vec3 target);
    // There and back again; kept as the active sequence.
    std::shared_ptr<Platform::Sequence> AnimateInvalid(Platform::Vec3 target);
    // A straight accelerating drop lasting |dy| x durationPerUnit, at least minDuration.
    Core::ViewTween AnimateFall(Platform::Vec3 target, float durationPerUnit, float minDuration);
    // A widen-and-flatten bounce; kept as the active sequence (see ActiveSequence). Earlier movement goes on.
    void AnimateLand() override;
    // Stops every tween on the tile's object and renderer without completing it and restores the rest scale.
    void KillAllTweens();
    // Rest scale and full alpha (the tint's colour is kept).
    void ResetToDefaults();

    const std::shared_ptr<Platform::Sequence>& ActiveSequence() const { return _activeSequence; }

protected:
    void Awake() override;

private:
    void Fit();
    // The pulse and the bounce both swing the scale around its rest: a new one replaces the old one, so
    // neither starts from a scale the other left mid-swing.
    void StartScalePunch(Platform::Vec3 punch, float duration, bool asActiveSequence, int vibrato = 1);

    std::weak_ptr<Platform::SpriteRenderer> _renderer;
    std::shared_ptr<Platform::Sequence> _activeSequence;
    std::weak_ptr<Platform::Tween> _scalePunch;
    Platform::Vec3 _naturalScale{1.0f, 1.0f, 1.0f};
    float _cellSize = 0.0f;
    CellType _shown = CellType::Empty;
};

}  // namespace Match3::Grid
