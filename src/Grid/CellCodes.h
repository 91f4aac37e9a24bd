// The text codes of cell content: the level files' codes, plus "." (empty), "v2" (cracked vase) and
// "ice1" (one layer of ice), which only describe boards in play (dumps, test pictures).
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "Grid/CellType.h"

namespace Match3::Grid {

struct CellCode {
    std::string_view code;
    CellType type;
    bool inLevelFiles;  // a level always starts full, with intact vases and two-layer ice
};

inline constexpr std::array<CellCode, CellTypeCount> CellCodes = {{
    {".", CellType::Empty, false},
    {"r", CellType::Red, true},
    {"g", CellType::Green, true},
    {"b", CellType::Blue, true},
    {"y", CellType::Yellow, true},
    {"bo", CellType::Box, true},
    {"s", CellType::Stone, true},
    {"v", CellType::Vase1, true},
    {"v2", CellType::Vase2, false},
    {"hro", CellType::HorizontalRocket, true},
    {"vro", CellType::VerticalRocket, true},
    {"tnt", CellType::TNT, true},
    {"lb", CellType::LightBall, true},
    {"zap", CellType::Lightning, true},
    {"ice", CellType::Ice2, true},
    {"ice1", CellType::Ice1, false},
}};

// The code that shows this content.
constexpr std::string_view CodeOf(CellType type) {
    for (const auto& entry : CellCodes) {
        if (entry.type == type) return entry.code;
    }
    return "?";
}

// The content a code stands for; with levelFilesOnly, only the codes a level file may hold.
constexpr std::optional<CellType> TypeOfCode(std::string_view code, bool levelFilesOnly) {
    for (const auto& entry : CellCodes) {
        if (entry.code == code && (entry.inLevelFiles || !levelFilesOnly)) return entry.type;
    }
    return std::nullopt;
}

}  // namespace Match3::Grid
