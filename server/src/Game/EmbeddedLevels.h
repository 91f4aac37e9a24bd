// The game's level files built into the server (generated from Resources/Levels).
#pragma once

#include <span>
#include <string_view>

namespace Match3::Server {

struct EmbeddedLevel {
    int number = 0;
    std::string_view text;
};

std::span<const EmbeddedLevel> EmbeddedLevels();

}  // namespace Match3::Server
