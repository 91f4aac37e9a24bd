// A beam's flight: glow fade in, heads accelerating to both ends, glow fade out.
#include "VFX/RocketBeamVFX.h"

#include "Platform/Diagnostics/Log.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Render/Material.h"
#include "Platform/Render/SpriteRenderer.h"
#include "Platform/Render/TrailRenderer.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Tween/TweenManager.h"

namespace Match3::VFX {
namespace {

using Platform::Vec3;

// Builds a beam object from a glow and two heads, and animates it as one tween sequence. Build
// wires the renderers and leaves the object inactive; Play activates it, resets what an earlier
// flight left behind and returns the sequence; Hide deactivates it for reuse. Play does not hide
// the beam itself, so the caller has to call Hide when the flight completes. The renderers are
// held weakly because the scene objects own them.
std::shared_ptr<Platform::SpriteRenderer> AddHead(const std::shared_ptr<Platform::GameObject>& beam,
                                                  const std::string& name, const RocketBeamLook& look,
                                                  std::shared_ptr<Platform::TrailRenderer>& trail) {
    auto object = beam->CreateChild(name);
    // With a width of zero or less no trail is made and the output stays null, which Play accepts.
    if (look.trailWidth > 0.0f) {
        trail = object->AddComponent<Platform::TrailRenderer>();
        trail->SetTime(look.trailTime);
        trail->SetStartWidth(look.trailWidth);
        trail->SetEndWidth(0.0f);
        trail->SetStartColor(look.trailColor);
        // The tail end keeps the colour and drops just the alpha, so the trail fades without
        // shifting in hue.
        trail->SetEndColor({look.trailColor.r, look.trailColor.g, look.trailColor.b, 0.0f});
        // The spacing follows the width: a trail 0.4 wide adds a point after 0.1 units of
        // movement.
        trail->SetMinVertexDistance(look.trailWidth * 0.25f);
        if (auto additive = Platform::Shader::Find("Sprite/Additive")) {
            trail->SetMaterial(std::make_shared<Platform::Material>(additive));
        }
        trail->SetSortingOrder(look.sortingOrder + 1);
    }
    auto head = object->AddComponent<Platform::SpriteRenderer>();
    // Sorting runs glow, trail, head: a base order of 10 gives 10, 11 and 12, so the heads are
    // drawn over their trails.
    head->SetSortingOrder(look.sortingOrder + 2);
    return head;
}

}  // namespace

std::shared_ptr<RocketBeamVFX> RocketBeamVFX::Build(const std::shared_ptr<Platform::GameObject>& parent,
                                                    const RocketBeamLook& look) {
    auto object = parent->CreateChild("RocketBeam");
    auto beam = object->AddComponent<RocketBeamVFX>();
    auto glowObject = object->CreateChild("Glow");
    auto glow = glowObject->AddComponent<Platform::SpriteRenderer>();
    glow->SetSprite(look.glow);
    // The glow starts transparent and Play fades it in.
    glow->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    glow->SetSortingOrder(look.sortingOrder);
    std::shared_ptr<Platform::TrailRenderer> trailA;
    std::shared_ptr<Platform::TrailRenderer> trailB;
    auto headA = AddHead(object, "HeadA", look, trailA);
    auto headB = AddHead(object, "HeadB", look, trailB);
    beam->SetBeamGlow(glow, look.glowThickness);
    beam->SetHeads(headA, headB);
    beam->SetHeadSprites(look.left, look.right, look.up, look.down);
    beam->SetTrails(trailA, trailB);
    // Inactive is how the pool recognises an idle beam, so a new one counts as idle until Play
    // activates it.
    object->SetActive(false);
    return beam;
}

void RocketBeamVFX::SetBeamGlow(std::weak_ptr<Platform::SpriteRenderer> glow, float thickness) {
    _beamGlow = std::move(glow);
    _glowThickness = thickness;
}

void RocketBeamVFX::SetHeads(std::weak_ptr<Platform::SpriteRenderer> headA,
                             std::weak_ptr<Platform::SpriteRenderer> headB) {
    _rendererA = std::move(headA);
    _rendererB = std::move(headB);
}

void RocketBeamVFX::SetHeadSprites(Platform::SpriteRef left, Platform::SpriteRef right, Platform::SpriteRef up,
                                   Platform::SpriteRef down) {
    _spriteLeft = std::move(left);
    _spriteRight = std::move(right);
    _spriteUp = std::move(up);
    _spriteDown = std::move(down);
}

void RocketBeamVFX::SetTrails(std::weak_ptr<Platform::TrailRenderer> trailA,
                              std::weak_ptr<Platform::TrailRenderer> trailB) {
    _trailA = std::move(trailA);
    _trailB = std::move(trailB);
}

Core::ViewTween RocketBeamVFX::Play(Vec3 origin, Vec3 endA, Vec3 endB, bool isHorizontal, float scale) {
    auto glow = Platform::LockAlive(_beamGlow);
    auto headA = Platform::LockAlive(_rendererA);
    auto headB = Platform::LockAlive(_rendererB);
    // This test comes before activation, so a beam that cannot play stays inactive and callers
    // must handle the null result. Missing trails do not stop the flight.
    if (!glow || !headA || !headB) {
        Platform::Log::Warning("[RocketBeamVFX] Missing serialized fields — skipping beam animation.");
        return nullptr;
    }
    Object().SetActive(true);

    Platform::Transform& glowTransform = glow->GetTransform();
    // The glow sits midway between the ends and is scaled by their distance: ends at x -4 and 8
    // give a centre of 2 and a length of 12. The scale multiplies the sprite's own size, so it
    // spans the line exactly when the sprite is one unit long.
    glowTransform.SetPosition((endA + endB) * 0.5f);
    const float length = (endB - endA).Length();
    const float thickness = _glowThickness * scale;
    // The glow is not rotated for a vertical beam; length and thickness swap axes instead.
    glowTransform.SetLocalScale(isHorizontal ? Vec3{length, thickness, 1.0f} : Vec3{thickness, length, 1.0f});
    glowTransform.SetLocalRotation(0.0f);
    Platform::Color colour = glow->GetColor();
    // Alpha is reset because a flight cut short may have left the glow visible; the rest of the
    // colour is kept.
    colour.a = 0.0f;
    glow->SetColor(colour);

    for (const auto& head : {headA, headB}) {
        Platform::Transform& t = head->GetTransform();
        t.SetPosition(origin);
        t.SetLocalScale({scale, scale, scale});
        // Local minus world rotation is the negative of what the parents add. With a local turn of
        // 10 and a world turn of 40, the new local value is -30, which cancels the parents' 30.
        t.SetLocalRotation(t.LocalRotation() - t.Rotation());  // no turn in the world
    }
    headA->SetSprite(isHorizontal ? _spriteLeft : _spriteDown);
    headB->SetSprite(isHorizontal ? _spriteRight : _spriteUp);
    // Clearing has to follow the move to the origin, or a reused trail would draw a streak from
    // the last flight's end to the new start.
    for (const auto& trail : {Platform::LockAlive(_trailA), Platform::LockAlive(_trailB)}) {
        if (trail) trail->Clear();
    }

    auto& tweens = GetEngine().Tweens();
    auto glowIn = tweens.Alpha(glow, GlowAlpha, GlowInDuration);
    glowIn->SetEase(Platform::Ease::Linear);
    // Both moves share one duration and ease, so heads with equally distant ends keep the same
    // speed.
    auto flyA = tweens.Move(headA->Object().weak_from_this(), endA, LaunchDuration);
    flyA->SetEase(Platform::Ease::InCubic);
    auto flyB = tweens.Move(headB->Object().weak_from_this(), endB, LaunchDuration);
    flyB->SetEase(Platform::Ease::InCubic);
    auto glowOut = tweens.Alpha(glow, 0.0f, GlowOutDuration);
    glowOut->SetEase(Platform::Ease::Linear);

    auto sequence = tweens.CreateSequence();
    // The fade in and both moves start together, and the fade out waits for the longest of them.
    // The sequence therefore completes with the glow dark, when hiding the beam causes no visible
    // jump in it.
    sequence->Append(glowIn).Join(flyA).Join(flyB).Append(glowOut);
    return sequence;
}

void RocketBeamVFX::Hide() {
    // The call may come from a tween callback after the beam was destroyed, so life is checked
    // before its object is touched.
    if (IsAlive()) Object().SetActive(false);
}

}  // namespace Match3::VFX
