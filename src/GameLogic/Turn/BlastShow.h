// How the turn engine shows a blast the turn player carried out: the power-ups that fired are
// announced, a light ball's targets light up one after another (each showing what it turns into
// as it lights), and the rocket beams and TNT rings play before anything falls.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "GameLogic/Rules/BlastPlanner.h"
#include "GameLogic/Rules/BoardChanges.h"
#include "GameLogic/Turn/TurnContext.h"
#include "Grid/CellPos.h"

namespace Match3::GameLogic {

class BlastShow {
public:
    explicit BlastShow(TurnContext& context) : _context(context) {}

    // PowerUpActivatedEvent for each, in order.
    void Announce(std::span<const FiredPowerUp> fired) const;
    // The targets light up, each target's change (when `changes` holds them, one per target in
    // order) shown as it lights; `then` runs after the last one, at once without a highlight effect.
    void Highlight(const std::vector<Grid::CellPos>& targets, std::span<const BoardChange> changes, bool transform,
                   std::function<void()> then);
    // The beams and rings (when the effects are there); `then` runs after the longer one, at once
    // when none plays.
    void Effects(std::span<const FiredPowerUp> beams, const std::vector<Grid::CellPos>& rings,
                 std::function<void()> then) const;

private:
    TurnContext& _context;
    // The transformations still to show as the highlights come.
    std::vector<BoardChange> _pending;
    std::size_t _shown = 0;
};

}  // namespace Match3::GameLogic
