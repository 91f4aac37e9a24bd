// Command-line options of the game binary.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Match3::App {

struct CommandLine {
    bool headless = false;
    int frames = 0;                 // headless: fixed steps of 1/60 s to run (0 = until the window closes)
    std::string screenshot;         // PNG written after the last frame
    std::string scene = "MainScene";
    std::optional<std::uint64_t> seed;
    std::optional<int> level;       // forces a level number in the level scene
    std::string dataDir;            // where the preference file lives
    int width = 540;
    int height = 960;
    bool help = false;
};

// Parses argv; throws std::invalid_argument with a message naming the bad option.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

}  // namespace Match3::App
