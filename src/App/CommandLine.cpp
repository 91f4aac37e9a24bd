// Command-line parsing.
#include "App/CommandLine.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace Match3::App {
namespace {

// std::stoll stops at the first character it can't use and reports how many it read, so the count
// must equal the text's length: "12x" reads 2 of 3 and fails. Text that is no number, overflow and
// a value outside min..max all end in the same message, which names the option.
long long ParseNumber(const std::string& option, const std::string& text, long long min, long long max) {
    std::size_t used = 0;
    long long value = 0;
    try {
        value = std::stoll(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // Empty text leaves both used and size() at 0, so the length test alone would let it through
    // as the number 0.
    if (used != text.size() || text.empty() || value < min || value > max) {
        throw std::invalid_argument(option + " expects a whole number from " + std::to_string(min) + " to " +
                                    std::to_string(max) + ", got '" + text + "'");
    }
    return value;
}

}  // namespace

// Takes the arguments without the program name. Rules that involve several options are checked
// after the loop, so the order of options doesn't matter. A repeated option overwrites its earlier
// value, except --screenshot-at, which collects.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves i onto the value, so the loop's own ++i then lands on the next option. The
        // following argument is taken whatever it looks like: "--script --headless" makes
        // "--headless" the script path.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(arg + " needs a value");
            return args[++i];
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            options.frames = static_cast<int>(ParseNumber(arg, value(), 1, 10'000'000));
            // Needed because a headless run without --frames gets a frame count filled in below,
            // after which frames alone no longer shows whether the user chose it.
            options.framesGiven = true;
        } else if (arg == "--screenshot") {
            options.screenshot = value();
        } else if (arg == "--screenshot-at") {
            options.screenshotAt.push_back(static_cast<int>(ParseNumber(arg, value(), 1, 10'000'000)));
        } else if (arg == "--script") {
            options.script = value();
        } else if (arg == "--scene") {
            options.scene = value();
        } else if (arg == "--seed") {
            // The upper bound is the largest signed 64-bit value, the most ParseNumber can return,
            // so the cast to unsigned keeps every accepted seed unchanged.
            options.seed = static_cast<std::uint64_t>(ParseNumber(arg, value(), 0, 0x7fffffffffffffffLL));
        } else if (arg == "--level") {
            options.level = static_cast<int>(ParseNumber(arg, value(), 1, 40));
        } else if (arg == "--data-dir") {
            options.dataDir = value();
        } else if (arg == "--size") {
            // Splits at the first 'x': "540x960" gives "540" and "960". "540x" fails on its empty
            // half, and "540x960x2" fails because "960x2" is not a whole number.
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
    if (!options.headless && (!options.script.empty() || !options.screenshotAt.empty())) {
        throw std::invalid_argument(std::string(options.script.empty() ? "--screenshot-at" : "--script") +
                                    " needs --headless");
    }
    // std::unique drops only neighbouring duplicates, so the sort must come first: 60, 30, 60
    // becomes 30, 60. The sort also makes back() the largest frame, which the two checks below
    // depend on.
    std::sort(options.screenshotAt.begin(), options.screenshotAt.end());
    options.screenshotAt.erase(std::unique(options.screenshotAt.begin(), options.screenshotAt.end()),
                               options.screenshotAt.end());
    // Zero would mean running until the window closes, and a headless run has none. Pictures at 30
    // and 60 give 60 frames.
    if (options.headless && options.frames == 0) {
        options.frames = options.screenshotAt.empty() ? 1 : options.screenshotAt.back();
    }
    // Can only fail when --frames was given, since the count filled in above reaches the last
    // picture: --frames 50 with --screenshot-at 60 is refused.
    if (!options.screenshotAt.empty() && options.screenshotAt.back() > options.frames) {
        throw std::invalid_argument("--screenshot-at " + std::to_string(options.screenshotAt.back()) +
                                    " lies beyond the run's " + std::to_string(options.frames) + " frames");
    }
    return options;
}

// "out/board.png" at frame 60 becomes "out/board-60.png", and a name without an extension gets
// ".png". Only the last extension is split off, so "a.b.png" becomes "a.b-60.png".
std::string ScreenshotAtPath(const CommandLine& options, int frame) {
    const std::filesystem::path base = options.screenshot.empty() ? "screenshot.png" : options.screenshot;
    const std::string extension = base.has_extension() ? base.extension().string() : ".png";
    const std::string name = base.stem().string() + "-" + std::to_string(frame) + extension;
    return (base.parent_path() / name).string();
}

// The ranges and defaults in this text are written by hand; change them together with
// ParseCommandLine's limits and CommandLine's initial values.
std::string Usage() {
    return "Usage: mendrel-match [options]\n"
           "  --headless            run without a window (software rendering, fixed 1/60 s steps)\n"
           "  --frames N            headless: number of frames to run (default 1, or the last\n"
           "                        --screenshot-at frame)\n"
           "  --screenshot FILE     write the last frame as a PNG\n"
           "  --screenshot-at N     headless: also write the picture after N frames, as FILE-N.png\n"
           "                        (beside --screenshot FILE, else screenshot-N.png); may be repeated\n"
           "  --script FILE         headless: play pointer input from FILE, one event a line:\n"
           "                          FRAME down X Y | FRAME move X Y | FRAME up X Y\n"
           "                        FRAME = frames already run (0 = before the first), X Y = pixels\n"
           "                        from the top-left of the picture; '#' starts a comment line.\n"
           "                        Without --frames the run lasts one second past the last event\n"
           "  --scene NAME          first scene: MainScene (default) or LevelScene\n"
           "  --level N             play level N (1..40) in the level scene\n"
           "  --seed N              seed every random stream, for exact replays\n"
           "  --size WxH            window or screenshot size in pixels (default 540x960)\n"
           "  --data-dir DIR        folder of the preference file\n";
}

}  // namespace Match3::App
