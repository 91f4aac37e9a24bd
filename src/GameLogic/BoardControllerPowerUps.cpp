// Power-up swaps and taps: the whole blast with its chain reactions is computed first, cleared in one
// pass, and the falls wait for the rocket beams and TNT rings.
#include "Core/BoardEffects.h"
#include "Core/EventBus.h"
#include "Data/MendrelRewards.h"
#include "GameLogic/BoardController.h"
#include "GameLogic/BoardControllerServices.h"
#include "Platform/Diagnostics/Log.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Tween/TweenManager.h"
#include "PowerUps/ComboResolver.h"

namespace Match3::GameLogic {

using Grid::CellPos;
using Grid::CellType;
using PowerUps::ComboResolver;

namespace {

// Shared by swapped, tapped and chained rockets. TransformTarget writes the same 0.4 for
// light-ball rockets, so a change here has to be made there too.
constexpr float BeamScale = 0.4f;

}  // namespace

void BoardController::PublishActivated(CellType type, CellPos pos) {
    Core::EventBus::Publish(Core::PowerUpActivatedEvent{type, _view->GridToWorld(pos.y, pos.x)});
}

// Expects at least one of the two cells to be a power-up. Apart from light-ball combinations, the
// whole blast is worked out before the swap is shown and is left in _powerUpSwap for
// FinishPowerUpSwap. The cells are taken by value, so they still name the original pair once the
// model has been overwritten.
void BoardController::ActivatePowerUp(CellPos from, CellPos to, Grid::CellRef cellFrom, Grid::CellRef cellTo) {
    ConsumeMove();
    Platform::Log::Info("[BoardController] Move consumed (power-up).");
    // The swipe's start cell, whichever of the two held the power-up.
    PublishActivated(cellFrom->IsPowerUp() ? cellFrom->Type : cellTo->Type, from);

    // Exchanged for good: a power-up swap is never taken back.
    _model->SetCellSilent(from.y, from.x, cellTo);
    _model->SetCellSilent(to.y, to.x, cellFrom);

    // From here on the model shows the board after the swap while the view has yet to move, so
    // every position below means the place after the exchange.
    const bool fromIsLB = cellFrom->Type == CellType::LightBall;
    const bool toIsLB = cellTo->Type == CellType::LightBall;
    // True when exactly one of the two is a light ball and neither is Lightning. Two light balls,
    // or a pair with Lightning, go on to the resolver below.
    if (fromIsLB != toIsLB && cellFrom->Type != CellType::Lightning && cellTo->Type != CellType::Lightning) {
        HandleLightBallCombo(from, to, cellFrom, cellTo);
        return;
    }

    const auto strategy = ComboResolver::Resolve(*cellFrom, *cellTo, from, to, *_model);
    const int rows = _model->Rows();
    const int columns = _model->Columns();
    OrderedCellSet skip(rows, columns);
    // The blast starts where the power-up ends up. Swiping a rocket onto a cube puts the rocket at
    // the target cell; swiping a cube onto a rocket brings the rocket back to the start cell, so
    // origin becomes from. With two power-ups the target cell is used.
    CellPos origin = to;
    if (!cellFrom->IsPowerUp()) {
        origin = from;
        skip.Add(from);
    } else if (!cellTo->IsPowerUp()) {
        skip.Add(to);
    } else {
        skip.Add(from);
        skip.Add(to);
    }
    // The skipped cells are seeds as well: their power-ups are spent by the strategy's pattern and
    // must not fire again in the chain, yet they still have to be cleared even if the pattern
    // leaves them out.
    OrderedCellSet seeds = skip;
    seeds.AddAll(strategy->GetAffectedCells(origin, *_model));

    PowerUpSwap& swap = _powerUpSwap;
    std::vector<Core::RocketFiredEvent> chainRockets;
    // Expanding the chain also publishes an activation for each chained power-up, so those events
    // go out before the swap animation starts.
    swap.toClear.emplace(ExpandChain(seeds, skip, chainRockets));
    swap.rocketEvents = BuildRocketEvents(*cellFrom, *cellTo, from, to);
    swap.rocketEvents.insert(swap.rocketEvents.end(), chainRockets.begin(), chainRockets.end());
    // A TNT swapped with a rocket is used up by the combined pattern and gets no ring of its own.
    swap.tntExclude.reset();
    // The excluded cell is where the TNT lies after the exchange: one swiped away from the start
    // cell is now at to, and one that was at the target is now at from.
    if (cellFrom->Type == CellType::TNT && ComboResolver::IsRocket(cellTo->Type)) swap.tntExclude = to;
    if (ComboResolver::IsRocket(cellFrom->Type) && cellTo->Type == CellType::TNT) swap.tntExclude = from;
    swap.from = from;
    swap.to = to;
    swap.fromIsLB = fromIsLB;
    swap.toIsLB = toIsLB;

    Await(_view->AnimateSwap(from, to), Next::PowerUpBlast);
}

// Second half of ActivatePowerUp, to be run once the swap has been shown. It relies on toClear
// having been filled there, since the value is used without a check.
void BoardController::FinishPowerUpSwap() {
    // Taken out of the fields: the steps below may end the turn and start the queued one.
    PowerUpSwap swap = std::move(_powerUpSwap);
    // Moving out of an optional leaves it still holding a value, so a fresh object is assigned to
    // make toClear empty again.
    _powerUpSwap = PowerUpSwap{};
    const OrderedCellSet& toClear = *swap.toClear;

    // Found before clearing, while the TNTs are still on the board.
    const std::vector<CellPos> tntPositions = CollectTNTs(toClear.Items(), swap.tntExclude);
    ClearCells(toClear.Items());
    if (swap.fromIsLB && swap.toIsLB && Data::MendrelRewards::SuperActive()) {
        // Emptied cells are skipped; obstacles still standing take a second hit.
        ClearCells(toClear.Items());
    }
    RunVFXThenGravity(swap.rocketEvents, tntPositions, swap.from, swap.to);
}

// A tap costs a move just like a swap. There is no swap to wait for, so the blast is computed and
// cleared in the same call and needs no stored state; only the effects delay the falls.
void BoardController::ActivateSinglePowerUp(CellPos pos, Grid::CellRef cell) {
    ConsumeMove();
    Platform::Log::Info("[BoardController] Power-up tapped.");
    PublishActivated(cell->Type, pos);

    if (cell->Type == CellType::LightBall) {
        const int colour = ComboResolver::MostCommonColorIndex(*_model);
        const int second = Data::MendrelRewards::SuperActive() ? ComboResolver::SecondColor(*_model, colour) : -2;
        // A tapped light ball has no partner, so its own cell stands in for both positions and the
        // most common colour is cleared.
        RunLightBallPop(pos, pos, CubesOfColours(colour, second, pos, pos));
        return;
    }

    const auto strategy = ComboResolver::Single(*cell, *_model);
    OrderedCellSet skip(_model->Rows(), _model->Columns());
    // The tapped power-up's pattern is added below. Without this skip ExpandChain would meet it
    // among the seeds and fire it a second time, with a second activation event.
    skip.Add(pos);
    OrderedCellSet seeds = skip;
    seeds.AddAll(strategy->GetAffectedCells(pos, *_model));
    std::vector<Core::RocketFiredEvent> chainRockets;
    const OrderedCellSet toClear = ExpandChain(seeds, skip, chainRockets);

    // Read while the TNTs are still on the board. A tapped TNT is among the cells too, so it gets
    // its ring here.
    const std::vector<CellPos> tntPositions = CollectTNTs(toClear.Items(), std::nullopt);
    ClearCells(toClear.Items());

    std::vector<Core::RocketFiredEvent> rocketEvents;
    // The tapped rocket is skipped in the chain, so its beam has to be added by hand, ahead of
    // those of the chained rockets.
    if (ComboResolver::IsRocket(cell->Type)) rocketEvents.push_back({cell->Type, pos, BeamScale});
    rocketEvents.insert(rocketEvents.end(), chainRockets.begin(), chainRockets.end());
    RunVFXThenGravity(rocketEvents, tntPositions, pos, pos);
}

// Returns the seeds plus everything reached by the power-ups among them, and fills chainRockets
// with a beam for each rocket set off. The board is only read, but activations are published, so
// calling it twice for one blast would announce them twice. For example, if a seeded row holds a
// TNT, the TNT's area joins the result, and a rocket inside that area then adds its own line.
OrderedCellSet BoardController::ExpandChain(const OrderedCellSet& seeds, const OrderedCellSet& skipPowerUps,
                                            std::vector<Core::RocketFiredEvent>& chainRockets) {
    chainRockets.clear();
    OrderedCellSet result = seeds;
    // Breadth first over the unchanged board; only new cells enter, so each power-up fires once.
    std::vector<CellPos> queue(seeds.begin(), seeds.end());
    // Walks by index because the queue grows inside the loop, and push_back may move its storage;
    // p is copied for the same reason.
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const CellPos p = queue[head];
        // A skipped cell stays in the result and is cleared; it just does not fire.
        if (skipPowerUps.Contains(p) || !_model->IsInBounds(p.y, p.x)) continue;
        const Grid::CellRef cell = _model->GetCell(p.y, p.x);
        if (!cell->IsPowerUp()) continue;
        PublishActivated(cell->Type, p);
        if (ComboResolver::IsRocket(cell->Type)) chainRockets.push_back({cell->Type, p, BeamScale});
        for (const CellPos q : ComboResolver::Single(*cell, *_model)->GetAffectedCells(p, *_model)) {
            // Add reports whether the cell is new. Two rockets that hit each other are therefore
            // queued once each, and the walk ends when no new cell turns up.
            if (result.Add(q)) queue.push_back(q);
        }
    }
    return result;
}

// Builds only the beams of the swapped pair; chained rockets come from ExpandChain. A pair without
// a rocket gives an empty list.
std::vector<Core::RocketFiredEvent> BoardController::BuildRocketEvents(const Grid::Cell& cellFrom,
                                                                       const Grid::Cell& cellTo, CellPos from,
                                                                       CellPos to) {
    const bool fromRocket = ComboResolver::IsRocket(cellFrom.Type);
    const bool toRocket = ComboResolver::IsRocket(cellTo.Type);
    std::vector<Core::RocketFiredEvent> events;
    if ((cellFrom.Type == CellType::TNT && toRocket) || (fromRocket && cellTo.Type == CellType::TNT)) {
        // Three rows and three columns centred on the target cell: for a swap ending at column 4,
        // row 5, the beams run along rows 4, 5 and 6 and columns 3, 4 and 5.
        for (const int dy : {-1, 0, 1}) events.push_back({CellType::HorizontalRocket, {to.x, to.y + dy}, BeamScale});
        for (const int dx : {-1, 0, 1}) events.push_back({CellType::VerticalRocket, {to.x + dx, to.y}, BeamScale});
    } else if (fromRocket && toRocket) {
        // Each rocket fires from the cell it was moved to, so the types and positions are crossed
        // over.
        events.push_back({cellFrom.Type, to, BeamScale});
        events.push_back({cellTo.Type, from, BeamScale});
    } else if (fromRocket) {
        events.push_back({cellFrom.Type, to, BeamScale});
    } else if (toRocket) {
        events.push_back({cellTo.Type, from, BeamScale});
    }
    return events;
}

// Looks at the model as it is now, so callers have to ask before clearing. The order of the given
// cells is kept.
std::vector<CellPos> BoardController::CollectTNTs(std::span<const CellPos> cells,
                                                  std::optional<CellPos> exclude) const {
    std::vector<CellPos> tnts;
    for (const CellPos p : cells) {
        if (exclude && *exclude == p) continue;
        if (_model->IsInBounds(p.y, p.x) && _model->GetCell(p.y, p.x)->Type == CellType::TNT) tnts.push_back(p);
    }
    return tnts;
}

// Called when the cells are already cleared. Falls start at once if there is nothing to show, and
// otherwise only after the effects, so tiles do not drop through a beam or ring that is still
// playing.
void BoardController::RunVFXThenGravity(const std::vector<Core::RocketFiredEvent>& rocketEvents,
                                        const std::vector<CellPos>& tntPositions, CellPos cascadeFrom,
                                        CellPos cascadeTo) {
    Core::ViewTween beams;
    Core::ViewTween rings;
    // Both tweens stay empty without the effects service, which leads to the immediate falls
    // below, so a turn never depends on the effects being there.
    if (auto effects = LiveService<Core::IBoardEffects>()) {
        if (!rocketEvents.empty()) beams = effects->PlayRocketBeams(rocketEvents);
        if (!tntPositions.empty()) rings = effects->PlayTNTRings(tntPositions);
    }
    if (!beams && !rings) {
        RunGravity(cascadeFrom, cascadeTo);
        return;
    }
    if (!beams || !rings) {
        Await(beams ? beams : rings, Next::Gravity, cascadeFrom, cascadeTo);
        return;
    }
    // Beams and rings play together; the falls wait for the longer one.
    auto both = GetEngine().Tweens().CreateSequence();
    both->Join(beams);
    both->Join(rings);
    Await(both, Next::Gravity, cascadeFrom, cascadeTo);
}

}  // namespace Match3::GameLogic
