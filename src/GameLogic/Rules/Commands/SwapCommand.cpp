// The swap command: a silent exchange of two cells.
#include "GameLogic/Rules/Commands/SwapCommand.h"

namespace Match3::GameLogic::Commands {

// Execute and Undo run the same exchange, since swapping the same two positions a second time puts
// both cells back.
SwapCommand::SwapCommand(Grid::GridModel& model, Grid::CellPos from, Grid::CellPos to)
    : _model(model), _from(from), _to(to) {}

void SwapCommand::Execute() { Exchange(); }

void SwapCommand::Undo() { Exchange(); }

void SwapCommand::Exchange() {
    _model.SwapCells(_from.y, _from.x, _to.y, _to.x);
}

}  // namespace Match3::GameLogic::Commands
