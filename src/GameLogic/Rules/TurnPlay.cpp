// The turn order as a sequence of steps, each carried out when it is asked for.
#include "GameLogic/Rules/TurnPlay.h"

#include <algorithm>

#include "GameLogic/Rules/BoardMoves.h"
#include "GameLogic/Rules/LevelRandomSource.h"
#include "GameLogic/Rules/LevelRules.h"
#include "GameLogic/Rules/LightBallRules.h"

namespace Match3::GameLogic {

using Grid::CellPos;
using Grid::CellType;

namespace {

bool HoldsPowerUp(const Grid::GridModel& model) {
    const auto cells = model.Cells();
    return std::any_of(cells.begin(), cells.end(), [](const Grid::Cell& cell) { return cell.IsPowerUp(); });
}

}  // namespace

TurnPlay::TurnPlay(Grid::GridModel& model, Grid::LevelStream& stream, std::int32_t moves, int streak,
                   std::int64_t stepLimit)
    : _model(&model), _stream(&stream), _goals(LevelRules::GoalCounts(model)), _moves(moves), _stepLimit(stepLimit) {
    // A level without goals counts as met from the start, so its first goal check on a settled
    // board wins.
    _goalMet = _goals.empty();
    SetStreak(streak);
    // A turn's lists grow to at most the board's size: allocated once.
    const std::size_t cells = model.Cells().size();
    _falls.reserve(cells);
    _spawned.reserve(cells);
    _changes.reserve(cells);
}

// A preview has no stream, so each step that would draw from it must branch on _preview first:
// rockets alternate, the refill is skipped and the turn ends before the rescue.
TurnPlay::TurnPlay(Grid::GridModel& model, bool superActive)
    : _model(&model), _stream(nullptr), _preview(true), _moves(0), _superActive(superActive),
      _stepLimit(std::numeric_limits<std::int64_t>::max()) {}

// The streak decides both the super state and, later, the number of starter gifts, so the two are
// kept in step here.
void TurnPlay::SetStreak(int streak) {
    _streak = streak;
    _superActive = LevelRules::SuperActive(streak);
}

// Clears what the previous action left for its caller. _first is reset here, so a swap's first
// scan is recognised only after SwipeStart sets it again.
void TurnPlay::Begin(Phase phase) {
    _phase = phase;
    _first = false;
    _powerUpMove = false;
    _fired.clear();
    _beams.clear();
    _rings.clear();
    _targets.clear();
    _changes.clear();
}

// Enters the cascade directly at the scan with _first off, so matches already on the board are
// cleared without using a move and nothing is swapped back.
void TurnPlay::BeginSettle() {
    if (Running()) return;
    Begin(Phase::Match);
    _from = {0, 0};
    _to = {0, 0};
}

// The swipe is judged on the board before the exchange; nothing is changed until Next is called.
// An empty result means no turn was begun.
std::optional<SwipeKind> TurnPlay::BeginSwipe(CellPos from, CellPos to) {
    if (!Open() || Running()) return std::nullopt;
    Begin(Phase::SwipeStart);
    _swipe = TurnRules::ClassifySwipe(*_model, from, to);
    _from = from;
    _to = to;
    return _swipe;
}

// The caller's verdict is taken without another look at the board. A wrong Matching is still
// undone by the scan, but PowerUp is relied on: the move is used and one of the two cells is read
// as the power-up.
bool TurnPlay::BeginJudgedSwipe(CellPos from, CellPos to, SwipeKind kind) {
    if (!Open() || Running()) return false;
    Begin(Phase::SwipeStart);
    _swipe = kind;
    _from = from;
    _to = to;
    return true;
}

bool TurnPlay::BeginTap(CellPos pos) {
    if (!Open() || Running() || !_model->IsInBounds(pos.y, pos.x) || !_model->GetCell(pos.y, pos.x).IsPowerUp()) {
        return false;
    }
    Begin(Phase::TapStart);
    _from = pos;
    _to = pos;
    return true;
}

// Refused once the attempt is won or has run out of steps. During a running turn only the count
// changes, and that turn carries on to its own end.
bool TurnPlay::Continue(int amount) {
    if (amount < 1 || _won || _exhausted) return false;
    _moves += amount;
    _lost = false;
    // The board is open again and ends its turn as any other: the rescue, then any gift still owed.
    if (!Running()) Begin(Phase::EndTurn);
    return true;
}

// Unlike Continue, this starts no end of turn, so no rescue or gift follows from it.
void TurnPlay::AddMoves(int amount) {
    if (amount < 1 || _won) return;
    _moves += amount;
    _lost = false;
}

bool TurnPlay::Place(CellType type, CellPos pos) {
    if (!Open() || Running() || !Grid::Cell::IsPowerUpType(type) || !_model->IsInBounds(pos.y, pos.x) ||
        !_model->GetCell(pos.y, pos.x).IsCube()) {
        return false;
    }
    // Compared before the edit below adds writes of its own. If anyone else has written to the
    // model since the last look, the marked columns can't be relied on and all are marked.
    if (_model->Writes() != _writesSeen) _unsettled = _fallen = AllColumns;
    BoardEdit board = Edit();
    board.MakePowerUp(pos, type);
    Keep(board);
    // Takes this edit as seen, so Next does not treat it as an outside write and mark every
    // column.
    _writesSeen = _model->Writes();
    return true;
}

void TurnPlay::Keep(BoardEdit& board) {
    _changes = board.TakeChanges();
    // One bit per column: a change in column 5 sets bit 5. The shift needs columns from 0 to 63.
    // Marks add up over several edits until Fall takes them.
    for (const BoardChange& change : _changes) _unsettled |= std::uint64_t{1} << change.Pos.x;
}

// Falls and scans both count, so a cascade that never settles still ends. With a limit of 2, two
// steps pass and the third stops the turn without a win or a loss.
bool TurnPlay::CountStep() {
    if (_steps >= _stepLimit) {
        _exhausted = true;
        _phase = Phase::Idle;
        return false;
    }
    ++_steps;
    return true;
}

void TurnPlay::ConsumeMove() {
    if (_moves > 0) --_moves;
}

void TurnPlay::Tally() {
    if (_preview) return;  // counts no goals
    for (const BoardChange& change : _changes) {
        if (change.Kind != ChangeKind::ObstacleCleared) continue;
        const auto goal = std::find_if(_goals.begin(), _goals.end(),
                                       [&](const auto& entry) { return entry.first == change.Type; });
        if (goal == _goals.end()) continue;
        // Clearing more obstacles than a goal asks for leaves it at zero.
        goal->second = std::max(goal->second - 1, 0);
        // Looked at only after a goal has gone down; once set, _goalMet is not withdrawn here.
        if (std::all_of(_goals.begin(), _goals.end(), [](const auto& entry) { return entry.second == 0; })) {
            _goalMet = true;
        }
    }
}

// Both passes share one edit, so their hits end up in one list of changes. Keep must come before
// Tally, which counts from that list.
void TurnPlay::ClearArea(std::span<const CellPos> cells, bool twice) {
    BoardEdit board = Edit();
    BlastPlanner::Clear(board, cells);
    // Emptied cells are skipped; obstacles still standing take a second hit.
    if (twice) BlastPlanner::Clear(board, cells);
    Keep(board);
    Tally();
}

TurnPlay::Step TurnPlay::Next() {
    // A preview's board is settled between turns whoever wrote it last, when its owner says so.
    if (_model->Writes() != _writesSeen) _unsettled = _fallen = _preview && _settledStart ? 0 : AllColumns;
    const Step step = Advance();
    // Remembers this step's own writes, so only a write made between two calls makes the next one
    // distrust the marked columns.
    _writesSeen = _model->Writes();
    return step;
}

// Each phase names its successor before it returns, so the next call resumes there; `continue`
// goes on without reporting a step. A matching swipe runs SwipeStart, Match, ApplyGroups, Fall,
// Refill and back to Match until a scan finds nothing, then GoalCheck, EndTurn, Gifts and Idle.
// Power-ups join that loop at Fall, after their blast.
TurnPlay::Step TurnPlay::Advance() {
    for (;;) {
        switch (_phase) {
            case Phase::Idle: return Step::Done;

            case Phase::SwipeStart:
                switch (_swipe) {
                    // An ignored swipe and a refused one both go straight to the end of the turn
                    // without using a move; only the refusal is reported.
                    case SwipeKind::Ignored: _phase = Phase::EndTurn; continue;
                    case SwipeKind::Refused: _phase = Phase::EndTurn; return Step::Refused;
                    case SwipeKind::Matching:
                        // The exchange comes first and the move is paid later, when the scan in
                        // Match has really found a group.
                        _model->SwapCells(_from.y, _from.x, _to.y, _to.x);
                        _first = true;
                        _phase = Phase::Match;
                        return Step::Swapped;
                    case SwipeKind::PowerUp:
                        // A power-up swap is paid for at once, as it always takes effect.
                        ConsumeMove();
                        _powerUpMove = true;
                        _phase = Phase::PowerUpSwap;
                        return Step::MoveUsed;
                }
                continue;

            case Phase::PowerUpSwap: {
                // Both cells are copied before the exchange, because the choices below need to
                // know what stood where at the start.
                const Grid::Cell cellFrom = _model->GetCell(_from.y, _from.x);
                const Grid::Cell cellTo = _model->GetCell(_to.y, _to.x);
                // The swipe's start cell, whichever of the two held the power-up.
                _fired.push_back({cellFrom.IsPowerUp() ? cellFrom.Type : cellTo.Type, _from});
                // Exchanged for good: a power-up swap is never taken back.
                _model->SwapCells(_from.y, _from.x, _to.y, _to.x);
                if (TurnRules::IsLightBallCombo(cellFrom.Type, cellTo.Type)) {
                    const bool fromIsLB = cellFrom.Type == CellType::LightBall;
                    // The cells have already changed places, so a light ball that started at _from
                    // now stands at _to. When both are light balls, the one from _from is taken as
                    // the ball and the other as its partner.
                    _lbPos = fromIsLB ? _to : _from;
                    _partnerPos = fromIsLB ? _from : _to;
                    _partner = fromIsLB ? cellTo : cellFrom;
                    _targets = LightBallRules::Targets(*_model, _partner, _lbPos, _partnerPos, _superActive);
                    _afterSwap = Phase::LightBall;
                } else {
                    BlastPlanner(_superActive).PlanSwap(*_model, _from, _to, cellFrom, cellTo, _plan);
                    _fired.insert(_fired.end(), _plan.Chained.begin(), _plan.Chained.end());
                    _afterSwap = Phase::PlannedBlast;
                }
                _phase = Phase::ShowSwap;
                return Step::Activated;
            }

            // The board was exchanged one phase earlier; the step is reported separately so that
            // the activation comes before it.
            case Phase::ShowSwap: _phase = _afterSwap; return Step::Swapped;

            case Phase::TapStart:
                ConsumeMove();
                _powerUpMove = true;
                _phase = Phase::TapPlan;
                return Step::MoveUsed;

            case Phase::TapPlan: {
                const Grid::Cell cell = _model->GetCell(_from.y, _from.x);
                _fired.push_back({cell.Type, _from});
                if (cell.Type == CellType::LightBall) {
                    _lbPos = _from;
                    // A tapped light ball has no partner, so its own cell stands in for the
                    // partner's position.
                    _partnerPos = _from;
                    _targets = LightBallRules::Targets(*_model, cell, _from, _from, _superActive);
                    _transform = false;
                    _phase = Phase::LightBallShow;
                } else {
                    BlastPlanner(_superActive).PlanTap(*_model, _from, cell, _plan);
                    _fired.insert(_fired.end(), _plan.Chained.begin(), _plan.Chained.end());
                    _phase = Phase::PlannedBlast;
                }
                return Step::Activated;
            }

            case Phase::LightBall:
                switch (LightBallRules::ComboWith(_partner.Type)) {
                    case LightBallRules::Combo::Pop: _transform = false; _phase = Phase::LightBallShow; break;
                    case LightBallRules::Combo::Rockets:
                    case LightBallRules::Combo::TNTs: _transform = true; _phase = Phase::LightBallShow; break;
                    // This combination goes straight to the blast, so no Highlighted step is
                    // reported.
                    case LightBallRules::Combo::Instant: _phase = Phase::PopBlast; break;
                }
                continue;

            case Phase::LightBallShow:
                _changes.clear();
                if (_transform) {
                    const bool rockets = LightBallRules::ComboWith(_partner.Type) == LightBallRules::Combo::Rockets;
                    BoardEdit board = Edit();
                    bool horizontal = false;
                    for (const CellPos p : _targets) {
                        if (!_model->IsInBounds(p.y, p.x)) continue;
                        // The attempt's stream, drawn for each target in the order they light up; a
                        // preview alternates.
                        CellType type = CellType::TNT;
                        // Targets off the board are skipped before this point and use no draw. In
                        // a preview the first rocket is horizontal, the next vertical, and so on.
                        if (rockets) {
                            horizontal = _preview ? !horizontal : _stream->Flip();
                            type = horizontal ? CellType::HorizontalRocket : CellType::VerticalRocket;
                        }
                        board.Restyle(p, type);
                        if (rockets) _beams.push_back({type, p});
                    }
                    Keep(board);
                }
                // Targets turned into power-ups need a blast that covers their areas; untouched
                // cubes are simply popped.
                _phase = _transform ? Phase::TransformedBlast : Phase::PopBlast;
                return Step::Highlighted;

            case Phase::PopBlast: {
                // Cubes and the light ball itself: nothing here chains and no effect plays.
                const OrderedCellSet area = LightBallRules::PopArea(*_model, _targets, _lbPos, _partnerPos);
                ClearArea(area.Items());
                // Blasts cleared cells no scan has looked at: the next check scans the whole board.
                _scanCleared = false;
                _phase = Phase::Fall;
                return Step::Cleared;
            }

            case Phase::TransformedBlast: {
                const OrderedCellSet area =
                    LightBallRules::TransformedArea(*_model, _targets, _lbPos, _partnerPos, _superActive);
                // The rings are for a view; a preview has none.
                if (!_preview) _rings = BlastPlanner::CollectTNTs(*_model, area.Items(), std::nullopt);
                // The rings had to be collected first, as this removes the TNTs they are found
                // from.
                ClearArea(area.Items());
                _phase = Phase::Effects;
                return Step::Cleared;
            }

            case Phase::PlannedBlast: {
                const BlastPlan& plan = _plan;
                const auto cells = plan.Cells.Items();
                if (!_preview) {
                    // Found before clearing, while the TNTs are still on the board.
                    _rings = BlastPlanner::CollectTNTs(*_model, cells, plan.TntExclude);
                    _beams = plan.Beams;
                }
                ClearArea(cells, plan.ClearTwice);
                _phase = Phase::Effects;
                return Step::Cleared;
            }

            case Phase::Effects:
                _scanCleared = false;
                _phase = Phase::Fall;
                // Nothing changes on the board here, so without beams or rings the turn goes
                // straight on to the fall.
                if (!_beams.empty() || !_rings.empty()) return Step::Effects;
                continue;

            case Phase::Fall:
                if (!CountStep()) return Step::Done;
                // Takes the marked columns and clears the marks in one go. Refill works on the
                // same columns through _fallen, while later changes are marked for the next fall.
                _fallen = std::exchange(_unsettled, 0);
                _gravity.Settle(*_model, _falls, _fallen);
                _phase = Phase::Refill;
                if (!_falls.empty()) return Step::Fell;
                continue;

            case Phase::Refill:
                if (_preview) {
                    // A preview leaves the gaps open; the emptied list keeps the next scan from
                    // looking at cubes of an earlier refill.
                    _spawned.clear();
                    _phase = Phase::Match;
                    continue;
                }
                _gravity.FillFromTop(*_model, *_stream, _spawned, _fallen);
                _phase = Phase::Match;
                if (!_spawned.empty()) return Step::Refilled;
                continue;

            case Phase::Match: {
                if (!CountStep()) return Step::Done;
                // True for just the first scan of a matching swipe. Turning it off here means
                // later rounds of the cascade neither use a move nor undo the swap.
                const bool first = std::exchange(_first, false);
                // After a cleared scan only the falls and the refill changed the board, so only lines and
                // squares through those cubes can be new.
                const bool cleared = !first && _scanCleared;
                // Holds for one scan only; ApplyGroups has to set it again after each clearing.
                _scanCleared = false;
                if (first) {
                    _rules.MatchesAfterSwap(*_model, _from, _to, _groups);
                } else if (cleared) {
                    _rules.MatchesAfterFalls(*_model, _falls, _spawned, _groups);
                } else {
                    _rules.Matches(*_model, _groups);
                }
                if (!_groups.empty()) {
                    _phase = Phase::ApplyGroups;
                    // Later rounds go straight to clearing; the first one reports the used move
                    // before any cube leaves.
                    if (!first) continue;
                    ConsumeMove();
                    return Step::MoveUsed;
                }
                if (first) {
                    // A swap that matched nothing after all is taken back and uses no move.
                    _model->SwapCells(_from.y, _from.x, _to.y, _to.x);
                    _phase = Phase::EndTurn;
                    return Step::SwappedBack;
                }
                _phase = _preview ? Phase::Idle : Phase::GoalCheck;
                return Step::Settled;
            }

            case Phase::GoalCheck:
                // Goals come before moves, so a last move that meets them wins even with no moves
                // left. Both wait until the cascade has settled.
                if (_goalMet) {
                    _won = true;
                    _phase = Phase::Idle;
                    return Step::Won;
                }
                if (_moves <= 0) {
                    _lost = true;
                    _phase = Phase::Idle;
                    return Step::Lost;
                }
                _phase = Phase::EndTurn;
                continue;

            case Phase::ApplyGroups: {
                BoardEdit board = Edit();
                _rules.ApplyGroups(_groups, board);
                Keep(board);
                Tally();
                // The groups of this scan are gone, so the next scan may confine itself to cubes
                // that fell or came in. Blasts may not claim this and reset the flag.
                _scanCleared = true;
                _phase = Phase::Fall;
                return Step::Cleared;
            }

            case Phase::EndTurn: {
                if (_preview) {
                    _phase = Phase::Idle;
                    return Step::Done;
                }
                // Set before the rescue, so a reported reshuffle is followed by the gifts on the
                // next call.
                _phase = Phase::Gifts;
                // A power-up is a move (a tap): such a board needs no look for a swap.
                if (HoldsPowerUp(*_model)) continue;
                LevelRandomSource random(*_stream);
                if (BoardMoves::Rescue(*_model, random, _colours)) return Step::Reshuffled;
                continue;
            }

            case Phase::Gifts: {
                _phase = Phase::Idle;
                if (_giftsGranted) return Step::Done;
                // Set even when the count turns out to be zero, so gifts are looked at once and a
                // streak set later brings none.
                _giftsGranted = true;
                const int count = LevelRules::StarterGiftCount(_streak);
                if (count == 0) return Step::Done;
                BoardEdit board = Edit();
                for (int i = 0; i < count; ++i) LevelRules::PlaceStartingPowerUp(board, LevelRules::StarterGift(i));
                Keep(board);
                // If no gift changed the board, the turn simply ends. After Gifted the phase is
                // already Idle, so the next call reports Done.
                return _changes.empty() ? Step::Done : Step::Gifted;
            }
        }
    }
}

}  // namespace Match3::GameLogic
