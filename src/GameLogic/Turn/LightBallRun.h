// The light-ball sequence in the turn engine: its targets light up one after another (turning into
// rockets or TNTs as they light when the partner is one), then everything is cleared at once.
#pragma once

#include <vector>

#include "GameLogic/Rules/BlastPlanner.h"
#include "GameLogic/Turn/TurnContext.h"
#include "Grid/Cell.h"
#include "Grid/CellPos.h"

namespace Match3::GameLogic {

class TurnMachine;
class PowerUpRun;

class LightBallRun {
public:
    explicit LightBallRun(TurnContext& context) : _context(context) {}
    void Connect(TurnMachine& turn, PowerUpRun& powerUps) {
        _turn = &turn;
        _powerUps = &powerUps;
    }

    // A light ball swapped with a partner other than a light ball or a lightning; the two cells are
    // already exchanged on the board (cellFrom now lies at `to`).
    void Swap(Grid::CellPos from, Grid::CellPos to, const Grid::Cell& cellFrom, const Grid::Cell& cellTo);
    // A tapped light ball: the most common colour's cubes.
    void Tap(Grid::CellPos pos);

private:
    void AfterSwap();
    void Pop();
    void PopBlast();
    void Transform(bool rockets);
    void TransformTarget(Grid::CellPos p, bool rocket);
    void TransformedBlast();
    bool SuperActive() const;

    TurnContext& _context;
    TurnMachine* _turn = nullptr;
    PowerUpRun* _powerUps = nullptr;

    // The sequence in progress.
    Grid::CellPos _lbPos;
    Grid::CellPos _partnerPos;
    Grid::CellType _partner = Grid::CellType::Empty;
    std::vector<Grid::CellPos> _targets;
    std::vector<FiredPowerUp> _beams;
};

}  // namespace Match3::GameLogic
