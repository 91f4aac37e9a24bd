// Parsing of mendrel-tool's command line.
#include "Tools/ToolArguments.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>
#include <thread>

#include "Data/SaveSystem.h"

namespace Match3::Tools {
namespace {

// Succeeds only if the number takes up the whole text, so "12x", " 12" and "+12" fail, as does a
// value too large for T. After a failure out may still have changed: "12x" leaves 12 in it.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Decides between a level number and a file name. A sign is not a digit, so "-3" counts as a file.
bool AllDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// A cursor over the arguments. ParseToolArguments takes the verb from it and hands the same reader
// to that verb's parser, which goes on from there. It keeps a reference, so the arguments must
// outlive it.
class Reader {
public:
    explicit Reader(const std::vector<std::string>& args) : _args(args) {}
    bool More() const { return _next < _args.size(); }
    // Doesn't check for the end, so More has to be true before the call.
    const std::string& Take() { return _args[_next++]; }
    // Takes the next argument as it stands, even if it begins with dashes; option is needed only
    // for the error text. The reference points into the argument list and stays valid while
    // further options are read.
    const std::string& Value(const std::string& option) {
        if (!More()) throw std::invalid_argument("option " + option + " needs a value");
        return Take();
    }

private:
    const std::vector<std::string>& _args;
    std::size_t _next = 0;
};

// Fills either the number or the file: "12" gives level 12, "./5" a file. "0" is an error and not
// a file name, as is a number too large for an int.
LevelChoice ParseLevel(const std::string& value) {
    LevelChoice choice;
    if (AllDigits(value)) {
        int number = 0;
        if (!ParseNumber(value, number) || number < 1) {
            throw std::invalid_argument("--level " + value + " is not a level number (1 or more) or a file");
        }
        choice.number = number;
    } else {
        choice.file = value;
    }
    return choice;
}

// Covers the full unsigned 64-bit range, so any seed that simulate's trace prints can be given
// back to replay. "-1" fails, because an unsigned number takes no sign.
std::uint64_t ParseSeed(const std::string& value) {
    std::uint64_t seed = 0;
    if (!ParseNumber(value, seed)) throw std::invalid_argument("--seed " + value + " is not a whole number 0 or more");
    return seed;
}

// Both limits are allowed values. The option's name serves the message: 0 for --jobs gives "--jobs
// 0 is not a whole number in 1..1024".
int ParseCount(const std::string& option, const std::string& value, int min, int max) {
    int number = 0;
    if (!ParseNumber(value, number) || number < min || number > max) {
        throw std::invalid_argument(option + " " + value + " is not a whole number in " + std::to_string(min) + ".." +
                                    std::to_string(max));
    }
    return number;
}

ReplayOptions ParseReplay(Reader& in) {
    ReplayOptions options;
    // These flags record that an option was given, which its value can't show: 0 is a valid seed
    // and an empty text would still count as moves.
    bool level = false;
    bool seed = false;
    bool moves = false;
    while (in.More()) {
        const std::string option = in.Take();
        if (option == "--level") {
            options.level = ParseLevel(in.Value(option));
            level = true;
        } else if (option == "--seed") {
            options.seed = ParseSeed(in.Value(option));
            seed = true;
        } else if (option == "--streak") {
            options.streak = ParseCount(option, in.Value(option), 0, 1000000);
        } else if (option == "--moves") {
            // Kept as plain text; the moves are not checked at this point.
            options.moves = in.Value(option);
            moves = true;
        } else if (option == "--verbose") {
            options.verbose = true;
        } else {
            throw std::invalid_argument("replay: unknown option " + option);
        }
    }
    // Checked after the loop, so the options may come in any order. If one is repeated, its last
    // value counts.
    if (!level) throw std::invalid_argument("replay needs --level N|FILE");
    if (!seed) throw std::invalid_argument("replay needs --seed S");
    if (!moves) throw std::invalid_argument("replay needs --moves \"swap X,Y X,Y; tap X,Y; place TYPE X,Y; continue N; ...\"");
    return options;
}

// Skips empty parts, so "a,,b" and ",a,b," both give a and b, and an empty text gives an empty
// list.
std::vector<std::string> SplitCommas(const std::string& value) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= value.size()) {
        // If no comma is left, find returns the largest possible value and min turns it into the
        // end of the text, so the last part is cut like the others. In "a,,b" the last pass has
        // start 3 and comma 4; start then becomes 5, past the size of 4, and the loop ends.
        const auto comma = std::min(value.find(',', start), value.size());
        if (comma > start) parts.push_back(value.substr(start, comma - start));
        start = comma + 1;
    }
    return parts;
}

std::vector<BotKind> ParseBots(const std::string& value) {
    std::vector<BotKind> bots;
    for (const std::string& name : SplitCommas(value)) {
        BotKind kind = BotKind::Strong;
        if (name == "strong") {
            kind = BotKind::Strong;
        } else if (name == "casual") {
            kind = BotKind::Casual;
        } else {
            throw std::invalid_argument("--bot " + value + ": the bots are strong and casual (or strong,casual)");
        }
        // A bot named twice would play the same seeds again for an identical table. The first
        // mention sets the order: "casual,strong,casual" gives casual, then strong.
        if (std::find(bots.begin(), bots.end(), kind) == bots.end()) bots.push_back(kind);
    }
    // Reached with an empty value or with nothing but commas, which name no bot and so raise no
    // error in the loop.
    if (bots.empty()) throw std::invalid_argument("--bot needs strong, casual or strong,casual");
    return bots;
}

SimulateOptions ParseSimulate(Reader& in) {
    SimulateOptions options;
    // hardware_concurrency may return 0 if the number of cores is unknown, hence the lower limit
    // of 1. An explicit --jobs replaces this value.
    options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    bool level = false;
    while (in.More()) {
        const std::string option = in.Take();
        if (option == "--level") {
            const std::string& value = in.Value(option);
            // A repeated --level replaces the earlier choice and doesn't add to it. Clearing also
            // drops whatever the options start with.
            options.levels.clear();
            if (value == "all") {
                // Both ends are included, and the file of each choice stays empty because the
                // number is set.
                for (int n = 1; n <= Data::SaveSystem::MAX_LEVEL; ++n) options.levels.push_back({n, {}});
            } else {
                options.levels.push_back(ParseLevel(value));
            }
            level = true;
        } else if (option == "--runs") {
            options.runs = ParseCount(option, in.Value(option), 1, 1000000);
        } else if (option == "--seed") {
            options.seed = ParseSeed(in.Value(option));
        } else if (option == "--streak") {
            options.streak = ParseCount(option, in.Value(option), 0, 1000000);
        } else if (option == "--markdown") {
            options.markdown = true;
        } else if (option == "--trace") {
            options.trace = true;
        } else if (option == "--jobs") {
            options.jobs = ParseCount(option, in.Value(option), 1, 1024);
        } else if (option == "--bot") {
            options.bots = ParseBots(in.Value(option));
        } else if (option == "--verbose") {
            options.verbose = true;
        } else {
            throw std::invalid_argument("simulate: unknown option " + option);
        }
    }
    if (!level) throw std::invalid_argument("simulate needs --level N|FILE|all");
    return options;
}

ShotsOptions ParseShots(Reader& in) {
    ShotsOptions options;
    bool out = false;
    while (in.More()) {
        const std::string option = in.Take();
        if (option == "--out") {
            options.out = in.Value(option);
            // An empty name counts as no name, so the check at the end rejects it, even if an
            // earlier --out was valid.
            out = !options.out.empty();
        } else if (option == "--only") {
            options.only = SplitCommas(in.Value(option));
            if (options.only.empty()) throw std::invalid_argument("--only needs shot names, as in --only store,hint");
        } else if (option == "--verbose") {
            options.verbose = true;
        } else if (option == "--size") {
            const std::string& value = in.Value(option);
            // Splits at the first x: "1280x720" gives 1280 and 720. In "1280x720x2" the height
            // would be "720x2", which ParseCount refuses, as it does the empty half of "1280x".
            const auto x = value.find('x');
            if (x == std::string::npos) throw std::invalid_argument("--size " + value + " is not WIDTHxHEIGHT, as in 1280x720");
            options.width = ParseCount("--size width", value.substr(0, x), 160, 8192);
            options.height = ParseCount("--size height", value.substr(x + 1), 160, 8192);
        } else {
            throw std::invalid_argument("shots: unknown option " + option);
        }
    }
    if (!out) throw std::invalid_argument("shots needs --out DIR");
    return options;
}

PreviewOptions ParsePreview(Reader& in) {
    PreviewOptions options;
    bool level = false;
    bool out = false;
    while (in.More()) {
        const std::string option = in.Take();
        if (option == "--level") {
            options.level = ParseLevel(in.Value(option));
            level = true;
        } else if (option == "--out") {
            options.out = in.Value(option);
            // Treated as in ParseShots: an empty file name leaves the option unfulfilled.
            out = !options.out.empty();
        } else if (option == "--seed") {
            options.seed = ParseSeed(in.Value(option));
        } else if (option == "--width") {
            // Width and height are checked one by one, each within its own limits, and either can
            // be given without the other.
            options.width = ParseCount(option, in.Value(option), 90, 2160);
        } else if (option == "--height") {
            options.height = ParseCount(option, in.Value(option), 160, 3840);
        } else if (option == "--verbose") {
            options.verbose = true;
        } else {
            throw std::invalid_argument("preview: unknown option " + option);
        }
    }
    if (!level) throw std::invalid_argument("preview needs --level N|FILE");
    if (!out) throw std::invalid_argument("preview needs --out FILE.png");
    return options;
}

}  // namespace

// The names must be the ones ParseBots accepts, because PrintMarkdown puts them into a command
// meant to be run again.
const char* BotName(BotKind kind) { return kind == BotKind::Casual ? "casual" : "strong"; }

// The number decides if it is set; otherwise the file name is returned as it was given.
std::string LevelChoice::Describe() const { return number ? "level " + std::to_string(*number) : file; }

// Turns the arguments, without the program's name, into the options of one verb. Anything it can't
// accept is thrown as std::invalid_argument, with a text that names the option or verb at fault.
ToolRequest ParseToolArguments(const std::vector<std::string>& args) {
    if (args.empty()) throw std::invalid_argument("no verb given (replay, simulate, shots or preview)");
    Reader in(args);
    const std::string verb = in.Take();
    // Help is recognised only in the place of the verb, and whatever follows it is not read. After
    // another verb, --help is an unknown option.
    if (verb == "--help" || verb == "-h" || verb == "help") return HelpRequest{};
    if (verb == "replay") return ParseReplay(in);
    if (verb == "simulate") return ParseSimulate(in);
    if (verb == "shots") return ParseShots(in);
    if (verb == "preview") return ParsePreview(in);
    throw std::invalid_argument("unknown verb " + verb + " (replay, simulate, shots or preview)");
}

// Written by hand, apart from the parsers above, so a new option or a changed default has to be
// entered here as well.
std::string ToolUsage() {
    return "usage:\n"
           "  mendrel-tool replay --level N|FILE --seed S [--streak K] [--verbose]\n"
           "                      --moves \"swap X,Y X,Y; tap X,Y; place TYPE X,Y; continue N; ...\"\n"
           "      Plays the moves on the headless turn player, each once the board is idle again, and\n"
           "      prints every bus event the turns give as one JSON object per line, then\n"
           "      {\"final\":{...}}. place puts a booster (HorizontalRocket, VerticalRocket, TNT, LightBall,\n"
           "      Lightning) on a cube as if bought and tapped; continue adds N moves to a lost level.\n"
           "      \"@FRAME move\" gives a move while the turn of the move before it still runs: a swipe\n"
           "      waits in the one-slot queue (a later one replaces it) until that turn is over, a tap is\n"
           "      dropped, a booster is refused. FRAME only orders such moves.\n"
           "  mendrel-tool simulate --level N|FILE|all [--runs R] [--seed S] [--streak K] [--markdown]\n"
           "                        [--trace] [--jobs N] [--bot strong|casual|strong,casual]\n"
           "      Plays whole levels with a bot (default 200 runs, seed 1) and prints per level the win\n"
           "      rate, median moves left on a win, median goals left on a loss, the speed, the lowest and\n"
           "      highest win rate of ten blocks of seeds and the near misses (losses with at most 15 %\n"
           "      of the goals left, at least one goal). --bot strong (the default) previews every move;\n"
           "      casual plays as a person might; both prints a table for each.\n"
           "      --trace writes each game's seed and moves to stderr, ready for replay. --jobs N plays the\n"
           "      games in N worker processes (default: one per core); the output is the same for any N.\n"
           "  mendrel-tool shots --out DIR [--only NAME,...] [--size WxH]\n"
           "      Plays the game headless through pointer input on its real buttons and writes one PNG\n"
           "      per screen state (the gallery) into DIR; --size takes every shot on a WxH screen.\n"
           "  mendrel-tool preview --level N|FILE --out FILE.png [--width W] [--height H] [--seed S]\n"
           "      Draws the level's starting board headless in a small level screen (270 x 480 unless\n"
           "      asked), its moves and goals in the bar above the board; --seed colours random cubes.\n"
           "Cells are X,Y = column,row, row 0 at the bottom. A level argument made only of digits is a\n"
           "level number; anything else is a path to a level file (write ./5 for a file named 5).\n"
           "Exit codes: 0 done, 1 the run failed, 2 bad arguments, level file or move.\n";
}

}  // namespace Match3::Tools
