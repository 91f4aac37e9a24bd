// The animated board block of the level scene, with its packaged pictures.
#include "Scenes/LevelSceneBoard.h"
#include "Scenes/LevelSceneInterface.h"

#include "Grid/View/GridView.h"
#include "Grid/View/TileViewSheets.h"
#include "Grid/View/TileViewTemplate.h"
#include "Input/SwipeHandler.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Render/SpriteRenderer.h"
#include "Platform/Scene/Scene.h"
#include "Pools/TilePool.h"
#include "VFX/CameraFillBackground.h"

namespace Match3::Scenes {
namespace {

constexpr int BackdropOrder = -20;
// The frame's gold trim is the outer 15 of its 32 border pixels. A board fitted to a portrait screen
// spans 98 % of its width, leaving 1 % on each side: the trim is drawn 0.05 units thick (15 pixels at
// 300 per unit) so that all of it stays on screen.
constexpr Platform::SpriteBorder FrameBorder{32.0f, 32.0f, 32.0f, 32.0f};
constexpr float FramePixelsPerUnit = 300.0f;
constexpr float FramePadding = 15.0f / FramePixelsPerUnit;

void AddBackdrop(Platform::Scene& scene) {
    auto picture = Platform::Sprite::Load("Mendrel/LevelBackground");
    if (!picture) return;
    auto backdrop = scene.CreateObject("Level Backdrop");
    auto renderer = backdrop->AddComponent<Platform::SpriteRenderer>();
    renderer->SetSprite(std::move(picture));
    renderer->SetSortingOrder(BackdropOrder);
    // The backdrop, the frame and the board mat stay put while the board plays: one cached layer.
    renderer->SetInCachedLayer(true);
    backdrop->AddComponent<VFX::CameraFillBackground>();
}

std::shared_ptr<Platform::SpriteRenderer> AddFrame(Platform::Scene& scene) {
    auto frame = scene.CreateObject("Board Frame")->AddComponent<Platform::SpriteRenderer>();
    frame->SetInCachedLayer(true);
    if (auto texture = Platform::Texture::Load("Mendrel/BoardFrame")) {
        const Platform::PixelRect whole{0.0f, 0.0f, static_cast<float>(texture->Width()),
                                        static_cast<float>(texture->Height())};
        frame->SetSprite(Platform::Sprite::Create(texture, whole, {0.5f, 0.5f}, FramePixelsPerUnit, FrameBorder));
    }
    return frame;
}

}  // namespace

Grid::BoardLayout LevelBoardLayout(Platform::Vec2 screen, int rows, int columns) {
    Platform::OrthoView view;
    view.center = LevelCameraPosition;
    view.halfHeight = LevelCameraSize;
    view.width = static_cast<int>(screen.x);
    view.height = static_cast<int>(screen.y);
    return Grid::BoardLayout::Fit(view, LevelInterfaceInsets(screen), FramePadding, BoardVerticalOffset, rows, columns);
}

std::shared_ptr<Grid::GridView> AddAnimatedBoard(Platform::Scene& scene, Platform::GameObject& board) {
    AddBackdrop(scene);
    auto frame = AddFrame(scene);
    // The power-up pictures are read with the board, not in the frame that shows the first power-up.
    Grid::TileViewSheets::Booster(0, nullptr);
    const Grid::TileTemplateRef tiles = Grid::TileTemplate::Packaged();
    scene.CreateObject("TilePool")->AddComponent<Pools::TilePool>()->SetTemplate(tiles);

    auto view = board.AddComponent<Grid::GridView>();
    view->SetTileTemplate(tiles);
    view->SetVerticalOffset(BoardVerticalOffset);
    // No cell lies under the level's bars.
    view->SetScreenInsets(LevelInterfaceInsets);
    view->SetGridBackground(frame);
    view->SetGridBackgroundPadding(FramePadding);
    board.AddComponent<Input::SwipeHandler>()->SetGridView(view);
    return view;
}

}  // namespace Match3::Scenes
