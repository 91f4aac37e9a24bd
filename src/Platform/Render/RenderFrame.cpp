// The frame's drawing pass: clear, world renderers through the main camera, then the overlays.
#include <SDL.h>

#include <optional>

#include "Platform/Engine/Engine.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/DrawContext.h"
#include "Platform/Render/Graphics.h"
#include "Platform/Render/RenderList.h"

namespace Match3::Platform {

void Graphics::RenderFrame(Engine& engine) {
    const int width = Width();
    const int height = Height();
    std::optional<OrthoView> view;
    Color clear{0.0f, 0.0f, 0.0f, 1.0f};
    if (auto camera = Camera::Main(engine); camera && camera->IsActiveAndEnabled()) {
        view = camera->View();
        clear = camera->ClearColor();
    }
    // The screen is opaque whatever the clear colour's alpha, so screenshots match the window.
    clear.a = 1.0f;
    const SDL_Color c = ToSdlColor(clear);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(_renderer);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);

    if (view) {
        DrawContext world(_device, width, height, view);
        _world->DrawAll(world, true);
    }
    DrawContext overlay(_device, width, height, std::nullopt);
    _overlays->DrawAll(overlay, false);
}

}  // namespace Match3::Platform
