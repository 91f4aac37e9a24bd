// The animated board block of the level scene, with its packaged pictures.
#include "Scenes/LevelSceneBoard.h"

#include "Grid/GridView.h"
#include "Grid/TileViewTemplate.h"
#include "Input/SwipeHandler.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Render/SpriteRenderer.h"
#include "Platform/Scene/Scene.h"
#include "Pools/TilePool.h"
#include "VFX/CameraFillBackground.h"

namespace Match3::Scenes {
namespace {

constexpr int BackdropOrder = -20;
// The frame's gold trim is the outer 15 of its 32 border pixels; at 100 pixels per unit it shows as
// the grid view's 0.15 padding.
constexpr Platform::SpriteBorder FrameBorder{32.0f, 32.0f, 32.0f, 32.0f};

void AddBackdrop(Platform::Scene& scene) {
    auto picture = Platform::Sprite::Load("Mendrel/LevelBackground");
    if (!picture) return;
    auto backdrop = scene.CreateObject("Level Backdrop");
    auto renderer = backdrop->AddComponent<Platform::SpriteRenderer>();
    renderer->SetSprite(std::move(picture));
    renderer->SetSortingOrder(BackdropOrder);
    backdrop->AddComponent<VFX::CameraFillBackground>();
}

std::shared_ptr<Platform::SpriteRenderer> AddFrame(Platform::Scene& scene) {
    auto frame = scene.CreateObject("Board Frame")->AddComponent<Platform::SpriteRenderer>();
    if (auto texture = Platform::Texture::Load("Mendrel/BoardFrame")) {
        const Platform::PixelRect whole{0.0f, 0.0f, static_cast<float>(texture->Width()),
                                        static_cast<float>(texture->Height())};
        frame->SetSprite(Platform::Sprite::Create(texture, whole, {0.5f, 0.5f}, 100.0f, FrameBorder));
    }
    return frame;
}

}  // namespace

std::shared_ptr<Grid::GridView> AddAnimatedBoard(Platform::Scene& scene, Platform::GameObject& board) {
    AddBackdrop(scene);
    auto frame = AddFrame(scene);
    const Grid::TileTemplateRef tiles = Grid::TileTemplate::Packaged();
    scene.CreateObject("TilePool")->AddComponent<Pools::TilePool>()->SetTemplate(tiles);

    auto view = board.AddComponent<Grid::GridView>();
    view->SetTileTemplate(tiles);
    view->SetVerticalOffset(BoardVerticalOffset);
    view->SetGridBackground(frame);
    board.AddComponent<Input::SwipeHandler>()->SetGridView(view);
    return view;
}

}  // namespace Match3::Scenes
