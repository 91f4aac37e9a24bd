// The swap command moves the Cell objects themselves and Undo restores them. (The rule core cannot
// reach the event bus: its build forbids the include.)
#include <gtest/gtest.h>

#include "GameLogic/Rules/Commands/SwapCommand.h"
#include "Support/BoardPicture.h"

namespace Match3::GameLogic::Commands {
namespace {

TEST(SwapCommandTest, ExecuteExchangesReferencesAndUndoPutsThemBack) {
    auto model = Testing::MakeBoard(R"(
        r g
        b y)");
    const auto from = model.GetCell(0, 0);  // b
    const auto to = model.GetCell(1, 1);    // g

    SwapCommand command(model, {0, 0}, {1, 1});
    EXPECT_EQ(command.From(), (Grid::CellPos{0, 0}));
    EXPECT_EQ(command.To(), (Grid::CellPos{1, 1}));
    command.Execute();
    EXPECT_EQ(model.GetCell(1, 1), from);
    EXPECT_EQ(model.GetCell(0, 0), to);
    command.Undo();
    EXPECT_EQ(model.GetCell(0, 0), from);
    EXPECT_EQ(model.GetCell(1, 1), to);
    EXPECT_EQ(Testing::DrawBoard(model), Testing::NormalizePicture("r g\nb y"));
}

}  // namespace
}  // namespace Match3::GameLogic::Commands
