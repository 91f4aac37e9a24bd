// Parsing of the replay's move list.
#include "Tools/MoveScript.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "Economy/Catalogue.h"

namespace Match3::Tools {
namespace {

// Keeps the text between the first and last character that is not a space, tab or line break. An
// entry made only of these comes back empty, which is how ParseMoves recognises one to skip.
std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Needed before the substr below: on blank text `first` is npos, and substr throws
    // std::out_of_range for a start past the end.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// True only when the whole text is one number that fits an int: "3x" stops short of the end, and
// an overflowing number sets ec. `out` may already be written when the result is false, as with
// "3x", so callers must check the result first.
bool ParseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (*begin == '+') ++begin;  // from_chars takes no plus sign
    const auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end;
}

// Splits at the first comma, so "1,2,3" fails because "2,3" is not a whole integer. Negative
// numbers pass; nothing here knows the board's size.
bool ParsePos(std::string_view token, Grid::CellPos& out) {
    const auto comma = token.find(',');
    if (comma == std::string_view::npos) return false;
    return ParseInt(token.substr(0, comma), out.x) && ParseInt(token.substr(comma + 1), out.y);
}

// The five power-ups the store sells, by their type names or their store names.
std::optional<Grid::CellType> ParseBooster(const std::string& word) {
    for (const Economy::Booster& booster : Economy::Catalogue::Boosters) {
        // Exact match, upper and lower case included.
        if (word == Grid::ToString(booster.type) || word == booster.sku) return booster.type;
    }
    return std::nullopt;
}

// Needs index and text set on the move, since Name() builds the message from them. Being noreturn,
// it lets ParseMoves go on after a failed check as if the value were good, such as dereferencing
// the booster.
[[noreturn]] void Fail(const ScriptedMove& move, const std::string& why) {
    throw std::invalid_argument(move.Name() + " is malformed: " + why);
}

}  // namespace

std::string ScriptedMove::Name() const { return "move " + std::to_string(index) + " (" + text + ")"; }

std::vector<ScriptedMove> ParseMoves(std::string_view script) {
    std::vector<ScriptedMove> moves;
    std::size_t start = 0;
    int index = 0;
    int lastFrame = -1;
    // With no ';' left, `end` is the script's size and `start` becomes size + 1, which ends the
    // loop. "tap 1,2;" has 8 characters: the second round starts at 8, finds an empty entry, skips
    // it and leaves with `start` at 9.
    while (start <= script.size()) {
        const auto end = std::min(script.find(';', start), script.size());
        const std::string text = Trim(script.substr(start, end - start));
        start = end + 1;
        if (text.empty()) continue;

        ScriptedMove move;
        // Counted after the skip above, so in "tap 1,1;;tap 2,2" the second tap is move 2.
        move.index = ++index;
        move.text = text;
        std::istringstream words(text);
        std::string verb;
        std::vector<std::string> args;
        words >> verb;
        if (!verb.empty() && verb[0] == '@') {
            int frame = 0;
            if (!ParseInt(std::string_view(verb).substr(1), frame) || frame < 0) {
                Fail(move, "\"" + verb + "\" is not a frame @N with N 0 or more");
            }
            // Equal frames are accepted. Moves without a frame leave lastFrame alone, so the order
            // holds across them: "@5", none, "@3" still fails.
            if (frame < lastFrame) Fail(move, "frame " + std::to_string(frame) + " comes before an earlier move's");
            lastFrame = frame;
            move.atFrame = frame;
            // A failed read leaves the string as it was; cleared first, a lone "@12" reaches the
            // unknown-verb error with an empty verb.
            verb.clear();
            words >> verb;
        }
        for (std::string word; words >> word;) args.push_back(word);

        if (verb == "swap") {
            move.kind = ScriptedMove::Kind::Swap;
            if (args.size() != 2) Fail(move, "a swap takes two cells, as in \"swap 1,0 2,0\"");
            if (!ParsePos(args[0], move.from)) Fail(move, "\"" + args[0] + "\" is not a cell X,Y");
            if (!ParsePos(args[1], move.to)) Fail(move, "\"" + args[1] + "\" is not a cell X,Y");
            // Widened: positions are any int, and their difference must not overflow.
            const long long dx = static_cast<long long>(move.from.x) - move.to.x;
            const long long dy = static_cast<long long>(move.from.y) - move.to.y;
            // Exactly one step along one axis: 1,0 to 2,0 gives 1, a diagonal pair gives 2 and a
            // cell with itself 0.
            if (std::llabs(dx) + std::llabs(dy) != 1) {
                Fail(move, "the two cells are not neighbours");
            }
        } else if (verb == "tap") {
            move.kind = ScriptedMove::Kind::Tap;
            if (args.size() != 1) Fail(move, "a tap takes one cell, as in \"tap 3,2\"");
            if (!ParsePos(args[0], move.from)) Fail(move, "\"" + args[0] + "\" is not a cell X,Y");
            move.to = move.from;
        } else if (verb == "place") {
            move.kind = ScriptedMove::Kind::Place;
            if (args.size() != 2) Fail(move, "a place takes a booster and a cell, as in \"place TNT 3,2\"");
            const auto booster = ParseBooster(args[0]);
            if (!booster) {
                Fail(move, "\"" + args[0] + "\" is not a booster (HorizontalRocket, VerticalRocket, TNT, LightBall, Lightning)");
            }
            move.booster = *booster;
            if (!ParsePos(args[1], move.from)) Fail(move, "\"" + args[1] + "\" is not a cell X,Y");
            move.to = move.from;
        } else if (verb == "continue") {
            move.kind = ScriptedMove::Kind::Continue;
            // The count is tested first, so args[0] is read only when it exists.
            if (args.size() != 1 || !ParseInt(args[0], move.amount) || move.amount < 1 || move.amount > 1000) {
                Fail(move, "a continue takes a number of moves 1..1000, as in \"continue 5\"");
            }
        } else {
            Fail(move, "unknown verb \"" + verb + "\" (use swap, tap, place or continue)");
        }
        moves.push_back(std::move(move));
    }
    return moves;
}

}  // namespace Match3::Tools
