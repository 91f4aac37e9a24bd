// Exchanges the contents of two positions on the model; Undo exchanges
// them back. Publishes nothing; the view is moved separately by the turn engine.
#pragma once

#include "GameLogic/Rules/Commands/ICommand.h"
#include "Grid/CellPos.h"
#include "Grid/GridModel.h"

namespace Match3::GameLogic::Commands {

class SwapCommand : public ICommand {
public:
    // The model must outlive the command.
    SwapCommand(Grid::GridModel& model, Grid::CellPos from, Grid::CellPos to);

    void Execute() override;
    void Undo() override;

    Grid::CellPos From() const { return _from; }
    Grid::CellPos To() const { return _to; }

private:
    void Exchange();

    Grid::GridModel& _model;
    Grid::CellPos _from;
    Grid::CellPos _to;
};

}  // namespace Match3::GameLogic::Commands
