// Command line of mendrel-tool: the verb and its options.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Match3::Tools {

// A level named by number (packaged file) or by a path to a level file.
struct LevelChoice {
    std::optional<int> number;
    std::string file;
    // "level 3" or the path, for messages and table rows.
    std::string Describe() const;
};

struct ReplayOptions {
    LevelChoice level;
    std::uint64_t seed = 0;
    int streak = 0;
    std::string moves;
    bool verbose = false;  // the engine's info log on stderr
};

// The simulation's players: the strong bot previews every move, the casual one plays as a person might.
enum class BotKind { Strong, Casual };
const char* BotName(BotKind kind);

struct SimulateOptions {
    std::vector<LevelChoice> levels;  // "all": 1 .. 40
    int runs = 200;
    std::uint64_t seed = 1;
    int streak = 0;
    bool markdown = false;
    bool verbose = false;
    bool trace = false;  // every game's seed and moves on stderr, in the replay's syntax
    int jobs = 1;        // worker processes; the command line's default is every core
    std::vector<BotKind> bots{BotKind::Strong};  // one table per bot, in this order
};

struct ShotsOptions {
    std::string out;                // folder for the PNGs
    std::vector<std::string> only;  // shot names; empty: every shot
    bool verbose = false;
    int width = 0;  // screen of every shot; 0: each shot's own (540 x 960 unless it names another)
    int height = 0;
};

struct PreviewOptions {
    LevelChoice level;
    std::string out;  // the PNG
    int width = 270;  // the window, half the gallery's
    int height = 480;
    std::uint64_t seed = 1;  // the colours of the level's random cubes
    bool verbose = false;
};

struct HelpRequest {};

using ToolRequest = std::variant<HelpRequest, ReplayOptions, SimulateOptions, ShotsOptions, PreviewOptions>;

// Throws std::invalid_argument with a message naming the bad or missing option.
ToolRequest ParseToolArguments(const std::vector<std::string>& args);
std::string ToolUsage();

}  // namespace Match3::Tools
