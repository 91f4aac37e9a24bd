// The two lanes of an attempt's stream.
#include "Grid/LevelStream.h"

#include <array>

namespace Match3::Grid {
namespace {

constexpr std::array<CellType, 4> CubeTable = {CellType::Red, CellType::Green, CellType::Blue, CellType::Yellow};

}  // namespace

LevelStream::LevelStream(std::uint64_t seed)
    : _seed(seed),
      _cubes(static_cast<std::mt19937::result_type>(seed)),
      _rules(Platform::Random::Derive(seed, RuleLaneSalt)) {}

Cell LevelStream::DrawCube() {
    // The top two bits of one 32-bit draw: exactly uniform over four colours and, unlike the standard
    // distributions, the same sequence on every standard library, so a seed replays a run anywhere.
    const int k = static_cast<int>(_cubes() >> 30);
    return Cell(CubeTable[static_cast<std::size_t>(k)], k);
}

}  // namespace Match3::Grid
