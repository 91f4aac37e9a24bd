// Whether a level's starting board can ever form a match. A level that cannot is played without end:
// nothing clears, so nothing falls or refills, and no move is ever consumed. The test is a safe
// under-approximation of "stuck": a level it refuses can never match, whatever the colours.
#pragma once

#include <optional>
#include <string>

#include "Grid/LevelData.h"

namespace Match3::Tools {

// Nothing when the board can form a match (or holds a power-up, which a tap sets off); else why not.
// Expects a grid of the right size whose codes are all known.
std::optional<std::string> WhyNoMatchCanForm(const Grid::LevelData& data);

}  // namespace Match3::Tools
