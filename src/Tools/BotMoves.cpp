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
    // One read of the colours serves every pair below, as this loop only looks at the board and
    // never changes it.
    GameLogic::ColourGrid colours;
    colours.Read(model);
    for (int row = 0; row < model.Rows(); ++row) {
        for (int col = 0; col < model.Columns(); ++col) {
            const Grid::CellPos here{col, row};
            // Looking only right and up meets each neighbouring pair once: (2,0)-(3,0) comes up at
            // (2,0) and not again at (3,0). In the last column or top row the neighbour falls
            // outside and is skipped. The grid calls take row before column, hence y before x.
            for (const Grid::CellPos there : {Grid::CellPos{col + 1, row}, Grid::CellPos{col, row + 1}}) {
                if (!model.IsInBounds(there.y, there.x)) continue;
                switch (GameLogic::TurnRules::ClassifySwipe(model, colours, here, there)) {
                    case GameLogic::SwipeKind::Ignored:
                    case GameLogic::SwipeKind::Refused: break;
                    case GameLogic::SwipeKind::Matching: moves.push_back({BotMove::Kind::Swap, here, there}); break;
                    case GameLogic::SwipeKind::PowerUp:
                        moves.push_back({BotMove::Kind::Swap, here, there});
                        if (model.GetCell(here.y, here.x)->IsPowerUp() && model.GetCell(there.y, there.x)->IsPowerUp()) {
                            moves.push_back({BotMove::Kind::Swap, there, here});
                        }
                        break;
                }
            }
            // Outside the neighbour loop, so a power-up gets exactly one tap, even in the top
            // right corner where it has no pair to look at.
            if (model.GetCell(row, col)->IsPowerUp()) moves.push_back({BotMove::Kind::Tap, here, here});
        }
    }
    return moves;
}

}  // namespace Match3::Tools
