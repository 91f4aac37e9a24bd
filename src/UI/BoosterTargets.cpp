// The armed booster's target lights.
#include "UI/BoosterTargets.h"

#include <cmath>

#include "GameLogic/BoardController.h"
#include "Grid/View/GridView.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Render/SpriteRenderer.h"
#include "Platform/Render/Texture.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Scene/Scene.h"
#include "UI/EconomyOverlay.h"

namespace Match3::UI {

// The first _shown slots are the lit ones; the slots after them are a pool of hidden lights kept
// for reuse. A slot whose renderer is gone is skipped, so the result can be shorter than _shown.
std::vector<std::shared_ptr<Platform::SpriteRenderer>> BoosterTargets::Lights() const {
    std::vector<std::shared_ptr<Platform::SpriteRenderer>> shown;
    for (std::size_t i = 0; i < _shown && i < _lights.size(); ++i) {
        if (auto light = _lights[i].lock()) shown.push_back(std::move(light));
    }
    return shown;
}

// Hands back the slot's live light or builds a new one in its place. The slots are weak, so a
// light destroyed elsewhere is simply made again on the next call.
std::shared_ptr<Platform::SpriteRenderer> BoosterTargets::Light(std::size_t index) {
    if (index < _lights.size()) {
        if (auto light = _lights[index].lock()) return light;
    }
    if (!_picture) {
        // One white texel, stretched over a cell and tinted.
        auto texel = Platform::Texture::Create(1, 1);
        texel->SetPixel(0, 0, {1.0f, 1.0f, 1.0f, 1.0f});
        texel->Apply();
        _picture = Platform::Sprite::Whole(std::move(texel), 1.0f);
    }
    auto object = GetEngine().ActiveScene().CreateObject("Booster target");
    auto light = object->AddComponent<Platform::SpriteRenderer>();
    light->SetSprite(_picture);
    light->SetSortingOrder(SortingOrder);
    // A gap left by the resize holds empty weak pointers, which read as missing lights.
    if (index >= _lights.size()) _lights.resize(index + 1);
    _lights[index] = light;
    return light;
}

// Update passes the number of lights it placed: with 12 shown before and 9 now, slots 9 to 11 go
// dark.
void BoosterTargets::HideFrom(std::size_t index) {
    for (std::size_t i = index; i < _lights.size(); ++i) {
        if (const auto light = _lights[i].lock(); light && light->Object().ActiveSelf()) light->Object().SetActive(false);
    }
    _shown = index;
}

void BoosterTargets::Update() {
    const auto overlay = EconomyOverlay::Current();
    const auto board = GetEngine().FindFirst<GameLogic::BoardController>();
    const auto view = GetEngine().FindFirst<Grid::GridView>();
    if (!overlay || !overlay->PendingBooster() || !board || !view || !view->IsBuilt()) {
        HideFrom(0);
        return;
    }
    const double t = GetEngine().GetTime().RealTime();
    // The sine is mapped to 0..1: at t = 0 the wave is 0.5 and alpha 0.5, and a quarter of a pulse
    // later (0.275 s) they are 1 and 0.7.
    const float wave = 0.5f + 0.5f * static_cast<float>(std::sin(t * 6.283185307179586 / PulseSeconds));
    const float alpha = LowAlpha + (HighAlpha - LowAlpha) * wave;
    const float size = view->CellSize() * CellShare;
    std::size_t count = 0;
    for (int row = 0; row < view->Rows(); ++row) {
        for (int col = 0; col < view->Columns(); ++col) {
            if (!board->CanPlaceAt({col, row})) continue;
            // Lights are packed from slot 0 in board order, so a slot may serve another cell on
            // the next frame; position and scale are therefore set anew each time.
            const auto light = Light(count++);
            auto& object = light->Object();
            if (!object.ActiveSelf()) object.SetActive(true);
            object.GetTransform().SetPosition(view->GridToWorld(row, col));
            object.GetTransform().SetLocalScale({size, size, 1.0f});
            light->SetColor({1.0f, 0.93f, 0.6f, alpha});
        }
    }
    HideFrom(count);
}

void BoosterTargets::OnDestroy() {
    for (const auto& weak : _lights) {
        // The lights are scene objects of their own, not children of this one, so they must be
        // destroyed by hand.
        if (const auto light = weak.lock()) light->Object().Destroy();
    }
    _lights.clear();
}

}  // namespace Match3::UI
