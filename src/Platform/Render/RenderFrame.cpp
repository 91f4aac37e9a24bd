// The frame's drawing pass.
#include <SDL.h>

#include "Platform/Engine/Engine.h"
#include "Platform/Render/Graphics.h"

namespace Match3::Platform {

void Graphics::RenderFrame(Engine& /*engine*/) {
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
}

}  // namespace Match3::Platform
