// The casual bot's glance: the direct match of a swap on the board as it stands, its neighbours, and
// the reach of a power-up, then a seeded pick weighted toward the more tempting moves.
#include "Tools/CasualBot.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace Match3::Tools {
namespace {

using Grid::CellPos;
using Grid::CellType;

// What a glance makes of each part of a move.
constexpr double PerCube = 1.0;
constexpr double PerObstacleHit = 10.0;
constexpr double BottomPull = 3.0;
constexpr double LineOfFive = 25.0;
constexpr double Corner = 14.0;
constexpr double LineOfFour = 12.0;
constexpr double Square = 8.0;
constexpr double PowerUpBase = 4.0;
constexpr double PerObstacleInReach = 8.0;
constexpr double TwoPowerUps = 5.0;

bool HitBesideAMatch(CellType type) {
    return type == CellType::Box || type == CellType::Vase1 || type == CellType::Vase2 || type == CellType::Ice2 ||
           type == CellType::Ice1;
}

// The board with one swap applied, read through the model.
class Glance {
public:
    Glance(const Grid::GridModel& model, CellPos a, CellPos b) : _model(model), _a(a), _b(b) {}

    CellType At(int row, int col) const {
        const CellPos p{col, row};
        const CellPos source = p == _a ? _b : p == _b ? _a : p;
        return _model.GetCell(source.y, source.x).Type;
    }
    bool SameCube(int row, int col, CellType colour) const {
        return _model.IsInBounds(row, col) && At(row, col) == colour;
    }
    // The cubes of `at`'s colour in a straight run through it along (dx, dy), `at` included.
    std::vector<CellPos> Run(CellPos at, int dx, int dy) const {
        const CellType colour = At(at.y, at.x);
        std::vector<CellPos> run{at};
        for (int s : {-1, 1}) {
            for (CellPos p{at.x + s * dx, at.y + s * dy}; SameCube(p.y, p.x, colour); p = {p.x + s * dx, p.y + s * dy}) {
                run.push_back(p);
            }
        }
        return run;
    }
    const Grid::GridModel& Model() const { return _model; }

private:
    const Grid::GridModel& _model;
    CellPos _a;
    CellPos _b;
};

void AddUnique(std::vector<CellPos>& to, const std::vector<CellPos>& cells) {
    for (const CellPos p : cells) {
        if (std::find(to.begin(), to.end(), p) == to.end()) to.push_back(p);
    }
}

// A swap of two movable cells that lines up cubes: what it clears and which power-up it plainly makes.
double MatchAppeal(const Glance& board, CellPos from, CellPos to, bool seesCorners) {
    const Grid::GridModel& model = board.Model();
    std::vector<CellPos> cleared;
    double made = 0.0;
    for (const CellPos p : {from, to}) {
        const CellType colour = board.At(p.y, p.x);
        if (!Grid::Cell::IsCubeType(colour)) continue;
        const auto across = board.Run(p, 1, 0);
        const auto up = board.Run(p, 0, 1);
        if (across.size() >= 3) AddUnique(cleared, across);
        if (up.size() >= 3) AddUnique(cleared, up);
        bool square = false;
        for (const auto& [dx, dy] : {std::pair{0, 0}, {-1, 0}, {0, -1}, {-1, -1}}) {
            const int x = p.x + dx;
            const int y = p.y + dy;
            if (board.SameCube(y, x, colour) && board.SameCube(y, x + 1, colour) && board.SameCube(y + 1, x, colour) &&
                board.SameCube(y + 1, x + 1, colour)) {
                AddUnique(cleared, {{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}});
                square = true;
            }
        }
        const std::size_t line = std::max(across.size(), up.size());
        if (line >= 5) {
            made = std::max(made, LineOfFive);
        } else if (across.size() >= 3 && up.size() >= 3) {
            if (seesCorners) made = std::max(made, Corner);
        } else if (line == 4) {
            made = std::max(made, LineOfFour);
        } else if (square) {
            made = std::max(made, Square);
        }
    }

    std::vector<CellPos> hit;
    int lowest = model.Rows();
    for (const CellPos p : cleared) {
        lowest = std::min(lowest, p.y);
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const CellPos n{p.x + dx, p.y + dy};
            if (model.IsInBounds(n.y, n.x) && HitBesideAMatch(model.GetCell(n.y, n.x).Type) &&
                std::find(hit.begin(), hit.end(), n) == hit.end()) {
                hit.push_back(n);
            }
        }
    }
    const double bottom = model.Rows() > 1 ? 1.0 - static_cast<double>(lowest) / (model.Rows() - 1) : 1.0;
    return PerCube * static_cast<double>(cleared.size()) + PerObstacleHit * static_cast<double>(hit.size()) + made +
           BottomPull * std::clamp(bottom, 0.0, 1.0);
}

// Obstacles a power-up at `at` plainly covers: its row or column, the area round a bomb, the
// neighbours of a lightning; a light ball is worth a flat few.
double PowerUpAppeal(const Grid::GridModel& model, CellPos at) {
    const CellType type = model.GetCell(at.y, at.x).Type;
    int reach = 0;
    const auto count = [&](int row, int col) {
        if (model.IsInBounds(row, col) && model.GetCell(row, col).IsObstacle()) ++reach;
    };
    switch (type) {
        case CellType::HorizontalRocket:
            for (int col = 0; col < model.Columns(); ++col) count(at.y, col);
            break;
        case CellType::VerticalRocket:
            for (int row = 0; row < model.Rows(); ++row) count(row, at.x);
            break;
        case CellType::TNT:
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) count(at.y + dy, at.x + dx);
            }
            break;
        case CellType::Lightning:
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) count(at.y + dy, at.x + dx);
            ++reach;  // it flies off to one more
            break;
        case CellType::LightBall: reach = 1; break;
        default: return 0.0;
    }
    return PowerUpBase + PerObstacleInReach * reach;
}

}  // namespace

double CasualBot::Appeal(const Grid::GridModel& model, const BotMove& move, bool seesCorners) {
    const bool fromPowerUp = model.GetCell(move.from.y, move.from.x).IsPowerUp();
    const bool toPowerUp = move.kind == BotMove::Kind::Swap && model.GetCell(move.to.y, move.to.x).IsPowerUp();
    if (move.kind == BotMove::Kind::Tap) return PowerUpAppeal(model, move.from);
    if (fromPowerUp || toPowerUp) {
        // Two power-ups look like a little more than the better of them; what they do together goes unseen.
        const double a = fromPowerUp ? PowerUpAppeal(model, move.from) : 0.0;
        const double b = toPowerUp ? PowerUpAppeal(model, move.to) : 0.0;
        return std::max(a, b) + (fromPowerUp && toPowerUp ? TwoPowerUps : 0.0);
    }
    return MatchAppeal(Glance(model, move.from, move.to), move.from, move.to, seesCorners);
}

std::optional<BotMove> CasualBot::Choose(const Grid::GridModel& model) {
    const auto moves = LegalMoves(model);
    if (moves.empty()) return std::nullopt;

    // The moves this turn's glance takes in; at least one always catches the eye.
    _seen.clear();
    for (std::size_t i = 0; i < moves.size(); ++i) {
        if (_random.Value() < Attention) _seen.push_back(i);
    }
    if (_seen.empty()) _seen.push_back(static_cast<std::size_t>(_random.Range(0, static_cast<std::int64_t>(moves.size()) - 1)));

    const bool seesCorners = _random.Value() < CornerSight;
    _weights.clear();
    double best = -1e300;
    for (const std::size_t i : _seen) {
        _weights.push_back(Appeal(model, moves[i], seesCorners));
        best = std::max(best, _weights.back());
    }
    double total = 0.0;
    for (double& w : _weights) {
        w = std::exp((w - best) / Temperature);
        total += w;
    }
    double draw = static_cast<double>(_random.Value()) * total;
    for (std::size_t k = 0; k < _seen.size(); ++k) {
        draw -= _weights[k];
        if (draw < 0.0) return moves[_seen[k]];
    }
    return moves[_seen.back()];
}

}  // namespace Match3::Tools
