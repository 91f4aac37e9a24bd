// A board action that can be carried out and taken back.
#pragma once

namespace Match3::GameLogic::Commands {

class ICommand {
public:
    virtual ~ICommand() = default;
    virtual void Execute() = 0;
    virtual void Undo() = 0;
};

}  // namespace Match3::GameLogic::Commands
