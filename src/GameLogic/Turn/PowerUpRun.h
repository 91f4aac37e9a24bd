// Power-up swaps and taps in the turn engine: the blast with its chain reaction is planned first,
// announced, cleared in one pass after the swap is shown, and the falls wait for the rocket beams and
// TNT rings. Light-ball combinations go to their own sequence.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "Core/Events.h"
#include "GameLogic/Rules/BlastPlanner.h"
#include "GameLogic/Rules/BoardChanges.h"
#include "GameLogic/Turn/TurnContext.h"
#include "Grid/Cell.h"
#include "Grid/CellPos.h"

namespace Match3::GameLogic {

class TurnMachine;
class LightBallRun;

class PowerUpRun {
public:
    PowerUpRun(TurnContext& context, LightBallRun& lightBall) : _context(context), _lightBall(lightBall) {}
    void Connect(TurnMachine& turn) { _turn = &turn; }

    // A swipe that involves a power-up; uses a move and is never taken back.
    void Swap(Grid::CellPos from, Grid::CellPos to, Grid::CellRef cellFrom, Grid::CellRef cellTo);
    // A tapped power-up; uses a move.
    void Tap(Grid::CellPos pos, Grid::CellRef cell);

    // Clears the cells on the board and shows it.
    void Clear(std::span<const Grid::CellPos> cells);
    // Plays the beams and rings (when the effects are there), then gravity.
    void PlayEffectsThenGravity(const std::vector<FiredPowerUp>& beams, const std::vector<Grid::CellPos>& tnts,
                                Grid::CellPos cascadeFrom, Grid::CellPos cascadeTo);

private:
    void FinishSwap();
    void PublishActivated(Grid::CellType type, Grid::CellPos pos) const;
    void ConsumeMove() const;

    TurnContext& _context;
    LightBallRun& _lightBall;
    TurnMachine* _turn = nullptr;

    // The swap waiting for its animation.
    std::optional<BlastPlan> _plan;
    Grid::CellPos _from;
    Grid::CellPos _to;
    std::vector<BoardChange> _changes;  // the clears' step list, kept between clears
};

}  // namespace Match3::GameLogic
