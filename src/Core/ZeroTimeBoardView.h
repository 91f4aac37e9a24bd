// A board view that draws nothing and completes every animation on the next tick. It keeps a grid of
// minimal tiles, moved exactly as the view contract says, so the level runs (and can be checked) with
// no picture at all: the level scene uses it until the real grid view exists, and tests compare its
// tiles with the model after every turn.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Core/BoardView.h"
#include "Platform/Scene/Component.h"

namespace Match3::Core {

class ZeroTimeBoardView final : public Platform::Component, public IGridView {
public:
    // A tile that only remembers what it shows.
    class Tile : public ITileView {
    public:
        explicit Tile(Grid::CellType shown) : _shown(shown) {}
        void UpdateVisual(const Grid::Cell& cell) override { _shown = cell.Type; }
        void AnimateCreation() override { ++_creations; }
        void AnimateLand() override { ++_landings; }

        Grid::CellType Shown() const { return _shown; }
        int Creations() const { return _creations; }
        int Landings() const { return _landings; }
        // Where a refilled tile entered; nothing for a tile built with the board.
        std::optional<Platform::Vec3> SpawnedFrom() const { return _spawnedFrom; }

    private:
        friend class ZeroTimeBoardView;
        void Reset(Grid::CellType shown, std::optional<Platform::Vec3> spawnedFrom) {
            _shown = shown;
            _creations = 0;
            _landings = 0;
            _spawnedFrom = spawnedFrom;
        }

        Grid::CellType _shown;
        std::size_t _slot = 0;  // its place in the view's _owned
        int _creations = 0;
        int _landings = 0;
        std::optional<Platform::Vec3> _spawnedFrom;
    };

    static constexpr Platform::Vec3 DefaultOrigin{-4.0f, -5.0f, 0.0f};
    static constexpr float DefaultCellSize = 1.0f;

    Platform::Vec3 Origin = DefaultOrigin;
    float CellSize = DefaultCellSize;

    void BuildView(const Grid::GridModel& model) override;
    Platform::Vec3 GridToWorld(int row, int col) const override;
    std::shared_ptr<ITileView> GetTileView(int row, int col) const override;
    ViewTween AnimateSwap(Grid::CellPos a, Grid::CellPos b) override;
    void AnimateInvalidSwap(Grid::CellPos from, Grid::CellPos to, std::function<void()> onComplete) override;
    ViewTween MoveTileView(int fromRow, int fromCol, int toRow, int toCol) override;
    ViewTween SpawnTileAt(int row, int col, const Grid::Cell& cell, Platform::Vec3 fromWorldPos) override;
    void MergeCell(int row, int col, Platform::Vec3 destination) override;
    void ClearCell(int row, int col) override;
    // A whole step at once: the tiles as one by one, and the frame's one shared tween handed on once.
    void MoveTiles(std::span<const TileMove> moves, const ViewTweenSink& each) override;
    void SpawnTiles(const Grid::GridModel& model, std::span<const Grid::CellPos> cells, const ViewTweenSink& each) override;
    void LandTiles(std::span<const TileMove> moves) override;

    // The tile at a cell as its own type (null when there is none), for checks.
    std::shared_ptr<Tile> TileAt(int row, int col) const;
    // What the tile at a cell shows; nothing when the cell has no tile.
    std::optional<Grid::CellType> ShownAt(int row, int col) const;
    int Rows() const { return _rows; }
    int Columns() const { return _columns; }

private:
    bool InBounds(int row, int col) const { return row >= 0 && col >= 0 && row < _rows && col < _columns; }
    std::size_t Index(int row, int col) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(_columns) + static_cast<std::size_t>(col);
    }
    Tile* Take(int row, int col) {
        return InBounds(row, col) ? std::exchange(_tiles[Index(row, col)], nullptr) : nullptr;
    }
    Tile* NewTile(Grid::CellType shown, std::optional<Platform::Vec3> spawnedFrom = std::nullopt);
    // A tile off the board waits for the next spawn; most moves and drops land on an empty cell.
    void Recycle(Tile* tile) {
        if (tile) _spare[_spareCount++] = tile;
    }
    std::shared_ptr<Tile> Shared(const Tile* tile) const { return tile ? _owned[tile->_slot] : nullptr; }
    void Move(const TileMove& move);
    void Spawn(int row, int col, const Grid::Cell& cell, Platform::Vec3 fromWorldPos);
    ViewTween Done();
    // The frame's shared tween for moves and drops (see IGridView::MoveTileView).
    ViewTween Batch();

    int _rows = 0;
    int _columns = 0;
    // Every tile the view has made and still keeps; the board and the spares point into it, so a
    // move, a drop or a clear only moves pointers.
    std::vector<std::shared_ptr<Tile>> _owned;
    std::vector<Tile*> _tiles;
    // Tiles off the board, reused by the next spawn unless someone else (a test, a hint) holds one.
    // The first _spareCount entries count; it is as long as _owned, which bounds them, so putting a
    // tile aside never grows it.
    std::vector<Tile*> _spare;
    std::size_t _spareCount = 0;
    ViewTween _batch;
    std::int64_t _batchFrame = -1;
};

}  // namespace Match3::Core
