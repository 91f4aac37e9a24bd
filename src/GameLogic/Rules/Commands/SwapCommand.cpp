// The swap command: a silent exchange of two cell references.
#include "GameLogic/Rules/Commands/SwapCommand.h"

namespace Match3::GameLogic::Commands {

// Execute and Undo run the same exchange, since swapping the same two positions a second time puts
// both cells back.
SwapCommand::SwapCommand(Grid::GridModel& model, Grid::CellPos from, Grid::CellPos to)
    : _model(model), _from(from), _to(to) {}

void SwapCommand::Execute() { Exchange(); }

void SwapCommand::Undo() { Exchange(); }

void SwapCommand::Exchange() {
    // Both references are held locally before either write, so the first write cannot lose the
    // cell it replaces.
    Grid::CellRef fromCell = _model.GetCell(_from.y, _from.x);
    Grid::CellRef toCell = _model.GetCell(_to.y, _to.x);
    _model.SetCellSilent(_from.y, _from.x, std::move(toCell));
    _model.SetCellSilent(_to.y, _to.x, std::move(fromCell));
}

}  // namespace Match3::GameLogic::Commands
