// The light ball's combinations: which cubes it takes (its partner's colour, or the most common one,
// and with the stronger light ball the next most common too), and the areas cleared once the targets
// have lit up, plain or turned into the partner's kind.
#pragma once

#include <vector>

#include "GameLogic/Rules/OrderedCellSet.h"
#include "Grid/Cell.h"
#include "Grid/CellPos.h"
#include "Grid/GridModel.h"

namespace Match3::GameLogic {

class LightBallRules {
public:
    LightBallRules() = delete;

    // What a light ball swapped with this partner does once its targets have lit up.
    enum class Combo : std::uint8_t { Pop, Rockets, TNTs, Instant };
    static Combo ComboWith(Grid::CellType partner);

    // The cubes of either colour, rows from 0 and columns from 0, without the two positions.
    static std::vector<Grid::CellPos> CubesOfColours(const Grid::GridModel& model, int colour, int second,
                                                     Grid::CellPos skipA, Grid::CellPos skipB);
    // The targets of a light ball at lbPos fired with the partner at partnerPos (both the same cell for
    // a tapped light ball, whose partner is then the light ball itself).
    static std::vector<Grid::CellPos> Targets(const Grid::GridModel& model, const Grid::Cell& partner,
                                              Grid::CellPos lbPos, Grid::CellPos partnerPos, bool superActive);
    // Targets, the light ball and its partner: nothing chains.
    static OrderedCellSet PopArea(const Grid::GridModel& model, const std::vector<Grid::CellPos>& targets,
                                  Grid::CellPos lbPos, Grid::CellPos partnerPos);
    // The transformed targets' own patterns added to the pop area. Every cell of it is cleared without
    // firing: the swapped partner and any power-up in the lines go without a chain.
    static OrderedCellSet TransformedArea(const Grid::GridModel& model, const std::vector<Grid::CellPos>& targets,
                                          Grid::CellPos lbPos, Grid::CellPos partnerPos, bool superActive);
};

}  // namespace Match3::GameLogic
