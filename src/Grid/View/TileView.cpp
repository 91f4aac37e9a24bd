// Tile pictures, fitting and animations.
#include "Grid/View/TileView.h"

#include <algorithm>
#include <cmath>

#include "Grid/View/TileViewSheets.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Tween/TweenManager.h"

namespace Match3::Grid {
namespace {

using Platform::Color;
using Platform::SpriteRef;
using Platform::Vec3;

constexpr Color White{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

std::shared_ptr<TileView> TileView::Instantiate(const TileTemplate& tileTemplate, Platform::GameObject& parent,
                                                Vec3 worldPos) {
    auto object = parent.CreateChild(tileTemplate.Name);
    object->GetTransform().SetPosition(worldPos);
    object->GetTransform().SetLocalRotation(0.0f);
    // The renderer comes first: the tile finds it when it is created.
    object->AddComponent<Platform::SpriteRenderer>()->SetSortingOrder(tileTemplate.SortingOrder);
    auto tile = object->AddComponent<TileView>();
    // The pictures arrive after the tile is created, so Awake can't use them. Nothing is drawn
    // from them until UpdateVisual picks one.
    tile->Pictures = tileTemplate.Pictures;
    return tile;
}

// Caches the renderer weakly and takes the object's current scale as the rest scale, which holds
// until Fit can compute one from a sprite.
void TileView::Awake() {
    _renderer = Object().GetComponent<Platform::SpriteRenderer>();
    _naturalScale = GetTransform().LocalScale();
}

void TileView::SetCellSize(float size) {
    _cellSize = size;
    Fit();
}

// Runs after a change of cell size and after a change of picture, so the two may come in either
// order; until both are known it leaves the scale alone. A 2 by 1 sprite in a cell of size 1 gets
// 1 * 0.82 / 2 = 0.41, making its longer side 0.82.
void TileView::Fit() {
    const auto renderer = _renderer.lock();
    if (_cellSize <= 0.0f || !renderer || !renderer->GetSprite()) return;
    const Platform::Vec2 size = renderer->GetSprite()->Size();
    const float longer = std::max(size.x, size.y);
    // Written as a negated comparison so that a NaN size is turned away along with zero, before
    // the division.
    if (!(longer > 0.0f)) return;
    const float f = _cellSize * FitShare / longer;
    _naturalScale = {f, f, f};
    GetTransform().SetLocalScale(_naturalScale);
}

void TileView::UpdateVisual(const Cell& cell) {
    const TilePictures& p = Pictures;
    SpriteRef picture;
    Color tint = White;
    switch (cell.Type) {
        case CellType::Empty: break;
        case CellType::Red: picture = TileViewSheets::ModernTile(0, p.SpriteRed, p.SpriteBlue); break;
        case CellType::Green: picture = TileViewSheets::ModernTile(1, p.SpriteGreen, p.SpriteBlue); break;
        case CellType::Blue: picture = TileViewSheets::ModernTile(2, p.SpriteBlue, p.SpriteBlue); break;
        case CellType::Yellow: picture = TileViewSheets::ModernTile(3, p.SpriteYellow, p.SpriteBlue); break;
        case CellType::Box: picture = p.SpriteBox; break;
        case CellType::Stone: picture = p.SpriteStone; break;
        case CellType::Vase1: picture = p.SpriteVase1; break;
        case CellType::Vase2: picture = p.SpriteVase2; break;
        case CellType::HorizontalRocket: picture = TileViewSheets::Booster(0, p.SpriteHRocket); break;
        // Shares sheet picture 0 with the horizontal rocket; the rotation set further down turns
        // it upright.
        case CellType::VerticalRocket: picture = TileViewSheets::Booster(0, p.SpriteVRocket); break;
        case CellType::TNT: picture = TileViewSheets::Booster(1, p.SpriteTNT); break;
        case CellType::LightBall: picture = TileViewSheets::Booster(2, p.SpriteLightBall); break;
        case CellType::Lightning:
            // Two fallbacks are nested here: the lightning icon stands in for a missing booster
            // picture, and the light ball for a missing icon.
            picture = TileViewSheets::Booster(3, TileViewSheets::LightningIcon(p.SpriteLightBall, p.SpriteBlue));
            break;
        case CellType::Ice2:
            // Both ice stages and the stone use one sprite, so only the tint tells them apart.
            // Other types keep white, which clears a tint left by earlier content.
            picture = p.SpriteStone;
            tint = Ice2Tint;
            break;
        case CellType::Ice1:
            picture = p.SpriteStone;
            tint = Ice1Tint;
            break;
    }
    _shown = cell.Type;
    if (const auto renderer = _renderer.lock()) {
        renderer->SetSprite(std::move(picture));
        renderer->SetColor(tint);
        renderer->SetEnabled(cell.Type != CellType::Empty);
    }
    // The zero matters as much as the 90: a tile that showed a vertical rocket before must be
    // turned back for its new content.
    GetTransform().SetLocalRotation(cell.Type == CellType::VerticalRocket ? 90.0f : 0.0f);
    Fit();
}

// Shared by the pulse, hint and landing. The running punch is held only weakly, so one that has
// already gone simply fails to lock and there is nothing to replace.
void TileView::StartScalePunch(Vec3 punch, float duration, bool asActiveSequence, int vibrato) {
    auto& tweens = GetEngine().Tweens();
    if (const auto previous = _scalePunch.lock(); previous && previous->IsActive()) {
        previous->Kill();
        // Kill leaves the scale wherever the swing had reached, so the rest scale is put back
        // before the next punch starts from it.
        GetTransform().SetLocalScale(_naturalScale);
    }
    auto tween = tweens.PunchScale(Object().weak_from_this(), punch, duration, vibrato, 0.5f);
    _scalePunch = tween;
    if (asActiveSequence) {
        _activeSequence = tweens.CreateSequence();
        _activeSequence->Append(tween);
    }
}

void TileView::AnimateCreation() {
    if (!IsAlive()) return;
    StartScalePunch(_naturalScale * 0.1f, CreationDuration, false);
}

void TileView::AnimateHint() {
    if (!IsAlive()) return;
    // Wider than tall on the first swing, so the cube wobbles as it swells.
    StartScalePunch({_naturalScale.x * HintPunch, _naturalScale.y * HintPunch * 0.7f, 0.0f}, HintDuration, false,
                    HintWobbles);
}

void TileView::AnimateLand() {
    if (!IsAlive()) return;
    // Proportional to the rest scale, so the bounce looks the same at any cell size: at 0.5 the
    // swing is 0.04 in width and -0.03 in height.
    StartScalePunch({_naturalScale.x * 0.08f, _naturalScale.y * -0.06f, 0.0f}, LandDuration, true);
}

Core::ViewTween TileView::AnimateSwap(Vec3 target) {
    // Ends any earlier slide or fall first, as two moves would both write the position. The new
    // tween isn't stored; KillAllTweens finds it through its target object.
    KillAllTweens();
    auto tween = GetEngine().Tweens().Move(Object().weak_from_this(), target, SwapDuration);
    tween->SetEase(Platform::Ease::OutSine);
    return tween;
}

std::shared_ptr<Platform::Sequence> TileView::AnimateInvalid(Vec3 target) {
    KillAllTweens();
    auto& tweens = GetEngine().Tweens();
    // Read after the kill, which stops a move where it is, so the way back ends at the tile's
    // position at this moment.
    const Vec3 start = GetTransform().Position();
    auto there = tweens.Move(Object().weak_from_this(), target, InvalidLegDuration);
    there->SetEase(Platform::Ease::OutSine);
    auto back = tweens.Move(Object().weak_from_this(), start, InvalidLegDuration);
    back->SetEase(Platform::Ease::InSine);
    _activeSequence = tweens.CreateSequence();
    // Appended legs run one after the other, so the whole bump takes 2 * 0.12 = 0.24 seconds.
    _activeSequence->Append(there).Append(back);
    return _activeSequence;
}

Core::ViewTween TileView::AnimateFall(Vec3 target, float durationPerUnit, float minDuration) {
    KillAllTweens();
    const float distance = std::fabs(GetTransform().Position().y - target.y);
    // With 0.08 seconds per unit and a minimum of 0.18, a drop of 1 unit is raised from 0.08 to
    // 0.18, while 5 units take 0.40. Only the vertical distance counts.
    const float duration = std::max(distance * durationPerUnit, minDuration);
    auto tween = GetEngine().Tweens().Move(Object().weak_from_this(), target, duration);
    tween->SetEase(Platform::Ease::InSine);
    return tween;
}

void TileView::KillAllTweens() {
    if (!IsAlive()) return;
    auto& tweens = GetEngine().Tweens();
    // The object's address is the key here, matching the moves and punches, which are all created
    // with this object as their target.
    tweens.Kill(static_cast<const void*>(&Object()));
    if (const auto renderer = _renderer.lock()) tweens.Kill(renderer);
    if (_activeSequence) {
        _activeSequence->Kill();
        _activeSequence.reset();
    }
    // A punch may have been stopped mid-swing, so the scale is restored for whatever animation
    // comes next.
    GetTransform().SetLocalScale(_naturalScale);
}

// Stops no tweens itself: one still running would go on changing the scale, so call KillAllTweens
// first when the tile may be animating.
void TileView::ResetToDefaults() {
    if (!IsAlive()) return;
    GetTransform().SetLocalScale(_naturalScale);
    if (const auto renderer = _renderer.lock()) {
        Color colour = renderer->GetColor();
        colour.a = 1.0f;
        renderer->SetColor(colour);
    }
}

}  // namespace Match3::Grid
