// The main scene: camera, home-screen emblem and the play button; the shell builds its menus on top.
#include <algorithm>
#include <cmath>
#include <string>

#include "Data/SaveSystem.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Render/SpriteRenderer.h"
#include "Platform/Render/Texture.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Text/TextLabel.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasScaler.h"
#include "Platform/UI/PointerEvents.h"
#include "Platform/UI/RectTransform.h"
#include "Scenes/GameScenes.h"
#include "UI/ButtonFeel.h"
#include "UI/MainMenuController.h"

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

// Above the title (30), below the shell (80) that will cover the whole home screen.
constexpr int MenuSortOrder = 40;
constexpr Platform::Vec2 PlayAnchor{0.5f, 0.22f};
constexpr Platform::Vec2 PlaySize{850.0f, 140.0f};

// The button body of "Mendrel/ActionButton" without its transparent margin, drawn stretched.
Platform::SpriteRef ActionButtonPicture() {
    auto texture = Platform::Texture::Load("Mendrel/ActionButton");
    if (!texture) return nullptr;
    const auto w = static_cast<float>(texture->Width());
    const auto h = static_cast<float>(texture->Height());
    return Platform::Sprite::Create(texture, {0.02f * w, 0.16f * h, 0.96f * w, 0.65f * h}, {0.5f, 0.5f},
                                    Platform::Sprite::DefaultPixelsPerUnit, {130.0f, 50.0f, 130.0f, 50.0f});
}

std::shared_ptr<Platform::GameObject> Element(const std::shared_ptr<Platform::GameObject>& parent, std::string name,
                                              Platform::Vec2 anchor, Platform::Vec2 size) {
    auto node = parent->CreateChild(std::move(name));
    auto rect = node->AddComponent<Platform::RectTransform>();
    rect->SetAnchor(anchor);
    rect->SetSizeDelta(size);
    return node;
}

std::shared_ptr<Platform::Button> BuildPlayButton(const std::shared_ptr<Platform::GameObject>& canvas) {
    auto node = Element(canvas, "Play Button", PlayAnchor, PlaySize);
    auto button = node->AddComponent<Platform::Button>();
    node->AddComponent<UI::ButtonFeel>();
    auto picture = ActionButtonPicture();
    const bool pictured = picture != nullptr;
    button->SetSprite(std::move(picture));
    button->SetColor(pictured ? Platform::Color{1.0f, 1.0f, 1.0f, 1.0f} : Platform::Color{0.2f, 0.55f, 0.18f, 1.0f});

    auto text = Element(node, "Text", {0.5f, 0.5f}, {PlaySize.x - 20.0f, PlaySize.y - 20.0f});
    auto label = text->AddComponent<Platform::TextLabel>();
    Platform::TextStyle style;
    style.fontSize = 38.0f;
    style.bold = true;
    style.color = pictured ? Platform::Color{1.0f, 1.0f, 1.0f, 1.0f} : Platform::Color{0.12f, 0.16f, 0.05f, 1.0f};
    label->SetStyle(style);
    label->SetText("OYNA  ·  BOLUM " + std::to_string(Data::SaveSystem::GetCurrentLevel()));
    return button;
}

void BuildMenu(Platform::Scene& scene) {
    auto menu = scene.CreateObject("Main Menu");
    menu->AddComponent<Platform::Canvas>()->SetSortOrder(MenuSortOrder);
    auto scaler = menu->AddComponent<Platform::CanvasScaler>();
    scaler->SetReferenceResolution(Platform::CanvasScaler::DefaultReference);
    scaler->SetMatchWidthOrHeight(0.5f);
    menu->AddComponent<Platform::PointerEvents>();
    menu->AddComponent<UI::MainMenuController>()->SetPlayButton(BuildPlayButton(menu));
}

}  // namespace

void BuildMainScene(Platform::Scene& scene) {
    auto cameraObject = scene.CreateObject("Main Camera");
    cameraObject->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    auto camera = cameraObject->AddComponent<Platform::Camera>();
    camera->SetOrthographicSize(5.0f);
    camera->SetClearColor({0.06f, 0.10f, 0.22f, 1.0f});
    BuildEmblem(scene);
    BuildMenu(scene);
}

}  // namespace Match3::Scenes
