// The live SDL renderer as a shared token. Textures hold it weakly: once the graphics shut down the
// token expires and a texture knows its SDL_Texture went with the renderer.
#pragma once

struct SDL_Renderer;

namespace Match3::Platform {

struct RenderDevice {
    SDL_Renderer* renderer = nullptr;
};

}  // namespace Match3::Platform
