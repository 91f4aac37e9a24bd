// The even spread of a dialog's rows.
#include "UI/Kit/Column.h"

namespace Match3::UI {

// Walks an edge down from the top of the band and puts each row's centre half its height below it.
std::vector<float> ColumnCentres(std::span<const float> heights, float top, float bottom, float panel) {
    std::vector<float> centres;
    if (heights.empty()) return centres;
    float total = 0.0f;
    for (const float height : heights) total += height;
    // Rows of 100 and 200 in a 1000 panel, band 0.8 to 0.2, leave a gap of 300 and centres 0.75
    // and 0.3. A lone row sits at the top; rows too tall for the band get a negative gap and
    // overlap.
    const float gap = heights.size() > 1 ? ((top - bottom) * panel - total) / static_cast<float>(heights.size() - 1)
                                         : 0.0f;
    float edge = top * panel;
    for (const float height : heights) {
        centres.push_back((edge - height / 2.0f) / panel);
        edge -= height + gap;
    }
    return centres;
}

}  // namespace Match3::UI
