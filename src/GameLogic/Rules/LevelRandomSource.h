// The rules' uniform draws served by the attempt's rule lane, so a seed replays a level.
#pragma once

#include "GameLogic/Rules/IRandomSource.h"
#include "Grid/LevelStream.h"

namespace Match3::GameLogic {

class LevelRandomSource final : public IRandomSource {
public:
    // Borrows the stream; its owner (the level's attempt) outlives this adapter.
    explicit LevelRandomSource(Grid::LevelStream& stream) : _stream(stream) {}

    // Throws std::invalid_argument for n <= 0.
    int Next(int n) override { return _stream.Next(n); }

private:
    Grid::LevelStream& _stream;
};

}  // namespace Match3::GameLogic
