// A dialog's rows spread down a band of its panel with even gaps between them, so a panel is neither
// crowded at one end nor half empty.
#pragma once

#include <span>
#include <vector>

namespace Match3::UI {

// The centres, as fractions of `panel` (reference units tall) from its bottom, of rows `heights`
// reference units tall, top to bottom, filling the band from `top` down to `bottom` (fractions).
std::vector<float> ColumnCentres(std::span<const float> heights, float top, float bottom, float panel);

}  // namespace Match3::UI
