// Lightning targets and payloads.
#include "PowerUps/Strategies/LightningStrategy.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>

#include "PowerUps/Strategies/AffectedCells.h"

namespace Match3::PowerUps::Strategies {
namespace {

// Ranks the cells by type and distance, strikes the best ones and collects the blast around the
// origin and each target. A cell's score is its type's base plus its distance from the origin, so
// type decides first as long as distances stay under the 1000 between neighbouring bases. Collect
// asks Targets for as many cells as there are charges, and AffectedCells drops repeats and
// positions off the board.
int BaseScore(Grid::CellType type) {
    switch (type) {
        case Grid::CellType::Stone: return 4000;
        case Grid::CellType::Box: return 3000;
        case Grid::CellType::Vase1:
        case Grid::CellType::Vase2: return 2000;
        default: return 0;
    }
}

}  // namespace

std::vector<Grid::CellPos> LightningStrategy::Targets(const Grid::GridModel& model, Grid::CellPos origin, int count) {
    struct Candidate {
        Grid::CellPos pos;
        int score;
    };
    // Equal scores keep board order, so a replay with the same board strikes the same cells. With that
    // tie-break the order is total, and only the first `count` need sorting.
    const auto first = [](const Candidate& a, const Candidate& b) {
        if (a.score != b.score) return a.score > b.score;
        return a.pos.y != b.pos.y ? a.pos.y < b.pos.y : a.pos.x < b.pos.x;
    };
    const auto visit = [&](auto&& take) {
        const auto cells = model.Cells();
        // The index runs on across rows, so it relies on Cells() being laid out row by row.
        std::size_t index = 0;
        for (int row = 0; row < model.Rows(); ++row) {
            for (int col = 0; col < model.Columns(); ++col, ++index) {
                const Grid::CellPos pos{col, row};
                const auto& cell = cells[index];
                if (cell.IsEmpty() || pos == origin) continue;
                // Distance is columns plus rows: a box 3 columns and 2 rows away scores 3005.
                take(Candidate{pos, BaseScore(cell.Type) + std::abs(col - origin.x) + std::abs(row - origin.y)});
            }
        }
    };
    std::vector<Grid::CellPos> result;
    // Must come before the cast below, which would turn a negative count into a huge one.
    if (count <= 0) return result;
    // A few strikes (every lightning has at most five): the best so far, kept in order as the board is
    // read, with no list of every cell.
    constexpr std::size_t Few = 8;
    const auto want = static_cast<std::size_t>(count);
    if (want <= Few) {
        std::array<Candidate, Few> best{};
        std::size_t kept = 0;
        visit([&](const Candidate& c) {
            // `want` is at least 1 here, so a full list has a last entry to compare with.
            if (kept == want && !first(c, best[kept - 1])) return;
            std::size_t at = kept < want ? kept++ : want - 1;
            // Worse entries move back one slot to make room. With three wanted and scores 9, 7, 5
            // kept, an 8 shifts the 7 to the last slot and the 5 drops out.
            for (; at > 0 && first(c, best[at - 1]); --at) best[at] = best[at - 1];
            best[at] = c;
        });
        result.reserve(kept);
        for (std::size_t i = 0; i < kept; ++i) result.push_back(best[i].pos);
        return result;
    }
    std::vector<Candidate> candidates;
    candidates.reserve(model.Cells().size());
    visit([&](const Candidate& c) { candidates.push_back(c); });
    // The board may hold fewer candidates than wanted, and partial_sort's middle must not pass the
    // end.
    const auto keep = std::min(candidates.size(), want);
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(keep), candidates.end(),
                      first);
    result.reserve(keep);
    for (std::size_t i = 0; i < keep; ++i) result.push_back(candidates[i].pos);
    return result;
}

void LightningStrategy::Collect(Grid::CellPos origin, const Grid::GridModel& model, AffectedCells& cells) const {
    cells.Add(origin);
    cells.Add({origin.x + 1, origin.y});
    cells.Add({origin.x - 1, origin.y});
    cells.Add({origin.x, origin.y + 1});
    cells.Add({origin.x, origin.y - 1});
    // A target may be one of the neighbours added above; it is then listed once but still widened
    // by the payload.
    for (const Grid::CellPos target : Targets(model, origin, _charges)) {
        cells.Add(target);
        if (_payload == Grid::CellType::TNT) {
            cells.AddSquare(target, 2);
        } else if (_payload == Grid::CellType::HorizontalRocket || _payload == Grid::CellType::VerticalRocket) {
            cells.AddRow(target.y);
            cells.AddColumn(target.x);
        }
    }
}

}  // namespace Match3::PowerUps::Strategies
