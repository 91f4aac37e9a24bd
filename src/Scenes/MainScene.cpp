// The main scene: camera and the emblem; the shell built by the presentation root is the home screen.
#include <algorithm>
#include <cmath>

#include "Platform/Render/Camera.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Render/SpriteRenderer.h"
#include "Platform/Render/Texture.h"
#include "Platform/Scene/Scene.h"
#include "Scenes/GameScenes.h"

namespace Match3::Scenes {
namespace {

// A gem emblem drawn pixel by pixel: a gold disc shaded from the upper left, a dark rim and a
// four-pointed highlight, transparent outside.
Platform::TextureRef MakeEmblemTexture() {
    constexpr int Size = 64;
    auto texture = Platform::Texture::Create(Size, Size);
    const float centre = (Size - 1) * 0.5f;
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            const float dx = (static_cast<float>(x) - centre) / centre;
            const float dy = (static_cast<float>(y) - centre) / centre;
            const float r = std::sqrt(dx * dx + dy * dy);
            if (r > 1.0f) continue;
            const float light = std::clamp(0.75f + 0.35f * (-dx + dy) * 0.7071f - 0.25f * r * r, 0.0f, 1.0f);
            Platform::Color colour{1.0f * light, 0.78f * light, 0.25f * light, 1.0f};
            if (r > 0.86f) colour = {0.45f, 0.25f, 0.05f, 1.0f};
            const float star = std::fabs(dx) * std::fabs(dy) * 40.0f + r * 2.2f;
            if (star < 0.55f) colour = {1.0f, 0.98f, 0.85f, 1.0f};
            // Soften the edge over the last pixel.
            colour.a = std::clamp((1.0f - r) * centre, 0.0f, 1.0f);
            texture->SetPixel(x, y, colour);
        }
    }
    texture->Apply();
    return texture;
}

void BuildEmblem(Platform::Scene& scene) {
    auto emblem = scene.CreateObject("Emblem");
    emblem->GetTransform().SetPosition({0.0f, -0.6f, 0.0f});
    auto renderer = emblem->AddComponent<Platform::SpriteRenderer>();
    renderer->SetSprite(Platform::Sprite::Whole(MakeEmblemTexture(), 32.0f));
    renderer->SetSortingOrder(-10);
}

}  // namespace

void BuildMainScene(Platform::Scene& scene) {
    auto cameraObject = scene.CreateObject("Main Camera");
    cameraObject->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    auto camera = cameraObject->AddComponent<Platform::Camera>();
    camera->SetOrthographicSize(5.0f);
    camera->SetClearColor({0.06f, 0.10f, 0.22f, 1.0f});
    BuildEmblem(scene);
}

}  // namespace Match3::Scenes
