// Cell codes of the level files.
#include "Grid/CellTypeParser.h"

#include "Grid/CellCodes.h"
#include "Grid/Excerpt.h"

#include <array>
#include <chrono>
#include <stdexcept>
#include <string_view>

namespace Match3::Grid {
namespace {

constexpr std::array<CellType, 4> CubeTable = {CellType::Red, CellType::Green, CellType::Blue, CellType::Yellow};


}  // namespace

std::mt19937& CellTypeParser::Generator() {
    static std::mt19937 generator(
        static_cast<std::mt19937::result_type>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return generator;
}

void CellTypeParser::Seed(std::uint64_t seed) { Generator().seed(static_cast<std::mt19937::result_type>(seed)); }

CellRef CellTypeParser::RandomCube() { return std::make_shared<Cell>(DrawCube()); }

Cell CellTypeParser::DrawCube() {
    // The top two bits of one 32-bit draw: exactly uniform over four colours and, unlike the standard
    // distributions, the same sequence on every standard library, so a seed replays a run anywhere.
    const int k = static_cast<int>(Generator()() >> 30);
    return Cell(CubeTable[static_cast<std::size_t>(k)], k);
}

CellRef CellTypeParser::Parse(const std::string& code) {
    if (code == "rand") return RandomCube();
    if (const auto type = TypeOfCode(code, true)) {
        const bool cube = Cell::IsCubeType(*type);
        return Cell::Make(*type, cube ? static_cast<std::int32_t>(*type) - 1 : -1);
    }
    constexpr std::size_t Quoted = 32;
    const std::string size = code.size() > Quoted ? " (" + std::to_string(code.size()) + " bytes)" : "";
    throw std::invalid_argument("Unknown cell code: '" + Grid::Excerpt(code, Quoted) + "'" + size);
}

}  // namespace Match3::Grid
