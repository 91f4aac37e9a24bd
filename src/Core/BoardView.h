// The board view contract: the only operations through which board rules and the turn engine
// reach the board's picture. The grid view implements it; so does ZeroTimeBoardView, which draws
// nothing and completes every animation at once.
#pragma once

#include <functional>
#include <memory>
#include <span>

#include "Grid/Cell.h"
#include "Grid/CellPos.h"
#include "Grid/GridModel.h"
#include "Platform/Math/Vector.h"

namespace Match3::Platform {
class Tween;
}

namespace Match3::Core {

// A tween or tween sequence returned by a view operation; the caller attaches its continuation.
using ViewTween = std::shared_ptr<Platform::Tween>;
// Hands on each tween of a whole step's moves or drops.
using ViewTweenSink = std::function<void(const ViewTween&)>;

// One tile's move within the view, as MoveTileView takes it.
struct TileMove {
    int fromRow = 0;
    int fromCol = 0;
    int toRow = 0;
    int toCol = 0;
};

class ITileView {
public:
    virtual ~ITileView() = default;
    // Fire and forget.
    virtual void UpdateVisual(const Grid::Cell& cell) = 0;
    virtual void AnimateCreation() = 0;
    virtual void AnimateLand() = 0;
    // The level guide points at this cube: a motion a player notices at a glance. A view without one
    // of its own shows the creation pop.
    virtual void AnimateHint() { AnimateCreation(); }
};

class IGridView {
public:
    virtual ~IGridView() = default;

    // Afterwards every non-empty cell has a tile; not awaited.
    virtual void BuildView(const Grid::GridModel& model) = 0;
    // World point of the cell's centre: origin + cell size x (col, row, 0).
    virtual Platform::Vec3 GridToWorld(int row, int col) const = 0;
    // Null when the cell has no tile.
    virtual std::shared_ptr<ITileView> GetTileView(int row, int col) const = 0;
    // Exchanges the view's tile references of a and b during the call.
    virtual ViewTween AnimateSwap(Grid::CellPos a, Grid::CellPos b) = 0;
    // onComplete runs exactly once, after both tiles are back; tile references are unchanged.
    virtual void AnimateInvalidSwap(Grid::CellPos from, Grid::CellPos to, std::function<void()> onComplete) = 0;
    // Moves the tile reference during the call; an empty tween when the source has no tile.
    // A view with nothing to play may hand back one shared empty sequence for every move and drop of a
    // frame, so a caller gathering them joins each distinct tween once; it completes on a later tick.
    virtual ViewTween MoveTileView(int fromRow, int fromCol, int toRow, int toCol) = 0;
    // Creates and registers a tile for the cell at fromWorldPos during the call; the tween is its drop
    // (shared as MoveTileView's may be).
    virtual ViewTween SpawnTileAt(int row, int col, const Grid::Cell& cell, Platform::Vec3 fromWorldPos) = 0;
    // Removes the tile reference during the call; its flight is not awaited.
    virtual void MergeCell(int row, int col, Platform::Vec3 destination) = 0;

    // A whole gravity step: every move in order, as MoveTileView, each tween handed to `each`.
    virtual void MoveTiles(std::span<const TileMove> moves, const ViewTweenSink& each) {
        for (const TileMove& move : moves) each(MoveTileView(move.fromRow, move.fromCol, move.toRow, move.toCol));
    }
    // A whole refill: the cells column by column, each column's from the bottom up, as SpawnTileAt with
    // the model's cell; the i-th new tile of a column enters from the i-th row above the board.
    virtual void SpawnTiles(const Grid::GridModel& model, std::span<const Grid::CellPos> cells, const ViewTweenSink& each) {
        ForEachEntry(model, cells, [&](Grid::CellPos p, Platform::Vec3 entry) {
            each(SpawnTileAt(p.y, p.x, model.GetCell(p.y, p.x), entry));
        });
    }
    // The landing of the tiles the moves brought down.
    virtual void LandTiles(std::span<const TileMove> moves) {
        for (const TileMove& move : moves) {
            if (auto tile = GetTileView(move.toRow, move.toCol)) tile->AnimateLand();
        }
    }
    // Removes the tile reference during the call; its disappearance is not awaited.
    virtual void ClearCell(int row, int col) = 0;

protected:
    // Calls spawn(cell, entry) for each cell of a refill (column by column, each from the bottom up)
    // with the point above the board its tile enters from.
    template <typename Spawn>
    void ForEachEntry(const Grid::GridModel& model, std::span<const Grid::CellPos> cells, Spawn&& spawn) const {
        int index = 0;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const Grid::CellPos p = cells[i];
            index = i > 0 && cells[i - 1].x == p.x ? index + 1 : 0;
            spawn(p, GridToWorld(model.Rows() + index, p.x));
        }
    }
};

}  // namespace Match3::Core
