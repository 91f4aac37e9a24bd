// Legal-move generation, following the turn engine's swipe decision.
#include "Tools/BotMoves.h"

#include "GameLogic/SwapValidator.h"

namespace Match3::Tools {
namespace {

using Grid::CellType;

bool Immovable(CellType t) {
    return t == CellType::Empty || t == CellType::Box || t == CellType::Stone || t == CellType::Ice2 ||
           t == CellType::Ice1;
}

bool VaseOrIce(CellType t) {
    return t == CellType::Vase1 || t == CellType::Vase2 || t == CellType::Ice2 || t == CellType::Ice1;
}

enum class SwapKind { Refused, Matching, PowerUp };

SwapKind Classify(const Grid::GridModel& model, Grid::CellPos a, Grid::CellPos b,
                  const GameLogic::SwapValidator& validator) {
    const Grid::Cell& ca = *model.GetCell(a.y, a.x);
    const Grid::Cell& cb = *model.GetCell(b.y, b.x);
    if (Immovable(ca.Type) || Immovable(cb.Type)) return SwapKind::Refused;
    if (ca.Type == CellType::LightBall) return VaseOrIce(cb.Type) ? SwapKind::Refused : SwapKind::PowerUp;
    if (cb.Type == CellType::LightBall) return VaseOrIce(ca.Type) ? SwapKind::Refused : SwapKind::PowerUp;
    if (ca.IsPowerUp() || cb.IsPowerUp()) return SwapKind::PowerUp;
    if (!ca.IsCube() && !cb.IsCube()) return SwapKind::Refused;
    return validator.WouldProduceMatch(model, a, b) ? SwapKind::Matching : SwapKind::Refused;
}

}  // namespace

std::string BotMove::ToScript() const {
    auto pos = [](Grid::CellPos p) { return std::to_string(p.x) + "," + std::to_string(p.y); };
    return kind == Kind::Tap ? "tap " + pos(from) : "swap " + pos(from) + " " + pos(to);
}

std::vector<BotMove> LegalMoves(const Grid::GridModel& model) {
    const GameLogic::SwapValidator validator;
    std::vector<BotMove> moves;
    for (int row = 0; row < model.Rows(); ++row) {
        for (int col = 0; col < model.Columns(); ++col) {
            const Grid::CellPos here{col, row};
            for (const Grid::CellPos there : {Grid::CellPos{col + 1, row}, Grid::CellPos{col, row + 1}}) {
                if (!model.IsInBounds(there.y, there.x)) continue;
                switch (Classify(model, here, there, validator)) {
                    case SwapKind::Refused: break;
                    case SwapKind::Matching: moves.push_back({BotMove::Kind::Swap, here, there}); break;
                    case SwapKind::PowerUp:
                        moves.push_back({BotMove::Kind::Swap, here, there});
                        if (model.GetCell(here.y, here.x)->IsPowerUp() && model.GetCell(there.y, there.x)->IsPowerUp()) {
                            moves.push_back({BotMove::Kind::Swap, there, here});
                        }
                        break;
                }
            }
            if (model.GetCell(row, col)->IsPowerUp()) moves.push_back({BotMove::Kind::Tap, here, here});
        }
    }
    return moves;
}

}  // namespace Match3::Tools
