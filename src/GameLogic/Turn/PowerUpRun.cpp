// Power-up swaps and taps: plan, announce, show the swap, clear, effects, gravity.
#include "GameLogic/Turn/PowerUpRun.h"

#include "Core/BoardEffects.h"
#include "Core/EventBus.h"
#include "Data/MendrelRewards.h"
#include "GameLogic/MoveCounter.h"
#include "GameLogic/Rules/TurnRules.h"
#include "GameLogic/Turn/BoardPresenter.h"
#include "GameLogic/Turn/LightBallRun.h"
#include "GameLogic/Turn/LiveService.h"
#include "GameLogic/Turn/TurnMachine.h"
#include "Platform/Diagnostics/Log.h"

namespace Match3::GameLogic {

using Grid::CellPos;
using Grid::CellType;

namespace {

constexpr float BeamScale = 0.4f;

}  // namespace

void PowerUpRun::PublishActivated(CellType type, CellPos pos) const {
    Core::EventBus::Publish(Core::PowerUpActivatedEvent{type, _context.view->GridToWorld(pos.y, pos.x)});
}

void PowerUpRun::ConsumeMove() const {
    if (auto counter = LiveService<MoveCounter>()) counter->ConsumeMove();
}

void PowerUpRun::Swap(CellPos from, CellPos to, Grid::CellRef cellFrom, Grid::CellRef cellTo) {
    ConsumeMove();
    Platform::Log::Info("[BoardController] Move consumed (power-up).");
    // The swipe's start cell, whichever of the two held the power-up.
    PublishActivated(cellFrom->IsPowerUp() ? cellFrom->Type : cellTo->Type, from);

    // Exchanged for good: a power-up swap is never taken back.
    Grid::GridModel& model = *_context.model;
    model.SetCellSilent(from.y, from.x, cellTo);
    model.SetCellSilent(to.y, to.x, cellFrom);

    if (TurnRules::IsLightBallCombo(cellFrom->Type, cellTo->Type)) {
        _lightBall.Swap(from, to, *cellFrom, *cellTo);
        return;
    }
    _plan.emplace(BlastPlanner(Data::MendrelRewards::SuperActive()).PlanSwap(model, from, to, *cellFrom, *cellTo));
    for (const FiredPowerUp& fired : _plan->Chained) PublishActivated(fired.Type, fired.Pos);
    _from = from;
    _to = to;
    _context.Await(_context.view->AnimateSwap(from, to), [this] { FinishSwap(); });
}

void PowerUpRun::FinishSwap() {
    // Taken out of the field: the steps below may end the turn and start the queued one.
    const BlastPlan plan = std::move(*_plan);
    _plan.reset();
    const auto cells = plan.Cells.Items();
    // Found before clearing, while the TNTs are still on the board.
    const std::vector<CellPos> tnts = BlastPlanner::CollectTNTs(*_context.model, cells, plan.TntExclude);
    Clear(cells);
    // Emptied cells are skipped; obstacles still standing take a second hit.
    if (plan.ClearTwice) Clear(cells);
    PlayEffectsThenGravity(plan.Beams, tnts, _from, _to);
}

void PowerUpRun::Tap(CellPos pos, Grid::CellRef cell) {
    ConsumeMove();
    Platform::Log::Info("[BoardController] Power-up tapped.");
    PublishActivated(cell->Type, pos);
    if (cell->Type == CellType::LightBall) {
        _lightBall.Tap(pos);
        return;
    }
    const Grid::GridModel& model = *_context.model;
    const BlastPlan plan = BlastPlanner(Data::MendrelRewards::SuperActive()).PlanTap(model, pos, *cell);
    for (const FiredPowerUp& fired : plan.Chained) PublishActivated(fired.Type, fired.Pos);
    const auto cells = plan.Cells.Items();
    const std::vector<CellPos> tnts = BlastPlanner::CollectTNTs(model, cells, std::nullopt);
    Clear(cells);
    PlayEffectsThenGravity(plan.Beams, tnts, pos, pos);
}

void PowerUpRun::Clear(std::span<const CellPos> cells) {
    BoardEdit board(*_context.model, std::move(_changes));
    BlastPlanner::Clear(board, cells);
    BoardPresenter::Show(board.Changes(), *_context.view);
    _changes = board.TakeChanges();
}

void PowerUpRun::PlayEffectsThenGravity(const std::vector<FiredPowerUp>& beams, const std::vector<CellPos>& tnts,
                                        CellPos cascadeFrom, CellPos cascadeTo) {
    Core::ViewTween beamTween;
    Core::ViewTween rings;
    if (auto effects = LiveService<Core::IBoardEffects>()) {
        if (!beams.empty()) {
            std::vector<Core::RocketFiredEvent> events;
            events.reserve(beams.size());
            for (const FiredPowerUp& beam : beams) events.push_back({beam.Type, beam.Pos, BeamScale});
            beamTween = effects->PlayRocketBeams(events);
        }
        if (!tnts.empty()) rings = effects->PlayTNTRings(tnts);
    }
    const auto gravity = [this, cascadeFrom, cascadeTo] { _turn->RunGravity(cascadeFrom, cascadeTo); };
    if (!beamTween && !rings) {
        gravity();
        return;
    }
    if (!beamTween || !rings) {
        _context.Await(beamTween ? beamTween : rings, gravity);
        return;
    }
    // Beams and rings play together; the falls wait for the longer one.
    auto both = _context.Tweens().CreateSequence();
    both->Join(beamTween);
    both->Join(rings);
    _context.Await(both, gravity);
}

}  // namespace Match3::GameLogic
