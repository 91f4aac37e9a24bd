// A board view test double that records every call in order and completes nothing (null tweens).
// It tracks which cells have a tile so GetTileView answers like the real view; tile calls are
// recorded in the same log with the tile's cell.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Core/BoardView.h"
#include "Grid/CellType.h"

namespace Match3::Testing {

// Keeps a map from (row, col) to tile and updates it at once in the calls that build, swap, move,
// spawn, merge or clear, so a caller that looks a tile up afterwards finds the final state without
// waiting for a tween. Those calls write their log line before they touch the map, and tiles write
// to the same log through their owner, which gives one sequence for both. Cells built from row and
// column read (row,col), while a Grid::CellPos holds the column in x and the row in y. The view
// has to outlive its tiles, since they keep a reference to it.
class RecordingBoardView : public Core::IGridView {
public:
    class Tile : public Core::ITileView {
    public:
        Tile(RecordingBoardView& owner, int row, int col) : _owner(owner), _row(row), _col(col) {}
        void UpdateVisual(const Grid::Cell& cell) override {
            _owner.Record("UpdateVisual" + Where() + " " + std::string(Grid::ToString(cell.Type)));
        }
        void AnimateCreation() override { _owner.Record("AnimateCreation" + Where()); }
        void AnimateLand() override { _owner.Record("AnimateLand" + Where()); }
        // Put calls this so that the tile's later lines name its new cell. A tile taken off the
        // board keeps its last one.
        void MoveTo(int row, int col) {
            _row = row;
            _col = col;
        }

    private:
        std::string Where() const { return "(" + std::to_string(_row) + "," + std::to_string(_col) + ")"; }
        RecordingBoardView& _owner;
        int _row;
        int _col;
    };

    Platform::Vec3 Origin{0.0f, 0.0f, 0.0f};
    float CellSize = 1.0f;
    // Every call, e.g. "ClearCell(0,2)", "MergeCell(0,2)->(3,0,0)", "GetTileView(0,3)",
    // "UpdateVisual(0,3) TNT". Lookups are recorded too, so the log is mutable from const calls.
    mutable std::vector<std::string> Calls;

    void BuildView(const Grid::GridModel& model) override {
        Record("BuildView");
        _tiles.clear();
        for (int row = 0; row < model.Rows(); ++row) {
            for (int col = 0; col < model.Columns(); ++col) {
                // Empty cells get no entry, which GetTileView reports as null. The new tiles write
                // no lines of their own.
                if (!model.GetCell(row, col).IsEmpty()) _tiles[{row, col}] = std::make_shared<Tile>(*this, row, col);
            }
        }
    }
    Platform::Vec3 GridToWorld(int row, int col) const override {
        // Columns run along x and rows along y: with the default origin and size, row 2, column 3
        // is (3, 2, 0).
        return Origin + Platform::Vec3{CellSize * static_cast<float>(col), CellSize * static_cast<float>(row), 0.0f};
    }
    std::shared_ptr<Core::ITileView> GetTileView(int row, int col) const override {
        Record("GetTileView" + Where(row, col));
        auto it = _tiles.find({row, col});
        return it == _tiles.end() ? nullptr : it->second;
    }
    Core::ViewTween AnimateSwap(Grid::CellPos a, Grid::CellPos b) override {
        Record("AnimateSwap" + a.ToString() + b.ToString());
        // Both tiles leave the map before either goes back, or the first Put would overwrite the
        // other one. If one cell is empty, Put skips its null and the single tile just changes
        // cell.
        auto ta = Take(a.y, a.x);
        auto tb = Take(b.y, b.x);
        Put(a.y, a.x, tb);
        Put(b.y, b.x, ta);
        return nullptr;
    }
    void AnimateInvalidSwap(Grid::CellPos from, Grid::CellPos to, std::function<void()> onComplete) override {
        Record("AnimateInvalidSwap" + from.ToString() + to.ToString());
        // Runs before this call returns, as no tween will run it later; the tiles stay in their
        // cells.
        if (onComplete) onComplete();
    }
    Core::ViewTween MoveTileView(int fromRow, int fromCol, int toRow, int toCol) override {
        Record("MoveTileView" + Where(fromRow, fromCol) + "->" + Where(toRow, toCol));
        // An empty source changes nothing, even if the target holds a tile; otherwise the moved
        // tile replaces what was there.
        Put(toRow, toCol, Take(fromRow, fromCol));
        return nullptr;
    }
    Core::ViewTween SpawnTileAt(int row, int col, const Grid::Cell& cell, Platform::Vec3) override {
        Record("SpawnTileAt" + Where(row, col) + " " + std::string(Grid::ToString(cell.Type)));
        _tiles[{row, col}] = std::make_shared<Tile>(*this, row, col);
        return nullptr;
    }
    void MergeCell(int row, int col, Platform::Vec3 destination) override {
        Record("MergeCell" + Where(row, col) + "->(" + Number(destination.x) + "," + Number(destination.y) + "," +
               Number(destination.z) + ")");
        Take(row, col);
    }
    void ClearCell(int row, int col) override {
        Record("ClearCell" + Where(row, col));
        Take(row, col);
    }

    bool HasTile(int row, int col) const { return _tiles.count({row, col}) != 0; }
    void Record(std::string call) const { Calls.push_back(std::move(call)); }

private:
    static std::string Where(int row, int col) { return "(" + std::to_string(row) + "," + std::to_string(col) + ")"; }
    // Trims the zeros std::to_string adds: 3.0f goes from "3.000000" to "3", and 0.5f to "0.5".
    // Once the dot is gone the loop ends, so 10 keeps its zero.
    static std::string Number(float v) {
        std::string text = std::to_string(v);
        while (text.find('.') != std::string::npos && (text.back() == '0' || text.back() == '.')) {
            const bool dot = text.back() == '.';
            text.pop_back();
            if (dot) break;
        }
        return text;
    }
    std::shared_ptr<Tile> Take(int row, int col) {
        auto it = _tiles.find({row, col});
        if (it == _tiles.end()) return nullptr;
        auto tile = it->second;
        _tiles.erase(it);
        return tile;
    }
    void Put(int row, int col, std::shared_ptr<Tile> tile) {
        if (!tile) return;
        tile->MoveTo(row, col);
        _tiles[{row, col}] = std::move(tile);
    }

    std::map<std::pair<int, int>, std::shared_ptr<Tile>> _tiles;
};

}  // namespace Match3::Testing
