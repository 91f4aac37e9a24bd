// The frame's drawing pass: clear, world renderers through the main camera, then the overlays.
#include <SDL.h>

#include <algorithm>
#include <optional>

#include "Platform/Engine/Engine.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/DrawContext.h"
#include "Platform/Render/Graphics.h"
#include "Platform/Render/RenderList.h"
#include "Platform/Render/Texture.h"
#include "Platform/SoftwareRender/FrameLayer.h"
#include "Platform/SoftwareRender/QuadStage.h"
#include "Platform/SoftwareRender/ScaledTextureCache.h"

namespace Match3::Platform {

void Graphics::RenderFrame(Engine& engine) {
    // Pictures read since the last frame (a scene was built) are uploaded at once, before any of them is
    // drawn: an effect's pictures then cost nothing extra in the first frame that shows it. The first
    // frame after a load makes the scaled copies of its steady sizes at once too, and the particles'
    // scratch.
    const bool loaded = Texture::LoadedCount() != _picturesBound;
    if (loaded) {
        Texture::BindLoaded(_device);
        _picturesBound = Texture::LoadedCount();
    }
    _scaled->SetMakeAtFirstUse(loaded);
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
    // Room for the copies of about sixteen screens: the steady pictures, and the size sequences of
    // effects that play again and again (a ring growing frame by frame is the same ring every time).
    const std::size_t screen = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    _scaled->SetBudget(std::max(ScaledTextureCache::DefaultBudget, 16 * screen));
    const RenderCaches caches = Caches();
    _quads->SetScreen(caches.screen);
    if (loaded && caches.quads != nullptr) _quads->Prepare(_renderer);
    {
        DrawContext world(_device, width, height, view, caches);
        world.Clear(ToSdlColor(clear));
        if (view) _world->DrawAll(world, true);
        world.EndCachedRun();
    }
    DrawContext overlay(_device, width, height, std::nullopt, caches);
    _overlays->DrawAll(overlay, false);
    if (caches.layer != nullptr) caches.layer->End();
}

RenderCaches Graphics::Caches() const {
    if (!_caching) return {};
    return RenderCaches{_layer.get(), _scaled.get(), _quads.get(), Screen(), _turned.get()};
}

}  // namespace Match3::Platform
