// Light-ball combinations: the chosen cubes are highlighted one after another (turning into rockets
// or TNTs as they light up when the partner is one), then everything is cleared at once.
#include "Core/BoardEffects.h"
#include "Data/MendrelRewards.h"
#include "GameLogic/BoardController.h"
#include "GameLogic/BoardControllerServices.h"
#include "Platform/System/Random.h"
#include "PowerUps/ComboResolver.h"

namespace Match3::GameLogic {

using Grid::CellPos;
using Grid::CellType;
using PowerUps::ComboResolver;

// Collects positions row by row from row 0 up and left to right within a row, which is also the
// order handed to the highlight sequence. The IsCube test comes first, so power-ups and obstacles
// are left out whatever their ColorIndex is.
std::vector<CellPos> BoardController::CubesOfColours(int colour, int second, CellPos skipA, CellPos skipB) const {
    std::vector<CellPos> cubes;
    for (int row = 0; row < _model->Rows(); ++row) {
        for (int col = 0; col < _model->Columns(); ++col) {
            const CellPos p{col, row};
            if (p == skipA || p == skipB) continue;
            const Grid::Cell& cell = *_model->GetCell(row, col);
            if (cell.IsCube() && (cell.ColorIndex == colour || cell.ColorIndex == second)) cubes.push_back(p);
        }
    }
    return cubes;
}

void BoardController::HandleLightBallCombo(CellPos from, CellPos to, const Grid::CellRef& cellFrom,
                                           const Grid::CellRef& cellTo) {
    // The cells are already exchanged in the model.
    const bool fromIsLB = cellFrom->Type == CellType::LightBall;
    // Refers to the cell that is not the light ball. Both references still name the pair as it was
    // before the exchange, so its type and colour can be read without asking the model.
    const Grid::CellRef& partner = fromIsLB ? cellTo : cellFrom;
    LightBallRun& run = _lightBall;
    // The positions are those after the exchange, so they are crossed over: a ball swiped from
    // column 2 to column 3 now lies in column 3, and its partner in column 2.
    run.lbPos = fromIsLB ? to : from;
    run.partnerPos = fromIsLB ? from : to;
    run.partner = partner->Type;
    run.rocketEvents.clear();

    // A cube partner chooses its own colour; a power-up partner has none to offer, so the board's
    // most common one is taken. The second colour is -2 while SuperActive is false, which stands
    // for no second colour.
    const int colour = partner->IsCube() ? partner->ColorIndex : ComboResolver::MostCommonColorIndex(*_model);
    const int second = Data::MendrelRewards::SuperActive() ? ComboResolver::SecondColor(*_model, colour) : -2;
    // Chosen before the swap animation and kept in the run. The two swapped cells are left out
    // here and added again by each blast, so a cube partner is cleared without being highlighted
    // as a target.
    run.targets = CubesOfColours(colour, second, run.lbPos, run.partnerPos);

    Await(_view->AnimateSwap(from, to), Next::LightBallCombo);
}

// Picks the second half of the combination by the partner's type. Pairs with Lightning or a second
// light ball are not prepared by HandleLightBallCombo, because ActivatePowerUp resolves those
// through ComboResolver.
void BoardController::ContinueLightBallCombo() {
    const CellType partner = _lightBall.partner;
    if (Grid::Cell::IsCubeType(partner)) {
        // The list is moved into a by-value parameter first, so RunLightBallPop can store it back
        // into the same field without losing it.
        RunLightBallPop(_lightBall.lbPos, _lightBall.partnerPos, std::move(_lightBall.targets));
    } else if (ComboResolver::IsRocket(partner)) {
        RunLightBallRocket();
    } else if (partner == CellType::TNT) {
        RunLightBallTNT();
    } else {
        FinishLightBallInstantly();
    }
}

// Shared by the cube combination and by a tapped light ball, which passes its own cell for both
// positions. The arguments are stored in the run because the blast may come only after the
// highlight has played, and it reads them from there.
void BoardController::RunLightBallPop(CellPos lbPos, CellPos partnerPos, std::vector<CellPos> targets) {
    LightBallRun& run = _lightBall;
    run.lbPos = lbPos;
    run.partnerPos = partnerPos;
    run.targets = std::move(targets);
    if (auto animator = LiveService<Core::IHighlightEffects>()) {
        // No callback is given, as the targets stay cubes until they are cleared; the rocket and
        // TNT variants change each target as it lights up.
        Await(animator->PlayHighlightSequence(run.targets, nullptr), Next::LightBallPop);
        return;
    }
    LightBallPopBlast();
}

void BoardController::LightBallPopBlast() {
    // The set keeps each cell once. That matters after a tap, where the ball and partner positions
    // are the same.
    OrderedCellSet cells(_model->Rows(), _model->Columns());
    cells.AddAll(_lightBall.targets);
    cells.Add(_lightBall.lbPos);
    cells.Add(_lightBall.partnerPos);
    const CellPos lbPos = _lightBall.lbPos;
    // Cubes and the light ball itself: nothing here chains and no effect is awaited.
    ClearCells(cells.Items());
    // The two cells are only carried along: the match cycle after a refill runs with isFirstSwap
    // false and searches the whole board.
    RunGravity(lbPos, lbPos);
}

void BoardController::RunLightBallRocket() { RunLightBallTransform(true); }

void BoardController::RunLightBallTNT() { RunLightBallTransform(false); }

void BoardController::RunLightBallTransform(bool rockets) {
    // Transformed rockets are appended one by one during the highlight, so the list has to start
    // empty.
    _lightBall.rocketEvents.clear();
    if (auto animator = LiveService<Core::IHighlightEffects>()) {
        // The animation keeps this callback and may call it after the component is gone. Holding
        // only a weak reference and checking IsAlive turns such a late call into nothing.
        auto highlights = animator->PlayHighlightSequence(_lightBall.targets, [self = _self, rockets](CellPos p) {
            if (auto controller = self.lock(); controller && controller->IsAlive()) controller->TransformTarget(p, rockets);
        });
        Await(std::move(highlights), Next::LightBallTransformed);
        return;
    }
    // Without the highlight service every target changes at once, leaving the model and the rocket
    // list ready for the same blast.
    for (const CellPos target : _lightBall.targets) TransformTarget(target, rockets);
    LightBallTransformedBlast();
}

// Replaces one target in the model and on screen. The model has to change here and not just the
// picture, because LightBallTransformedBlast reads each target's new type from it to find the
// cells it hits.
void BoardController::TransformTarget(CellPos p, bool rocket) {
    if (!_model || !_model->IsInBounds(p.y, p.x)) return;
    CellType type = CellType::TNT;
    if (rocket) {
        // The platform's general stream, not the rescue stream.
        type = Platform::Random::General().Value() > 0.5f ? CellType::HorizontalRocket : CellType::VerticalRocket;
    }
    auto cell = Grid::Cell::Make(type, -1);
    _model->SetCellSilent(p.y, p.x, cell);
    if (auto tile = _view->GetTileView(p.y, p.x)) tile->UpdateVisual(*cell);
    // The beam is noted here because the blast skips the targets when it expands the chain, so
    // ExpandChain adds none for them. TNTs need no note: CollectTNTs finds them on the board.
    if (rocket) _lightBall.rocketEvents.push_back({type, p, 0.4f});
}

void BoardController::LightBallTransformedBlast() {
    LightBallRun run = std::move(_lightBall);
    // The run is emptied before anything is cleared, so a turn started by the steps below begins
    // with a fresh one.
    _lightBall = LightBallRun{};

    OrderedCellSet seeds(_model->Rows(), _model->Columns());
    seeds.AddAll(run.targets);
    seeds.Add(run.lbPos);
    seeds.Add(run.partnerPos);
    for (const CellPos t : run.targets) {
        // Each target adds the cells of its own single blast, and areas that overlap are merged by
        // the set. This is read from the board, so it has to come after the last transformation.
        seeds.AddAll(ComboResolver::Single(*_model->GetCell(t.y, t.x), *_model)->GetAffectedCells(t, *_model));
    }
    // Every cell the walk starts from is also skipped, so nothing chains: the swapped partner and any
    // power-up in the lines are cleared without firing.
    std::vector<Core::RocketFiredEvent> chainRockets;
    const OrderedCellSet toClear = ExpandChain(seeds, seeds, chainRockets);
    run.rocketEvents.insert(run.rocketEvents.end(), chainRockets.begin(), chainRockets.end());

    // Must come before ClearCells, which empties the cells. Nothing is excluded, so each TNT in
    // the cleared area gets a ring.
    const std::vector<CellPos> tntPositions = CollectTNTs(toClear.Items(), std::nullopt);
    ClearCells(toClear.Items());
    RunVFXThenGravity(run.rocketEvents, tntPositions, run.lbPos, run.lbPos);
}

// Clears the same cells as the pop blast but without a highlight, for partners that are neither
// cube, rocket nor TNT.
void BoardController::FinishLightBallInstantly() {
    OrderedCellSet cells(_model->Rows(), _model->Columns());
    cells.AddAll(_lightBall.targets);
    cells.Add(_lightBall.lbPos);
    cells.Add(_lightBall.partnerPos);
    const CellPos lbPos = _lightBall.lbPos;
    ClearCells(cells.Items());
    RunGravity(lbPos, lbPos);
}

}  // namespace Match3::GameLogic
