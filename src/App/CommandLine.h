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
    bool framesGiven = false;       // --frames was on the command line
    std::string screenshot;         // PNG written after the last frame
    std::vector<int> screenshotAt;  // headless: PNGs written after these many frames, ascending
    std::string script;             // headless: pointer input script (see InputScript.h)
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

// Where --screenshot-at writes the picture after `frame` frames: beside the --screenshot file with the
// frame number added to its name ("board.png" -> "board-60.png"), else "screenshot-60.png".
std::string ScreenshotAtPath(const CommandLine& options, int frame);

}  // namespace Match3::App
