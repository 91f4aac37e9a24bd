// Legal-move generation through the turn engine's own swipe decision, on the board's colour grid.
#include "Tools/BotMoves.h"

#include "GameLogic/Rules/TurnRules.h"

namespace Match3::Tools {

std::string BotMove::ToScript() const {
    auto pos = [](Grid::CellPos p) { return std::to_string(p.x) + "," + std::to_string(p.y); };
    return kind == Kind::Tap ? "tap " + pos(from) : "swap " + pos(from) + " " + pos(to);
}

// Builds a colour grid for this one call; Bot keeps its own grid and calls the other form.
std::vector<BotMove> LegalMoves(const Grid::GridModel& model) {
    GameLogic::ColourGrid colours;
    colours.Read(model);
    std::vector<BotMove> moves;
    LegalMoves(colours, moves);
    return moves;
}

void LegalMoves(const GameLogic::ColourGrid& colours, std::vector<BotMove>& moves) {
    moves.clear();
    const int rows = colours.Rows();
    const int cols = colours.Columns();
    // The grid's places: a row's cells follow one another, the row above lies one stride on.
    const std::size_t stride = colours.IndexOf({0, 1}) - colours.IndexOf({0, 0});
    // Both bots pick by position in this list, so a different order would make the same seed play
    // a different game.
    for (int row = 0; row < rows; ++row) {
        // Looked up afresh for each row, since the stride need not equal the number of columns.
        std::size_t at = colours.IndexOf({0, row});
        for (int col = 0; col < cols; ++col, ++at) {
            const Grid::CellPos here{col, row};
            const bool powerUp = colours.IsPowerUpAt(at);
            // Judges one pair of neighbours; `thereAt` must be the grid index of `there`. Each
            // cell offers only its right and upper neighbour, so a pair is judged once: a 2 × 2
            // board gives four calls.
            const auto offer = [&](Grid::CellPos there, std::size_t thereAt) {
                const GameLogic::SwipeKind kind = GameLogic::TurnRules::ClassifyNeighboursAt(colours, at, thereAt);
                switch (kind) {
                    case GameLogic::SwipeKind::Ignored:
                    case GameLogic::SwipeKind::Refused: break;
                    case GameLogic::SwipeKind::Matching:
                        moves.push_back({BotMove::Kind::Swap, here, there, kind});
                        break;
                    case GameLogic::SwipeKind::PowerUp:
                        moves.push_back({BotMove::Kind::Swap, here, there, kind});
                        // With a single power-up the swap is listed once, whichever end holds it.
                        if (powerUp && colours.IsPowerUpAt(thereAt)) {
                            moves.push_back({BotMove::Kind::Swap, there, here, kind});
                        }
                        break;
                }
            };
            // The bounds check must come first, as `at + 1` from the last column is no longer a
            // cell of this row.
            if (col + 1 < cols) offer({col + 1, row}, at + 1);
            if (row + 1 < rows) offer({col, row + 1}, at + stride);
            if (powerUp) moves.push_back({BotMove::Kind::Tap, here, here});
        }
    }
}

}  // namespace Match3::Tools
