// Legal-move generation through the turn engine's own swipe decision.
#include "Tools/BotMoves.h"

#include "GameLogic/Rules/TurnRules.h"

namespace Match3::Tools {

std::string BotMove::ToScript() const {
    auto pos = [](Grid::CellPos p) { return std::to_string(p.x) + "," + std::to_string(p.y); };
    return kind == Kind::Tap ? "tap " + pos(from) : "swap " + pos(from) + " " + pos(to);
}

std::vector<BotMove> LegalMoves(const Grid::GridModel& model) {
    std::vector<BotMove> moves;
    moves.reserve(64);
    GameLogic::ColourGrid colours;
    colours.Read(model);
    const int rows = model.Rows();
    const int cols = model.Columns();
    const auto cells = model.Cells();
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            const Grid::CellPos here{col, row};
            const Grid::Cell& cell = *cells[static_cast<std::size_t>(row * cols + col)];
            const auto offer = [&](Grid::CellPos there, const Grid::Cell& other) {
                switch (GameLogic::TurnRules::ClassifySwipe(model, colours, here, there)) {
                    case GameLogic::SwipeKind::Ignored:
                    case GameLogic::SwipeKind::Refused: break;
                    case GameLogic::SwipeKind::Matching: moves.push_back({BotMove::Kind::Swap, here, there}); break;
                    case GameLogic::SwipeKind::PowerUp:
                        moves.push_back({BotMove::Kind::Swap, here, there});
                        if (cell.IsPowerUp() && other.IsPowerUp()) moves.push_back({BotMove::Kind::Swap, there, here});
                        break;
                }
            };
            if (col + 1 < cols) offer({col + 1, row}, *cells[static_cast<std::size_t>(row * cols + col + 1)]);
            if (row + 1 < rows) offer({col, row + 1}, *cells[static_cast<std::size_t>((row + 1) * cols + col)]);
            if (cell.IsPowerUp()) moves.push_back({BotMove::Kind::Tap, here, here});
        }
    }
    return moves;
}

}  // namespace Match3::Tools
