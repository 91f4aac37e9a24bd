// Command-line parsing.
#include "App/CommandLine.h"

#include <stdexcept>

namespace Match3::App {
namespace {

long long ParseNumber(const std::string& option, const std::string& text, long long min, long long max) {
    std::size_t used = 0;
    long long value = 0;
    try {
        value = std::stoll(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || text.empty() || value < min || value > max) {
        throw std::invalid_argument(option + " expects a whole number from " + std::to_string(min) + " to " +
                                    std::to_string(max) + ", got '" + text + "'");
    }
    return value;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(arg + " needs a value");
            return args[++i];
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            options.frames = static_cast<int>(ParseNumber(arg, value(), 1, 10'000'000));
        } else if (arg == "--screenshot") {
            options.screenshot = value();
        } else if (arg == "--scene") {
            options.scene = value();
        } else if (arg == "--seed") {
            options.seed = static_cast<std::uint64_t>(ParseNumber(arg, value(), 0, 0x7fffffffffffffffLL));
        } else if (arg == "--level") {
            options.level = static_cast<int>(ParseNumber(arg, value(), 1, 40));
        } else if (arg == "--data-dir") {
            options.dataDir = value();
        } else if (arg == "--size") {
            const std::string& size = value();
            const auto x = size.find('x');
            if (x == std::string::npos) throw std::invalid_argument("--size expects WIDTHxHEIGHT, got '" + size + "'");
            options.width = static_cast<int>(ParseNumber(arg, size.substr(0, x), 16, 8192));
            options.height = static_cast<int>(ParseNumber(arg, size.substr(x + 1), 16, 8192));
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else {
            throw std::invalid_argument("Unknown option '" + arg + "'");
        }
    }
    if (options.headless && options.frames == 0) options.frames = 1;
    return options;
}

std::string Usage() {
    return "Usage: mendrel-match [options]\n"
           "  --headless            run without a window (software rendering, fixed 1/60 s steps)\n"
           "  --frames N            headless: number of frames to run (default 1)\n"
           "  --screenshot FILE     write the last frame as a PNG\n"
           "  --scene NAME          first scene: MainScene (default) or LevelScene\n"
           "  --level N             play level N (1..40) in the level scene\n"
           "  --seed N              seed every random stream, for exact replays\n"
           "  --size WxH            window or screenshot size in pixels (default 540x960)\n"
           "  --data-dir DIR        folder of the preference file\n";
}

}  // namespace Match3::App
