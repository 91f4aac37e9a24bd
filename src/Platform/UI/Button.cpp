// Button picture, click delivery and press feel.
#include "Platform/UI/Button.h"

#include "Platform/Engine/Engine.h"
#include "Platform/Render/DrawContext.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Tween/TweenManager.h"

namespace Match3::Platform {

void Button::OnPointerDown() {
    _pressed = true;
    ScaleTo(PressedScale, PressSeconds, false);
}

void Button::OnPointerUp() {
    _pressed = false;
    ScaleTo(1.0f, ReleaseSeconds, true);
}

void Button::OnPointerExit() { ScaleTo(1.0f, ReleaseSeconds, true); }

void Button::OnPointerClick() {
    // A copy: a listener may add listeners, or end the scene that owns this button.
    const auto listeners = _listeners;
    for (const auto& listener : listeners) {
        if (listener) listener();
    }
}

void Button::OnDisable() {
    _pressed = false;
    StopFeel();
    GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

void Button::StopFeel() { GetEngine().Tweens().Kill(static_cast<const void*>(&Object())); }

void Button::ScaleTo(float scale, float seconds, bool overshoot) {
    if (!_pressFeel) return;
    // From wherever the running tween left the scale.
    StopFeel();
    const ObjectHandle object = Object().weak_from_this();
    GetEngine()
        .Tweens()
        .Scale(object, scale, seconds)
        ->SetEase(overshoot ? Ease::OutBack : Ease::Default)
        .SetUnscaled();
}

void Button::Draw(DrawContext& context, const SDL_FRect& rect) {
    if (!IsActiveAndEnabled() || _color.a <= 0.0f || rect.w <= 0.0f || rect.h <= 0.0f) return;
    const SDL_Color tint = ToSdlColor(_color);
    SDL_Texture* gpu = nullptr;
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    if (_sprite) {
        Texture& texture = *_sprite->GetTexture();
        gpu = context.Bind(texture);
        if (gpu == nullptr) return;
        const PixelRect source = _sprite->Rect();
        const auto width = static_cast<float>(texture.Width());
        const auto height = static_cast<float>(texture.Height());
        // Texture rows are stored top first; sprite rectangles count from the bottom.
        u0 = source.x / width;
        u1 = (source.x + source.width) / width;
        v0 = (height - source.y - source.height) / height;
        v1 = (height - source.y) / height;
    }
    auto& vertices = context.Vertices();
    auto& indices = context.Indices();
    vertices.assign({
        SDL_Vertex{{rect.x, rect.y}, tint, {u0, v0}},
        SDL_Vertex{{rect.x + rect.w, rect.y}, tint, {u1, v0}},
        SDL_Vertex{{rect.x + rect.w, rect.y + rect.h}, tint, {u1, v1}},
        SDL_Vertex{{rect.x, rect.y + rect.h}, tint, {u0, v1}},
    });
    indices.assign({0, 1, 2, 0, 2, 3});
    context.DrawTriangles(gpu, vertices, indices);
}

}  // namespace Match3::Platform
