// Appends blast positions to a caller's list in the order added, skipping positions off the board.
// Repeats stay in: the blast's ordered set drops them.
#pragma once

#include <vector>

#include "Grid/CellPos.h"
#include "Grid/GridModel.h"

namespace Match3::PowerUps::Strategies {

class AffectedCells {
public:
    AffectedCells(const Grid::GridModel& model, std::vector<Grid::CellPos>& out)
        : _rows(model.Rows()), _columns(model.Columns()), _out(out) {}

    void Add(Grid::CellPos p) {
        if (p.x < 0 || p.y < 0 || p.x >= _columns || p.y >= _rows) return;
        _out.push_back(p);
    }
    void AddRow(int row) {
        if (row < 0 || row >= _rows) return;
        for (int x = 0; x < _columns; ++x) _out.push_back({x, row});
    }
    void AddColumn(int col) {
        if (col < 0 || col >= _columns) return;
        for (int y = 0; y < _rows; ++y) _out.push_back({col, y});
    }
    // The square of side 2 x radius + 1 centred on the point, row offsets outermost.
    void AddSquare(Grid::CellPos centre, int radius) {
        for (int i = -radius; i <= radius; ++i) {
            for (int j = -radius; j <= radius; ++j) Add({centre.x + j, centre.y + i});
        }
    }

private:
    int _rows;
    int _columns;
    std::vector<Grid::CellPos>& _out;
};

}  // namespace Match3::PowerUps::Strategies
