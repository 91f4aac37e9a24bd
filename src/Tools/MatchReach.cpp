// Until the first match nothing is cleared, so the only change to where cubes stand is an accepted
// swap: two cubes trade places (the same cells hold cubes) or a cube and a vase do, when that forms a
// match. The first match therefore fills a line of three or a 2×2 square either with cubes alone,
// or with cubes and one vase whose cell a cube from outside the shape moves into.
#include "Tools/MatchReach.h"

#include <vector>

#include "Grid/Cell.h"
#include "Grid/CellCodes.h"
#include "Grid/CellPos.h"

namespace Match3::Tools {
namespace {

enum class Holds { Other, Cube, Vase };

struct Shape {
    std::vector<Grid::CellPos> cells;
};

std::vector<Shape> ShapesAt(int x, int y) {
    return {
        {{{x, y}, {x + 1, y}, {x + 2, y}}},
        {{{x, y}, {x, y + 1}, {x, y + 2}}},
        {{{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}}},
    };
}

}  // namespace

std::optional<std::string> WhyNoMatchCanForm(const Grid::LevelData& data) {
    const int w = data.grid_width;
    const int h = data.grid_height;
    std::vector<Holds> board(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), Holds::Other);
    for (std::size_t i = 0; i < board.size(); ++i) {
        const std::string& code = (*data.grid)[i];
        const auto type = code == "rand" ? std::optional(Grid::CellType::Red) : Grid::TypeOfCode(code, true);
        if (!type) continue;
        if (Grid::Cell::IsPowerUpType(*type)) return std::nullopt;
        if (Grid::Cell::IsCubeType(*type)) board[i] = Holds::Cube;
        if (*type == Grid::CellType::Vase1) board[i] = Holds::Vase;
    }
    const auto at = [&](Grid::CellPos p) {
        if (p.x < 0 || p.y < 0 || p.x >= w || p.y >= h) return Holds::Other;
        return board[static_cast<std::size_t>(p.y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(p.x)];
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (const Shape& shape : ShapesAt(x, y)) {
                int vases = 0;
                bool fillable = true;
                Grid::CellPos vase{};
                for (const auto p : shape.cells) {
                    const Holds holds = at(p);
                    if (holds == Holds::Other) fillable = false;
                    if (holds == Holds::Vase) {
                        ++vases;
                        vase = p;
                    }
                }
                if (!fillable || vases > 1) continue;
                if (vases == 0) return std::nullopt;
                const Grid::CellPos around[] = {{vase.x + 1, vase.y}, {vase.x - 1, vase.y}, {vase.x, vase.y + 1},
                                                {vase.x, vase.y - 1}};
                for (const auto n : around) {
                    bool inShape = false;
                    for (const auto p : shape.cells) inShape = inShape || p == n;
                    if (!inShape && at(n) == Holds::Cube) return std::nullopt;
                }
            }
        }
    }
    return "no power-up, and no line of three or 2×2 square that cubes could ever fill, so no match can form";
}

}  // namespace Match3::Tools
