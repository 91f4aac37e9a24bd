// Collects blast positions in first-added order, skipping positions off the board or already taken:
// into a list of its own, or straight into a blast area.
#pragma once

#include <vector>

#include "GameLogic/Rules/OrderedCellSet.h"
#include "Grid/CellPos.h"
#include "Grid/GridModel.h"

namespace Match3::PowerUps::Strategies {

class AffectedCells {
public:
    explicit AffectedCells(const Grid::GridModel& model)
        : _rows(model.Rows()),
          _columns(model.Columns()),
          _taken(static_cast<std::size_t>(_rows > 0 && _columns > 0 ? _rows * _columns : 0), false) {}
    // Adds to `area` (a set for this board) instead, which answers what is taken.
    AffectedCells(const Grid::GridModel& model, GameLogic::OrderedCellSet& area)
        : _rows(model.Rows()), _columns(model.Columns()), _area(&area) {}

    void Add(Grid::CellPos p) {
        if (p.x < 0 || p.y < 0 || p.x >= _columns || p.y >= _rows) return;
        if (_area != nullptr) {
            _area->Add(p);
            return;
        }
        const auto index = static_cast<std::size_t>(p.y) * static_cast<std::size_t>(_columns) +
                           static_cast<std::size_t>(p.x);
        if (_taken[index]) return;
        _taken[index] = true;
        _cells.push_back(p);
    }
    void AddRow(int row) {
        for (int x = 0; x < _columns; ++x) Add({x, row});
    }
    void AddColumn(int col) {
        for (int y = 0; y < _rows; ++y) Add({col, y});
    }
    // The square of side 2 x radius + 1 centred on the point, row offsets outermost.
    void AddSquare(Grid::CellPos centre, int radius) {
        for (int i = -radius; i <= radius; ++i) {
            for (int j = -radius; j <= radius; ++j) Add({centre.x + j, centre.y + i});
        }
    }

    std::vector<Grid::CellPos> Take() { return std::move(_cells); }

private:
    int _rows;
    int _columns;
    std::vector<bool> _taken;
    std::vector<Grid::CellPos> _cells;
    GameLogic::OrderedCellSet* _area = nullptr;
};

}  // namespace Match3::PowerUps::Strategies
