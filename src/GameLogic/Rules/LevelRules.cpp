// Goals, starter gifts and the super streak.
#include "GameLogic/Rules/LevelRules.h"

#include <algorithm>
#include <array>

namespace Match3::GameLogic {

using Grid::CellType;

// Turns cell types into goals, counts those goals over a board, and supplies the power-ups a win
// streak earns. GoalKey folds the variants of an obstacle into one key, and GoalCounts relies on
// that to keep a single entry for them. The gift methods hold no state: a count bounds the index
// given to StarterGift, and each type is then placed by its own call.
std::optional<CellType> LevelRules::GoalKey(CellType type) {
    switch (type) {
        case CellType::Box: return CellType::Box;
        case CellType::Stone: return CellType::Stone;
        case CellType::Vase1:
        case CellType::Vase2: return CellType::Vase1;
        case CellType::Ice2:
        case CellType::Ice1: return CellType::Ice1;
        default: return std::nullopt;
    }
}

std::vector<std::pair<CellType, std::int32_t>> LevelRules::GoalCounts(const Grid::GridModel& model) {
    std::vector<std::pair<CellType, std::int32_t>> goals;
    for (int row = 0; row < model.Rows(); ++row) {
        for (int col = 0; col < model.Columns(); ++col) {
            const auto key = GoalKey(model.GetCell(row, col).Type);
            if (!key) continue;
            // A linear search keeps the first-met order and stays short, as GoalKey yields only
            // four keys. Cells met as Stone, Vase2, Vase1 give Stone 1, Vase1 2.
            const auto found =
                std::find_if(goals.begin(), goals.end(), [&](const auto& entry) { return entry.first == *key; });
            if (found == goals.end()) {
                goals.emplace_back(*key, 1);
            } else {
                ++found->second;
            }
        }
    }
    return goals;
}

// A streak of 2 gives 3 gifts, indices 0 to 2: horizontal rocket, lightning, TNT. The maximum must
// not exceed the size of the Gifts table.
int LevelRules::StarterGiftCount(int streak) { return streak <= 0 ? 0 : streak == 1 ? 2 : streak == 2 ? 3 : 4; }

CellType LevelRules::StarterGift(int index) {
    // Each gift takes the first cube still left, so they line up from the bottom-left in this order.
    constexpr std::array<CellType, 4> Gifts = {CellType::HorizontalRocket, CellType::Lightning, CellType::TNT,
                                               CellType::LightBall};
    // An index outside the table throws std::out_of_range; a negative one becomes a huge size_t
    // and throws too.
    return Gifts.at(static_cast<std::size_t>(index));
}

bool LevelRules::PlaceStartingPowerUp(BoardEdit& board, CellType type) {
    const Grid::GridModel& model = board.Model();
    for (int row = 0; row < model.Rows(); ++row) {
        for (int col = 0; col < model.Columns(); ++col) {
            if (!model.GetCell(row, col).IsCube()) continue;
            board.Restyle({col, row}, type);
            return true;
        }
    }
    return false;
}

}  // namespace Match3::GameLogic
