// Light-ball targets and areas.
#include "GameLogic/Rules/LightBallRules.h"

#include "PowerUps/ComboResolver.h"

namespace Match3::GameLogic {

using Grid::CellPos;
using Grid::CellType;
using PowerUps::ComboResolver;

// Chooses what a light ball does with its partner, which cubes it targets and which cells are then
// cleared. Targets settles one or two colours and collects their cubes through CubesOfColours; the
// resulting list is what PopArea and TransformedArea start from. Nothing here changes the board,
// so the caller must carry out the steps between these calls.
LightBallRules::Combo LightBallRules::ComboWith(CellType partner) {
    if (Grid::Cell::IsCubeType(partner)) return Combo::Pop;
    if (ComboResolver::IsRocket(partner)) return Combo::Rockets;
    if (partner == CellType::TNT) return Combo::TNTs;
    return Combo::Instant;
}

std::vector<CellPos> LightBallRules::CubesOfColours(const Grid::GridModel& model, int colour, int second, CellPos skipA,
                                                    CellPos skipB) {
    std::vector<CellPos> cubes;
    for (int row = 0; row < model.Rows(); ++row) {
        for (int col = 0; col < model.Columns(); ++col) {
            const CellPos p{col, row};
            // The ball and its partner are left out even when the partner is a cube of the wanted
            // colour; PopArea adds both back after the targets.
            if (p == skipA || p == skipB) continue;
            const Grid::Cell& cell = model.GetCell(row, col);
            // The cube test keeps out other cells whose ColorIndex happens to equal a wanted
            // colour.
            if (cell.IsCube() && (cell.ColorIndex == colour || cell.ColorIndex == second)) cubes.push_back(p);
        }
    }
    return cubes;
}

std::vector<CellPos> LightBallRules::Targets(const Grid::GridModel& model, const Grid::Cell& partner, CellPos lbPos,
                                             CellPos partnerPos, bool superActive) {
    // A tapped light ball is its own partner and no cube, so it takes the most common colour, as
    // any power-up partner does.
    const int colour = partner.IsCube() ? partner.ColorIndex : ComboResolver::MostCommonColorIndex(model);
    // -2 matches no colour.
    const int second = superActive ? ComboResolver::SecondColor(model, colour) : -2;
    return CubesOfColours(model, colour, second, lbPos, partnerPos);
}

OrderedCellSet LightBallRules::PopArea(const Grid::GridModel& model, const std::vector<CellPos>& targets, CellPos lbPos,
                                       CellPos partnerPos) {
    OrderedCellSet cells(model.Rows(), model.Columns());
    cells.AddAll(targets);
    cells.Add(lbPos);
    cells.Add(partnerPos);
    return cells;
}

OrderedCellSet LightBallRules::TransformedArea(const Grid::GridModel& model, const std::vector<CellPos>& targets,
                                               CellPos lbPos, CellPos partnerPos, bool superActive) {
    OrderedCellSet cells = PopArea(model, targets, lbPos, partnerPos);
    for (const CellPos t : targets) {
        // The pattern follows the cell now on the board, so the targets must have been transformed
        // in the model before this call. The ball and the partner add only their own cells,
        // through PopArea.
        ComboResolver::AddSingle(model.GetCell(t.y, t.x), t, model, superActive, cells);
    }
    return cells;
}

}  // namespace Match3::GameLogic
