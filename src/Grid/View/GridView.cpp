// The grid view: building the board's picture, the cell mapping and the board animations.
#include "Grid/View/GridView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "Core/ServiceLocator.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Graphics.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Tween/TweenManager.h"
#include "Pools/TilePool.h"

namespace Match3::Grid {
namespace {

using Platform::Vec3;

// Nearest integer, an exact half going to the even neighbour (2.5 -> 2, 3.5 -> 4, -0.5 -> 0), whatever
// the floating-point environment's rounding mode. Far-off points are clamped well outside any board.
int RoundHalfToEven(float value) {
    // NaN would pass through the clamp, and casting it to int is undefined; the lowest int is a
    // negative index, off any board.
    if (std::isnan(value)) return std::numeric_limits<int>::min();
    constexpr float Far = 1.0e6f;
    value = std::clamp(value, -Far, Far);
    const float floor = std::floor(value);
    const float fraction = value - floor;
    int result = static_cast<int>(floor);
    // The remainder of a negative odd number is -1, so the test is against 0 and not 1: -0.5 has
    // floor -1 and fraction 0.5, and goes up to 0.
    if (fraction > 0.5f || (fraction == 0.5f && result % 2 != 0)) ++result;
    return result;
}

// Null when no pool is registered or the one found is no longer alive; callers then create and
// destroy tiles themselves.
std::shared_ptr<Pools::TilePool> LivePool() {
    auto pool = Core::ServiceLocator::FindAlive<Pools::TilePool>();
    return pool && pool->IsAlive() ? pool : nullptr;
}

// Back to the pool, or destroyed without one.
void ReleaseTile(const std::shared_ptr<TileView>& tile) {
    // Null and dead tiles are ignored, so the result of Take can be passed in unchecked.
    if (!tile || !tile->IsAlive()) return;
    if (const auto pool = LivePool()) {
        pool->Release(tile);
        return;
    }
    tile->KillAllTweens();
    tile->Object().Destroy();
}

}  // namespace

// --- Building ---

void GridView::BuildView(const GridModel& model) {
    // The fit comes first because the tiles spawned below take their place and size from it. It
    // gets the model's size, as _rows and _columns still describe the old board.
    if (_autoFit) AutoFitToCamera(model.Rows(), model.Columns());
    if (_built) {
        // This walks the old size, so it must run before the fields change; otherwise tiles beyond
        // a smaller new board would never be released.
        for (int row = 0; row < _rows; ++row) {
            for (int col = 0; col < _columns; ++col) ClearCellInternal(row, col);
        }
    }
    _rows = model.Rows();
    _columns = model.Columns();
    _tiles.assign(static_cast<std::size_t>(_rows) * static_cast<std::size_t>(_columns), {});
    // Set before any tile spawns: ClipToBoard removes the clip while the board is not built.
    _built = true;
    BuildBoardMat(model);
    for (int row = 0; row < _rows; ++row) {
        for (int col = 0; col < _columns; ++col) {
            const Cell& cell = model.GetCell(row, col);
            if (!cell.IsEmpty()) SpawnTileInternal(row, col, cell);
        }
    }
}

void GridView::Update() {
    // Without insets, or before a fit has recorded its screen size, there is nothing to compare
    // with and the board stays where it is.
    if (!_built || !_autoFit || !_screenInsets || !_fitted) return;
    const Platform::Graphics& graphics = GetEngine().GetGraphics();
    const Platform::Vec2 screen{static_cast<float>(graphics.Width()), static_cast<float>(graphics.Height())};
    if (_refit || !(screen == _fitted->screen)) Refit();
}

void GridView::Refit() {
    // The window changed: the board moves to its new place at once. Tiles jump to the cells they are
    // headed for; an animation waited on still completes on its own clock.
    _refit = false;
    // Everything below reads the new cell size and origin, so the fit has to come first.
    AutoFitToCamera(_rows, _columns);
    PlaceBoardMat();
    for (int row = 0; row < _rows; ++row) {
        for (int col = 0; col < _columns; ++col) {
            const auto tile = TileAt(row, col);
            if (!tile) continue;
            // A tween left running would pull the tile back to a place in the old layout. The slot
            // already is the tile's target, because moves reassign slots when they start.
            tile->KillAllTweens();
            tile->GetTransform().SetPosition(GridToWorld(row, col));
            tile->SetCellSize(_cellSize);
            ClipToBoard(*tile);
        }
    }
}

void GridView::AutoFitToCamera(int rowCount, int columnCount) {
    const auto camera = Platform::Camera::Main(GetEngine());
    // Without a camera or cells the previous cell size and origin stay in force.
    if (!camera || rowCount <= 0 || columnCount <= 0) return;
    const Platform::OrthoView cameraView = camera->View();
    std::optional<ScreenInsets> insets;
    if (_screenInsets) {
        const Platform::Vec2 screen{static_cast<float>(cameraView.width), static_cast<float>(cameraView.height)};
        insets = _screenInsets(screen);
        // Update compares this screen size with the current one to notice a changed window.
        _fitted = FitKey{screen, *insets};
    }
    const BoardLayout layout =
        BoardLayout::Fit(cameraView, insets, _gridBackgroundPadding, _verticalOffset, rowCount, columnCount);
    _cellSize = layout.cellSize;
    _gridOrigin = layout.origin;
    const float centreX = layout.centre.x;
    const float centreY = layout.centre.y;
    const float rows = static_cast<float>(rowCount);
    const float columns = static_cast<float>(columnCount);

    const auto background = _gridBackground.lock();
    // The layout is already stored here, so a board without a frame picture is still fitted.
    if (!background || !background->GetSprite()) return;
    auto& frame = background->GetTransform();
    frame.SetPosition({centreX, centreY, 0.0f});
    frame.SetLocalScale({1.0f, 1.0f, 1.0f});
    background->SetDrawMode(Platform::SpriteDrawMode::Sliced);
    // The frame grows through its size at scale 1, with padding on both sides: 8 columns of 0.5
    // and a padding of 0.25 give a width of 4.5.
    background->SetSize({_cellSize * columns + 2.0f * _gridBackgroundPadding,
                         _cellSize * rows + 2.0f * _gridBackgroundPadding});
}

void GridView::BuildBoardMat(const GridModel& model) {
    const int columns = model.Columns();
    const int rows = model.Rows();
    if (columns <= 0 || rows <= 0) return;
    auto surface = _boardMat.lock();
    // The surface is made once and reused by later boards; only its texture and place change.
    if (!surface) {
        auto object = Object().CreateChild(BoardSurfaceName);
        surface = object->AddComponent<Platform::SpriteRenderer>();
        surface->SetSortingOrder(BoardSurfaceOrder);
        // Redrawn only when the board's size or place changes, with the backdrop below it.
        surface->SetInCachedLayer(true);
        _boardMat = surface;
    }
    // One texel per cell; made again only when the board's size changes, so its squares always match.
    if (!_matTexture || _matTexture->Width() != columns || _matTexture->Height() != rows) {
        _matTexture = Platform::Texture::Create(columns, rows);
        _matTexture->SetFilter(Platform::FilterMode::Point);
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < columns; ++col) {
                _matTexture->SetPixel(col, row, (row + col) % 2 == 0 ? EvenSquare : OddSquare);
            }
        }
        _matTexture->Apply();
        const Platform::PixelRect whole{0.0f, 0.0f, static_cast<float>(columns), static_cast<float>(rows)};
        // At one texel per unit the sprite measures columns x rows, so PlaceBoardMat only has to
        // scale it by the cell size to lay each square on its cell.
        surface->SetSprite(Platform::Sprite::Create(_matTexture, whole, {0.5f, 0.5f}, 1.0f));
    }
    PlaceBoardMat();
    if (const auto background = _gridBackground.lock()) background->SetSortingOrder(BackgroundOrder);
}

void GridView::PlaceBoardMat() {
    const auto surface = _boardMat.lock();
    if (!surface) return;
    const int columns = _columns;
    const int rows = _rows;
    auto& placement = surface->GetTransform();
    // The origin is the centre of the first cell, so the middle lies (columns - 1) / 2 cells
    // further: 3.5 cells for 8 columns.
    placement.SetPosition({_gridOrigin.x + _cellSize * static_cast<float>(columns - 1) / 2.0f,
                           _gridOrigin.y + _cellSize * static_cast<float>(rows - 1) / 2.0f, _gridOrigin.z + 0.01f});
    placement.SetLocalScale({_cellSize, _cellSize, 1.0f});
}

void GridView::OnDestroy() {
    // The renderer may still be alive here, so it gives up the sprite before the texture reference
    // is dropped.
    if (const auto surface = _boardMat.lock()) surface->SetSprite(nullptr);
    _matTexture.reset();
}

// --- Mapping ---

Vec3 GridView::GridToWorld(int row, int col) const { return BoardLayout{_gridOrigin, _cellSize, {}}.CellCentre(row, col); }

// Divides the distance from cell (0, 0) by the cell size and rounds, so each cell reaches half a
// cell around its centre: with origin -3.5 and size 1, x = 0.2 gives 3.7 and column 4. gridPos is
// written even when the result is false.
bool GridView::TryWorldToGrid(Vec3 worldPos, CellPos& gridPos) const {
    const int col = RoundHalfToEven((worldPos.x - _gridOrigin.x) / _cellSize);
    const int row = RoundHalfToEven((worldPos.y - _gridOrigin.y) / _cellSize);
    gridPos = CellPos{col, row};
    return InBounds(row, col);
}

// --- Tile references ---

std::shared_ptr<TileView> GridView::TileAt(int row, int col) const {
    if (!InBounds(row, col)) return nullptr;
    return Platform::LockAlive(_tiles[Index(row, col)]);
}

std::shared_ptr<Core::ITileView> GridView::GetTileView(int row, int col) const { return TileAt(row, col); }

// Empties the slot and hands the tile to the caller, who must place it again or release it; no
// slot refers to it any more.
std::shared_ptr<TileView> GridView::Take(int row, int col) {
    if (!InBounds(row, col)) return nullptr;
    return Platform::LockAlive(std::exchange(_tiles[Index(row, col)], {}));
}

void GridView::Place(int row, int col, std::shared_ptr<TileView> tile) {
    if (!InBounds(row, col)) {
        // Outside the board nothing can hold it.
        if (tile) ReleaseTile(tile);
        return;
    }
    auto& slot = _tiles[Index(row, col)];
    // A different tile still in the slot is released, since nothing would find it there
    // afterwards. Placing null therefore clears the cell.
    if (auto previous = Platform::LockAlive(slot); previous && previous != tile) ReleaseTile(previous);
    slot = tile;
}

void GridView::ClearCellInternal(int row, int col) { ReleaseTile(Take(row, col)); }

void GridView::SpawnTileInternal(int row, int col, const Cell& cell) {
    auto tile = SpawnTileView(GridToWorld(row, col));
    tile->UpdateVisual(cell);
    Place(row, col, std::move(tile));
}

std::shared_ptr<TileView> GridView::SpawnTileView(Vec3 worldPos) {
    std::shared_ptr<TileView> tile;
    if (const auto pool = LivePool()) {
        tile = pool->Get(worldPos);
    } else {
        static const TileTemplate Blank;
        tile = TileView::Instantiate(_tileTemplate ? *_tileTemplate : Blank, Object(), worldPos);
    }
    // Set on every spawn, because a pooled tile may come from a board with another cell size.
    tile->SetCellSize(_cellSize);
    ClipToBoard(*tile);
    return tile;
}

void GridView::ClipToBoard(TileView& tile) const {
    // A tile entering from above shows only once it is inside the board's frame, never over the bars.
    const auto renderer = tile.GetSpriteRenderer();
    if (!renderer) return;
    if (!_built || _rows <= 0) {
        // A reused tile may still carry the clip of an earlier board.
        renderer->SetClipAbove(std::nullopt);
        return;
    }
    // The top row's centre is rows - 1 cells above the origin, its upper edge half a cell more:
    // origin -3.5, 8 rows of size 1 and padding 0.25 clip at 4.25.
    renderer->SetClipAbove(_gridOrigin.y + _cellSize * (static_cast<float>(_rows) - 0.5f) + _gridBackgroundPadding);
}

Core::ViewTween GridView::Awaitable(const Core::ViewTween& tween) {
    auto sequence = GetEngine().Tweens().CreateSequence();
    sequence->Append(tween);
    return sequence;
}

// --- Animations ---

Core::ViewTween GridView::AnimateSwap(CellPos a, CellPos b) {
    auto sequence = GetEngine().Tweens().CreateSequence();
    // A tile cannot leave the board: with a cell off it nothing moves.
    if (!InBounds(a.y, a.x) || !InBounds(b.y, b.x)) return sequence;
    // Both tiles leave their slots before either is placed; otherwise placing the first would
    // release the second.
    auto tileA = Take(a.y, a.x);
    auto tileB = Take(b.y, b.x);
    if (tileA) sequence->Join(tileA->AnimateSwap(GridToWorld(b.y, b.x)));
    if (tileB) sequence->Join(tileB->AnimateSwap(GridToWorld(a.y, a.x)));
    // The slots change at once, while the tiles are still on their way, so lookups during the
    // animation already see the swapped board.
    Place(b.y, b.x, std::move(tileA));
    Place(a.y, a.x, std::move(tileB));
    return sequence;
}

// Both tiles animate toward each other's cell but keep their slots, as the board does not change.
// The callback runs once, after the last of them finishes.
void GridView::AnimateInvalidSwap(CellPos from, CellPos to, std::function<void()> onComplete) {
    struct Pending {
        int count = 0;
        std::function<void()> onComplete;
    };
    auto pending = std::make_shared<Pending>();
    pending->onComplete = std::move(onComplete);
    const auto bump = [this, &pending](const std::shared_ptr<TileView>& tile, CellPos toward) {
        if (!tile) return;
        ++pending->count;
        // The tile's own sequence can be killed by a later animation; the wrapper still completes.
        Awaitable(tile->AnimateInvalid(GridToWorld(toward.y, toward.x)))->OnComplete([pending] {
            // The counter is shared by both completions, and the callback is moved out before it
            // is called, so it cannot run twice.
            if (--pending->count == 0 && pending->onComplete) std::exchange(pending->onComplete, nullptr)();
        });
    };
    bump(TileAt(from.y, from.x), to);
    bump(TileAt(to.y, to.x), from);
    // With no tile in either cell no completion would ever come, so the caller is told at once.
    if (pending->count == 0 && pending->onComplete) std::exchange(pending->onComplete, nullptr)();
}

Core::ViewTween GridView::MoveTileView(int fromRow, int fromCol, int toRow, int toCol) {
    auto tile = Take(fromRow, fromCol);
    // An empty source places null, which releases any tile at the target; a target off the board
    // releases the moving tile, so neither case has anything to animate.
    Place(toRow, toCol, tile);
    if (!tile) return GetEngine().Tweens().Empty();
    if (!InBounds(toRow, toCol)) return GetEngine().Tweens().Empty();
    return Awaitable(tile->AnimateFall(GridToWorld(toRow, toCol), FallSecondsPerUnit, MinFallSeconds));
}

Core::ViewTween GridView::SpawnTileAt(int row, int col, const Cell& cell, Vec3 fromWorldPos) {
    // Checked before spawning, so no tile is fetched only to be released again.
    if (!InBounds(row, col)) return GetEngine().Tweens().Empty();
    auto tile = SpawnTileView(fromWorldPos);
    tile->UpdateVisual(cell);
    Place(row, col, tile);
    return Awaitable(tile->AnimateFall(GridToWorld(row, col), FallSecondsPerUnit, MinFallSeconds));
}

void GridView::MergeCell(int row, int col, Vec3 destination) {
    // The slot is free from here on, so a new tile can enter the cell while the old one flies off.
    auto tile = Take(row, col);
    if (!tile) return;
    tile->KillAllTweens();
    auto& tweens = GetEngine().Tweens();
    const auto object = tile->Object().weak_from_this();
    auto fly = tweens.Move(object, destination, MergeSeconds);
    fly->SetEase(Platform::Ease::InQuad);
    auto shrink = tweens.Scale(object, 0.0f, MergeSeconds);
    shrink->SetEase(Platform::Ease::InBack);
    auto sequence = tweens.CreateSequence();
    sequence->Join(fly).Join(shrink);
    // The callback holds the tile, which no slot does any more, and returns it once both tweens
    // are done.
    sequence->OnComplete([tile] { ReleaseTile(tile); });
}

void GridView::ClearCell(int row, int col) {
    auto tile = Take(row, col);
    if (!tile) return;
    // Earlier tweens stop first, so a fall or swap cannot move the tile while it shrinks.
    tile->KillAllTweens();
    auto& tweens = GetEngine().Tweens();
    auto shrink = tweens.Scale(tile->Object().weak_from_this(), 0.0f, ClearSeconds);
    // This ease first runs slightly backwards, so the tile swells a little before it shrinks away.
    shrink->SetEase(Platform::Ease::InBack);
    shrink->OnComplete([tile] { ReleaseTile(tile); });
}

}  // namespace Match3::Grid
