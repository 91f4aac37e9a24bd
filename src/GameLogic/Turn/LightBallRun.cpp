// Light-ball combinations: highlights, transformations, and the one clear at the end.
#include "GameLogic/Turn/LightBallRun.h"

#include "Core/BoardEffects.h"
#include "Data/MendrelRewards.h"
#include "GameLogic/Rules/LightBallRules.h"
#include "GameLogic/Turn/BoardPresenter.h"
#include "GameLogic/Turn/LiveService.h"
#include "GameLogic/Turn/PowerUpRun.h"
#include "GameLogic/Turn/TurnMachine.h"

namespace Match3::GameLogic {

using Grid::CellPos;
using Grid::CellType;

bool LightBallRun::SuperActive() const { return Data::MendrelRewards::SuperActive(); }

// Works out which cell holds the light ball, gathers the targets, and waits for the swap animation
// before AfterSwap picks the ending.
void LightBallRun::Swap(CellPos from, CellPos to, const Grid::Cell& cellFrom, const Grid::Cell& cellTo) {
    const bool fromIsLB = cellFrom.Type == CellType::LightBall;
    const Grid::Cell& partner = fromIsLB ? cellTo : cellFrom;
    // The board is already exchanged, so each piece lies at the other's old cell. A light ball
    // swiped from (2,3) to (3,3) gives _lbPos (3,3) and _partnerPos (2,3).
    _lbPos = fromIsLB ? to : from;
    _partnerPos = fromIsLB ? from : to;
    _partner = partner.Type;
    _beams.clear();
    _targets = LightBallRules::Targets(*_context.model, partner, _lbPos, _partnerPos, SuperActive());
    _context.Await(_context.view->AnimateSwap(from, to), [this] { AfterSwap(); });
}

// With no partner, both positions are the tapped cell. _partner and _beams keep their old values,
// which is harmless here because the Pop path reads neither.
void LightBallRun::Tap(CellPos pos) {
    const Grid::GridModel& model = *_context.model;
    _lbPos = pos;
    _partnerPos = pos;
    _targets = LightBallRules::Targets(model, *model.GetCell(pos.y, pos.x), pos, pos, SuperActive());
    Pop();
}

// Pop and Instant end in the same clear; Instant only skips the highlight. The other two turn the
// targets into power-ups first.
void LightBallRun::AfterSwap() {
    switch (LightBallRules::ComboWith(_partner)) {
        case LightBallRules::Combo::Pop: Pop(); break;
        case LightBallRules::Combo::Rockets: Transform(true); break;
        case LightBallRules::Combo::TNTs: Transform(false); break;
        case LightBallRules::Combo::Instant: PopBlast(); break;
    }
}

// Without a live highlight effect the blast follows inside this call.
void LightBallRun::Pop() {
    if (auto animator = LiveService<Core::IHighlightEffects>()) {
        _context.Await(animator->PlayHighlightSequence(_targets, nullptr), [this] { PopBlast(); });
        return;
    }
    PopBlast();
}

void LightBallRun::PopBlast() {
    const OrderedCellSet cells = LightBallRules::PopArea(*_context.model, _targets, _lbPos, _partnerPos);
    const CellPos lbPos = _lbPos;
    // Cubes and the light ball itself: nothing here chains and no effect is awaited.
    _powerUps->Clear(cells.Items());
    _turn->RunGravity(lbPos, lbPos);
}

// Both paths treat every target the same way; with a highlight effect the changes are spread over
// the sequence, without one they happen in a single loop. The blast must come last, as it reads
// the board with the new power-ups on it.
void LightBallRun::Transform(bool rockets) {
    _beams.clear();
    if (auto animator = LiveService<Core::IHighlightEffects>()) {
        auto highlights = animator->PlayHighlightSequence(
            _targets, _context.WhileAlive([this, rockets](CellPos p) { TransformTarget(p, rockets); }));
        _context.Await(std::move(highlights), [this] { TransformedBlast(); });
        return;
    }
    for (const CellPos target : _targets) TransformTarget(target, rockets);
    TransformedBlast();
}

void LightBallRun::TransformTarget(CellPos p, bool rocket) {
    // Checked before the stream is touched, so a cell off the board uses up no draw.
    if (!_context.model || !_context.model->IsInBounds(p.y, p.x)) return;
    CellType type = CellType::TNT;
    // Each rocket takes one flip, true for horizontal and false for vertical. The order in which
    // targets light therefore decides which target gets which direction.
    if (rocket) {
        // The attempt's rule lane, drawn as each target lights up.
        type = _context.Stream().Flip() ? CellType::HorizontalRocket : CellType::VerticalRocket;
    }
    BoardEdit board(*_context.model);
    board.Restyle(p, type);
    BoardPresenter::Show(board.Changes(), *_context.view);
    // Remembered with its direction so that the blast can play a beam for it; TNTs are found on
    // the board instead.
    if (rocket) _beams.push_back({type, p});
}

// Takes the lists out of the fields first, since gravity may start inside the last call when no
// effect plays. The blast area and the TNTs are both read before the clear, which would remove the
// pieces they are found by.
void LightBallRun::TransformedBlast() {
    const std::vector<CellPos> targets = std::move(_targets);
    const std::vector<FiredPowerUp> beams = std::move(_beams);
    _targets.clear();
    _beams.clear();
    const Grid::GridModel& model = *_context.model;
    const OrderedCellSet cells = LightBallRules::TransformedArea(model, targets, _lbPos, _partnerPos, SuperActive());
    const std::vector<CellPos> tnts = BlastPlanner::CollectTNTs(model, cells.Items(), std::nullopt);
    const CellPos lbPos = _lbPos;
    _powerUps->Clear(cells.Items());
    _powerUps->PlayEffectsThenGravity(beams, tnts, lbPos, lbPos);
}

}  // namespace Match3::GameLogic
