// What the rules did to a board, step by step: the rules change the model at once and list every
// visible step here in order, so the turn engine can show and announce them and a bot can count them.
#pragma once

#include <vector>

#include "Grid/Cell.h"
#include "Grid/CellPos.h"
#include "Grid/CellType.h"
#include "Grid/GridModel.h"

namespace Match3::GameLogic {

enum class ChangeKind : std::uint8_t {
    Popped,           // a cube or power-up left its cell; Type is what was there
    Merged,           // a cube of a match slid into Target, where a power-up appears; Type is the cube
    PowerUpMade,      // a power-up of Type appeared at Pos, out of a match or placed
    ObstacleCleared,  // an obstacle left the board; Type is the goal it counts for, Was what stood there
    ObstacleStepped,  // an obstacle took a hit and stays, now of Type
    Restyled,         // the cell now holds Type without any announcement (a light ball's transformed target, a gift)
};

struct BoardChange {
    ChangeKind Kind = ChangeKind::Popped;
    Grid::CellPos Pos;
    Grid::CellType Type = Grid::CellType::Empty;
    Grid::CellType Was = Grid::CellType::Empty;
    Grid::CellPos Target;  // Merged only

    friend bool operator==(const BoardChange&, const BoardChange&) = default;
};

// The rules' write access to a board: each step rewrites the board's cells and is listed.
class BoardEdit {
public:
    explicit BoardEdit(Grid::GridModel& model) : _model(model) {}
    // Lists the steps in `memory` (emptied first), a list handed back by an earlier TakeChanges, so a
    // caller that edits every step allocates the list once.
    BoardEdit(Grid::GridModel& model, std::vector<BoardChange>&& memory) : _model(model) {
        _changes.swap(memory);
        _changes.clear();
    }

    Grid::GridModel& Model() { return _model; }
    const Grid::GridModel& Model() const { return _model; }
    const std::vector<BoardChange>& Changes() const { return _changes; }
    // Hands the steps so far to the caller and starts a new list.
    std::vector<BoardChange> TakeChanges() {
        std::vector<BoardChange> taken;
        taken.swap(_changes);
        return taken;
    }
    void ClearChanges() { _changes.clear(); }

    void Pop(Grid::CellPos p, Grid::CellType was) {
        Write(p, Grid::CellType::Empty);
        _changes.push_back({ChangeKind::Popped, p, was, was, {}});
    }
    void Merge(Grid::CellPos p, Grid::CellType was, Grid::CellPos into) {
        Write(p, Grid::CellType::Empty);
        _changes.push_back({ChangeKind::Merged, p, was, was, into});
    }
    void MakePowerUp(Grid::CellPos p, Grid::CellType type) {
        const Grid::CellType was = _model.GetCell(p.y, p.x).Type;
        Write(p, type);
        _changes.push_back({ChangeKind::PowerUpMade, p, type, was, {}});
    }
    void ClearObstacle(Grid::CellPos p, Grid::CellType was, Grid::CellType counted) {
        Write(p, Grid::CellType::Empty);
        _changes.push_back({ChangeKind::ObstacleCleared, p, counted, was, {}});
    }
    void StepObstacle(Grid::CellPos p, Grid::CellType was, Grid::CellType now) {
        Write(p, now);
        _changes.push_back({ChangeKind::ObstacleStepped, p, now, was, {}});
    }
    void Restyle(Grid::CellPos p, Grid::CellType type) {
        const Grid::CellType was = _model.GetCell(p.y, p.x).Type;
        Write(p, type);
        _changes.push_back({ChangeKind::Restyled, p, type, was, {}});
    }

private:
    // Power-ups, obstacles and empty cells carry no colour.
    void Write(Grid::CellPos p, Grid::CellType type) { _model.SetCellSilent(p.y, p.x, Grid::Cell(type, -1)); }

    Grid::GridModel& _model;
    std::vector<BoardChange> _changes;
};

}  // namespace Match3::GameLogic
