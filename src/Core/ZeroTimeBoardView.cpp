// The zero-time board view: tile bookkeeping only, every tween one that completes on the next tick (one per frame for moves and drops).
#include "Core/ZeroTimeBoardView.h"

#include <utility>

#include "Platform/Engine/Engine.h"
#include "Platform/Tween/TweenManager.h"

namespace Match3::Core {

ViewTween ZeroTimeBoardView::Done() { return GetEngine().Tweens().NextTick(); }

ViewTween ZeroTimeBoardView::Batch() {
    // Every move and drop of a frame would complete on the same tick anyway; one tween for all of
    // them spares a cascade a tween per tile. A new frame, or a tween that has played, starts anew.
    const std::int64_t frame = GetEngine().GetTime().FrameCount();
    if (!_batch || !_batch->IsActive() || _batchFrame != frame) {
        _batch = nullptr;  // let the played one go first: the clock reuses finished ones nobody holds
        _batch = Done();
        _batchFrame = frame;
    }
    return _batch;
}

ZeroTimeBoardView::Tile* ZeroTimeBoardView::NewTile(Grid::CellType shown, std::optional<Platform::Vec3> spawnedFrom) {
    if (_spareCount == 0) {
        _owned.push_back(std::make_shared<Tile>(shown));
        _spare.resize(_owned.size());
        _owned.back()->_slot = _owned.size() - 1;
        _owned.back()->Reset(shown, spawnedFrom);
        return _owned.back().get();
    }
    const std::size_t slot = _spare[--_spareCount]->_slot;
    auto& owned = _owned[slot];
    // A held tile keeps its identity (and what it showed): the slot gets a new one.
    if (owned.use_count() > 1) {
        owned = std::make_shared<Tile>(shown);
        owned->_slot = slot;
    }
    owned->Reset(shown, spawnedFrom);
    return owned.get();
}

void ZeroTimeBoardView::BuildView(const Grid::GridModel& model) {
    for (Tile* tile : _tiles) Recycle(tile);
    _rows = model.Rows();
    _columns = model.Columns();
    _tiles.assign(static_cast<std::size_t>(_rows) * static_cast<std::size_t>(_columns), nullptr);
    for (int row = 0; row < _rows; ++row) {
        for (int col = 0; col < _columns; ++col) {
            const Grid::Cell& cell = model.GetCell(row, col);
            if (!cell.IsEmpty()) _tiles[Index(row, col)] = NewTile(cell.Type);
        }
    }
}

Platform::Vec3 ZeroTimeBoardView::GridToWorld(int row, int col) const {
    return Origin + Platform::Vec3{CellSize * static_cast<float>(col), CellSize * static_cast<float>(row), 0.0f};
}

std::shared_ptr<ITileView> ZeroTimeBoardView::GetTileView(int row, int col) const { return TileAt(row, col); }

std::shared_ptr<ZeroTimeBoardView::Tile> ZeroTimeBoardView::TileAt(int row, int col) const {
    return InBounds(row, col) ? Shared(_tiles[Index(row, col)]) : nullptr;
}

std::optional<Grid::CellType> ZeroTimeBoardView::ShownAt(int row, int col) const {
    if (const Tile* tile = InBounds(row, col) ? _tiles[Index(row, col)] : nullptr) return tile->Shown();
    return std::nullopt;
}

ViewTween ZeroTimeBoardView::AnimateSwap(Grid::CellPos a, Grid::CellPos b) {
    // A tile cannot leave the board: with one cell off it, nothing moves.
    if (InBounds(a.y, a.x) && InBounds(b.y, b.x)) std::swap(_tiles[Index(a.y, a.x)], _tiles[Index(b.y, b.x)]);
    return Done();
}

void ZeroTimeBoardView::AnimateInvalidSwap(Grid::CellPos from, Grid::CellPos to, std::function<void()> onComplete) {
    if (!TileAt(from.y, from.x) && !TileAt(to.y, to.x)) {
        if (onComplete) onComplete();
        return;
    }
    auto bump = Done();
    if (onComplete) bump->OnComplete(std::move(onComplete));
}

void ZeroTimeBoardView::Move(const TileMove& move) {
    Tile* tile = Take(move.fromRow, move.fromCol);
    if (tile && InBounds(move.toRow, move.toCol)) {
        Recycle(std::exchange(_tiles[Index(move.toRow, move.toCol)], tile));
    } else {
        Recycle(tile);
    }
}

void ZeroTimeBoardView::Spawn(int row, int col, const Grid::Cell& cell, Platform::Vec3 fromWorldPos) {
    if (InBounds(row, col)) {
        Recycle(std::exchange(_tiles[Index(row, col)], NewTile(cell.Type, fromWorldPos)));
    }
}

ViewTween ZeroTimeBoardView::MoveTileView(int fromRow, int fromCol, int toRow, int toCol) {
    Move({fromRow, fromCol, toRow, toCol});
    return Batch();
}

ViewTween ZeroTimeBoardView::SpawnTileAt(int row, int col, const Grid::Cell& cell, Platform::Vec3 fromWorldPos) {
    Spawn(row, col, cell, fromWorldPos);
    return Batch();
}

void ZeroTimeBoardView::MoveTiles(std::span<const TileMove> moves, const ViewTweenSink& each) {
    if (moves.empty()) return;
    for (const TileMove& move : moves) Move(move);
    each(Batch());
}

void ZeroTimeBoardView::SpawnTiles(const Grid::GridModel& model, std::span<const Grid::CellPos> cells,
                                   const ViewTweenSink& each) {
    if (cells.empty()) return;
    ForEachEntry(model, cells,
                 [&](Grid::CellPos p, Platform::Vec3 entry) { Spawn(p.y, p.x, model.GetCell(p.y, p.x), entry); });
    each(Batch());
}

void ZeroTimeBoardView::LandTiles(std::span<const TileMove> moves) {
    for (const TileMove& move : moves) {
        if (InBounds(move.toRow, move.toCol)) {
            if (Tile* tile = _tiles[Index(move.toRow, move.toCol)]) tile->AnimateLand();
        }
    }
}

void ZeroTimeBoardView::MergeCell(int row, int col, Platform::Vec3 /*destination*/) { Recycle(Take(row, col)); }

void ZeroTimeBoardView::ClearCell(int row, int col) { Recycle(Take(row, col)); }

}  // namespace Match3::Core
