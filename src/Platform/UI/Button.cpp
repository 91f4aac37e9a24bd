// Button picture, click and pointer delivery.
#include "Platform/UI/Button.h"

#include "Platform/Render/DrawContext.h"

namespace Match3::Platform {

void Button::OnPointerDown() {
    _pressed = true;
    Notify(PointerPhase::Down);
}

void Button::OnPointerUp() {
    _pressed = false;
    Notify(PointerPhase::Up);
}

void Button::OnPointerExit() { Notify(PointerPhase::Exit); }

void Button::Notify(PointerPhase phase) {
    // A copy, as for clicks.
    const auto listeners = _pointerListeners;
    for (const auto& listener : listeners) {
        if (listener) listener(phase);
    }
}

void Button::OnPointerClick() {
    // A copy: a listener may add listeners, or end the scene that owns this button.
    const auto listeners = _listeners;
    for (const auto& listener : listeners) {
        if (listener) listener();
    }
}

void Button::OnDisable() { _pressed = false; }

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
