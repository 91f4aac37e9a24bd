// Single power-ups and pair combinations to blast patterns.
#include "PowerUps/ComboResolver.h"

#include <array>
#include <type_traits>

#include "PowerUps/Strategies/CrossStrategy.h"
#include "PowerUps/Strategies/HorizontalRocketStrategy.h"
#include "PowerUps/Strategies/LightBallRocketStrategy.h"
#include "PowerUps/Strategies/LightBallStrategy.h"
#include "PowerUps/Strategies/LightBallTNTStrategy.h"
#include "PowerUps/Strategies/LightningStrategy.h"
#include "PowerUps/Strategies/TNTStrategy.h"
#include "PowerUps/Strategies/VerticalRocketStrategy.h"

namespace Match3::PowerUps {
namespace {

using Grid::CellType;
using namespace Strategies;

// Turns one cell, or a swapped pair, into the strategy that works out which cells are hit. Single
// and AddSingle both go through WithSingle, so a power-up fired alone has the same pattern whether
// the caller gets a heap object or has the cells added to its area. Resolve tries the pair rules
// in a fixed order and falls back to Single when none fits. Cube counts are taken afresh from the
// model on every call, so a colour choice reflects the board at that moment.
std::array<int, 4> CubeCounts(const Grid::GridModel& model) {
    std::array<int, 4> counts{};
    for (int row = 0; row < model.Rows(); ++row) {
        for (int col = 0; col < model.Columns(); ++col) {
            const auto& cell = model.GetCell(row, col);
            if (cell.IsCube() && cell.ColorIndex >= 0 && cell.ColorIndex < 4) {
                ++counts[static_cast<std::size_t>(cell.ColorIndex)];
            }
        }
    }
    return counts;
}

ComboResolver::StrategyPtr LightBall(int colorIndex, bool superActive) {
    return std::make_unique<LightBallStrategy>(colorIndex, superActive);
}

// Calls `use` with the pattern of a power-up fired alone, made on the stack.
template <class Use>
decltype(auto) WithSingle(const Grid::Cell& cell, const Grid::GridModel& model, bool superActive, Use&& use) {
    // The strategy handed over is a temporary, so `use` must copy it or finish with it before
    // returning. Every branch must give the same return type, because decltype(auto) deduces just
    // one.
    switch (cell.Type) {
        case CellType::VerticalRocket: return use(VerticalRocketStrategy());
        case CellType::TNT: return use(TNTStrategy(2));
        case CellType::LightBall:
            // The colour is fixed here from the current board; the strategy does not choose it
            // again when it is applied.
            return use(LightBallStrategy(ComboResolver::MostCommonColorIndex(model), superActive));
        case CellType::Lightning: return use(LightningStrategy(1, CellType::Empty));
        // Any type without a case of its own also clears a row.
        case CellType::HorizontalRocket:
        default: return use(HorizontalRocketStrategy());
    }
}

}  // namespace

ComboResolver::StrategyPtr ComboResolver::Single(const Grid::Cell& cell, const Grid::GridModel& model,
                                                 bool superActive) {
    return WithSingle(cell, model, superActive, [](const auto& strategy) -> StrategyPtr {
        // The cast-off const and reference leave the concrete strategy type, so the heap copy is
        // not sliced. The lambda names StrategyPtr as its return type because each strategy would
        // otherwise give a different unique_ptr and WithSingle's branches would not agree.
        return std::make_unique<std::remove_cvref_t<decltype(strategy)>>(strategy);
    });
}

void ComboResolver::AddSingle(const Grid::Cell& cell, Grid::CellPos origin, const Grid::GridModel& model,
                              bool superActive, GameLogic::OrderedCellSet& area) {
    WithSingle(cell, model, superActive, [&](const auto& strategy) { strategy.AddAffectedCells(origin, model, area); });
}

ComboResolver::StrategyPtr ComboResolver::Resolve(const Grid::Cell& cellFrom, const Grid::Cell& cellTo,
                                                  Grid::CellPos /*originFrom*/, Grid::CellPos /*originTo*/,
                                                  const Grid::GridModel& model, bool superActive) {
    const CellType from = cellFrom.Type;
    const CellType to = cellTo.Type;
    const auto either = [&](CellType t) { return from == t || to == t; };

    // Lightning is tested before the light ball, so a pair of the two ends here with five charges.
    if (either(CellType::Lightning)) {
        const CellType other = from == CellType::Lightning ? to : from;
        const int charges = other == CellType::Lightning ? 3 : other == CellType::LightBall ? 5 : 1;
        // The partner is also the payload: lightning with TNT gives one strike that carries a TNT
        // square.
        return std::make_unique<LightningStrategy>(charges, other);
    }
    if (either(CellType::LightBall)) {
        const Grid::Cell& other = from == CellType::LightBall ? cellTo : cellFrom;
        if (other.Type == CellType::LightBall) return LightBall(-1, superActive);
        // A swapped cube decides the colour itself, even when another colour has more cubes on the
        // board.
        if (other.IsCube()) return LightBall(other.ColorIndex, superActive);
        if (IsRocket(other.Type)) return std::make_unique<LightBallRocketStrategy>(other.ColorIndex);
        if (other.Type == CellType::TNT) return std::make_unique<LightBallTNTStrategy>(other.ColorIndex);
        return LightBall(-1, superActive);
    }
    // Radius 4 makes a 9x9 square, against 5x5 for a single TNT.
    if (from == CellType::TNT && to == CellType::TNT) return std::make_unique<TNTStrategy>(4);
    if ((from == CellType::TNT && IsRocket(to)) || (IsRocket(from) && to == CellType::TNT)) {
        return std::make_unique<CrossStrategy>(3);
    }
    // Two rockets give one row and one column whichever way each of them points.
    if (IsRocket(from) && IsRocket(to)) return std::make_unique<CrossStrategy>(1);
    // Reached, for example, by a TNT swapped with a cube: the power-up fires alone. When neither
    // cell is a power-up, cellTo is passed on unchecked.
    return Single(cellFrom.IsPowerUp() ? cellFrom : cellTo, model, superActive);
}

int ComboResolver::MostCommonColorIndex(const Grid::GridModel& model) {
    const auto counts = CubeCounts(model);
    int best = 0;
    for (int c = 1; c < 4; ++c) {
        // The strict comparison keeps the lower index on ties: counts 5, 7, 7, 2 give colour 1.
        if (counts[static_cast<std::size_t>(c)] > counts[static_cast<std::size_t>(best)]) best = c;
    }
    return best;
}

int ComboResolver::SecondColor(const Grid::GridModel& model, int first) {
    const auto counts = CubeCounts(model);
    int best = -2;
    int bestCount = 0;
    for (int c = 0; c < 4; ++c) {
        if (c == first) continue;
        // Starting from a count of 0, a colour without cubes can never win, which leaves -2 in
        // place. With `first` 0 and counts 6, 4, 0, 4 the result is 1.
        if (counts[static_cast<std::size_t>(c)] > bestCount) {
            best = c;
            bestCount = counts[static_cast<std::size_t>(c)];
        }
    }
    return best;
}

bool ComboResolver::IsRocket(CellType t) { return t == CellType::HorizontalRocket || t == CellType::VerticalRocket; }

}  // namespace Match3::PowerUps
