// One rocket beam: a glow strip along the blasted line and two rocket heads (with optional trails)
// flying from the rocket's cell to both ends of the line. Pooled by JuiceController; active = in flight.
#pragma once

#include <memory>

#include "Core/BoardView.h"
#include "Platform/Math/Vector.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Scene/Component.h"

namespace Match3::Platform {
class GameObject;
class SpriteRenderer;
class TrailRenderer;
}  // namespace Match3::Platform

namespace Match3::VFX {

// The pictures and sizes a beam is built from (see RocketBeamVFX::Build).
struct RocketBeamLook {
    Platform::SpriteRef glow;  // one world unit square, stretched along the line
    Platform::SpriteRef left, right, up, down;
    float glowThickness = 1.0f;  // cross-axis thickness before the beam's scale, world units
    float trailWidth = 0.2f;     // world units; 0: no trails
    float trailTime = 0.15f;
    Platform::Color trailColor{1.0f, 0.75f, 0.3f, 0.8f};
    int sortingOrder = 50;  // glow; trails and heads are drawn above it
};

class RocketBeamVFX : public Platform::Component {
public:
    static constexpr float LaunchDuration = 0.35f;  // the heads' flight
    static constexpr float GlowInDuration = 0.05f;
    static constexpr float GlowOutDuration = 0.1f;
    static constexpr float GlowAlpha = 0.9f;

    // Builds a beam object under `parent`: "Glow", and "HeadA" / "HeadB" each with a trail.
    static std::shared_ptr<RocketBeamVFX> Build(const std::shared_ptr<Platform::GameObject>& parent,
                                                const RocketBeamLook& look);

    // Scene configuration. `thickness` is the glow's cross-axis size at beam scale 1; it is kept here,
    // never re-read from the glow, which every flight rescales.
    void SetBeamGlow(std::weak_ptr<Platform::SpriteRenderer> glow, float thickness);
    void SetHeads(std::weak_ptr<Platform::SpriteRenderer> headA, std::weak_ptr<Platform::SpriteRenderer> headB);
    void SetHeadSprites(Platform::SpriteRef left, Platform::SpriteRef right, Platform::SpriteRef up,
                        Platform::SpriteRef down);
    void SetTrails(std::weak_ptr<Platform::TrailRenderer> trailA, std::weak_ptr<Platform::TrailRenderer> trailB);

    float GlowThickness() const { return _glowThickness; }
    std::shared_ptr<Platform::SpriteRenderer> Glow() const { return _beamGlow.lock(); }
    std::shared_ptr<Platform::SpriteRenderer> HeadA() const { return _rendererA.lock(); }
    std::shared_ptr<Platform::SpriteRenderer> HeadB() const { return _rendererB.lock(); }

    // Plays one flight (0.45 s on the game clock); null, with a warning, when the glow or a head is missing.
    // Head A flies to endA (the lower column or row), head B to endB.
    Core::ViewTween Play(Platform::Vec3 origin, Platform::Vec3 endA, Platform::Vec3 endB, bool isHorizontal,
                         float scale);
    // Deactivates the beam's object.
    void Hide();

private:
    std::weak_ptr<Platform::SpriteRenderer> _beamGlow;
    std::weak_ptr<Platform::SpriteRenderer> _rendererA;
    std::weak_ptr<Platform::SpriteRenderer> _rendererB;
    Platform::SpriteRef _spriteLeft, _spriteRight, _spriteUp, _spriteDown;
    std::weak_ptr<Platform::TrailRenderer> _trailA;
    std::weak_ptr<Platform::TrailRenderer> _trailB;
    float _glowThickness = 1.0f;
};

}  // namespace Match3::VFX
