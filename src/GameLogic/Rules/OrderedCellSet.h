// An insertion-ordered set of board positions for blast areas: walked in the order positions were
// first added, membership answered from a flag per board cell.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "Grid/CellPos.h"

namespace Match3::GameLogic {

class OrderedCellSet {
public:
    OrderedCellSet(int rows, int columns)
        : _rows(rows), _columns(columns), _flags(static_cast<std::size_t>(std::max(rows, 0) * std::max(columns, 0)), 0) {}

    // True when the position was not in the set yet.
    bool Add(Grid::CellPos p) {
        if (OnBoard(p)) {
            auto& flag = _flags[Index(p)];
            if (flag != 0) return false;
            flag = 1;
        } else if (std::find(_items.begin(), _items.end(), p) != _items.end()) {
            return false;  // off the board: rare, so a plain search
        }
        _items.push_back(p);
        return true;
    }
    void AddAll(std::span<const Grid::CellPos> positions) {
        for (const Grid::CellPos p : positions) Add(p);
    }
    bool Contains(Grid::CellPos p) const {
        if (OnBoard(p)) return _flags[Index(p)] != 0;
        return std::find(_items.begin(), _items.end(), p) != _items.end();
    }

    // Empties the set for a board of this size, keeping its memory.
    void Reset(int rows, int columns) {
        if (rows == _rows && columns == _columns) {
            std::fill(_flags.begin(), _flags.end(), std::uint8_t{0});
        } else {
            _rows = rows;
            _columns = columns;
            _flags.assign(static_cast<std::size_t>(std::max(rows, 0) * std::max(columns, 0)), 0);
        }
        _items.clear();
    }

    std::span<const Grid::CellPos> Items() const { return _items; }
    std::size_t Size() const { return _items.size(); }
    bool Empty() const { return _items.empty(); }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

private:
    bool OnBoard(Grid::CellPos p) const { return p.x >= 0 && p.y >= 0 && p.x < _columns && p.y < _rows; }
    std::size_t Index(Grid::CellPos p) const {
        return static_cast<std::size_t>(p.y) * static_cast<std::size_t>(_columns) + static_cast<std::size_t>(p.x);
    }

    int _rows;
    int _columns;
    std::vector<std::uint8_t> _flags;
    std::vector<Grid::CellPos> _items;
};

}  // namespace Match3::GameLogic
