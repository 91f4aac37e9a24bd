// One expanding, fading shock ring where a TNT went off. Pooled by JuiceController; active = in flight.
#pragma once

#include <memory>

#include "Core/BoardView.h"
#include "Platform/Math/Vector.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Scene/Component.h"

namespace Match3::Platform {
class GameObject;
class SpriteRenderer;
}  // namespace Match3::Platform

namespace Match3::VFX {

class TNTRingVFX : public Platform::Component {
public:
    // Builds a ring object under `parent` with its renderer on the same object.
    static std::shared_ptr<TNTRingVFX> Build(const std::shared_ptr<Platform::GameObject>& parent,
                                             Platform::SpriteRef ring, int sortingOrder = 55);

    // Scene configuration.
    void SetRing(std::weak_ptr<Platform::SpriteRenderer> ring) { _ring = std::move(ring); }
    // Throws std::invalid_argument for a negative or non-finite duration.
    void SetDuration(float seconds);
    void SetScales(float startScale, float endScale) {
        _startScale = startScale;
        _endScale = endScale;
    }
    float Duration() const { return _duration; }
    float StartScale() const { return _startScale; }
    float EndScale() const { return _endScale; }
    std::shared_ptr<Platform::SpriteRenderer> Ring() const { return _ring.lock(); }

    // Grows from the start to the end scale while fading out; null, with a warning, without a renderer.
    Core::ViewTween Play(Platform::Vec3 worldPos);
    // Deactivates the ring's object.
    void Hide();

private:
    std::weak_ptr<Platform::SpriteRenderer> _ring;
    float _duration = 0.4f;
    float _startScale = 0.2f;
    float _endScale = 3.0f;
};

}  // namespace Match3::VFX
