// Move tokens to text and back.
#include "GameLogic/Rules/MoveList.h"

#include <charconv>

namespace Match3::GameLogic {
namespace {

using Grid::CellPos;
using Grid::CellType;

// Column first, then row, the order ReadPosition expects, so Format's positions read back as the
// same cell.
std::string Position(CellPos p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// Reads "X,Y" at the front of `text` and moves past it.
std::optional<CellPos> ReadPosition(std::string_view& text) {
    CellPos p;
    // One loop reads x and then y, and the comma is demanded only after x. Text is consumed along
    // the way, so a failure can leave the view partly advanced; ReadToken gives up on the token in
    // that case.
    for (int* value : {&p.x, &p.y}) {
        const char* begin = text.data();
        const char* end = text.data() + text.size();
        // from_chars would accept a leading minus, so the first character must be a digit. The
        // same line stops an empty view from being dereferenced.
        if (begin == end || *begin < '0' || *begin > '9') return std::nullopt;
        const auto [stop, code] = std::from_chars(begin, end, *value);
        // A number too large for int is caught by the error code, and one that fits but passes 63
        // by the cap. Leading zeros are accepted: "03" reads as 3.
        if (code != std::errc() || *value > MoveList::MaxCoordinate) return std::nullopt;
        text.remove_prefix(static_cast<std::size_t>(stop - begin));
        if (value == &p.x) {
            if (text.empty() || text.front() != ',') return std::nullopt;
            text.remove_prefix(1);
        }
    }
    return p;
}

// The first letter picks the form, and each form must use up the rest of the token exactly, so
// trailing characters make it malformed.
std::optional<PlayedMove> ReadToken(std::string_view token) {
    if (token.empty()) return std::nullopt;
    const char verb = token.front();
    token.remove_prefix(1);
    switch (verb) {
        case 's': {
            const auto from = ReadPosition(token);
            // Only the direction letter may remain: "s3,4r" leaves "r" here.
            if (!from || token.size() != 1) return std::nullopt;
            CellPos to = *from;
            switch (token.front()) {
                case 'r': ++to.x; break;
                case 'l': --to.x; break;
                case 'u': ++to.y; break;
                case 'd': --to.y; break;
                default: return std::nullopt;
            }
            // The neighbour is derived, so it needs its own range check: s0,4l would give x = -1
            // and s63,0r would give x = 64, and both are refused.
            if (to.x < 0 || to.y < 0 || to.x > MoveList::MaxCoordinate || to.y > MoveList::MaxCoordinate) {
                return std::nullopt;
            }
            return PlayedMove::Swap(*from, to);
        }
        case 't': {
            const auto at = ReadPosition(token);
            if (!at || !token.empty()) return std::nullopt;
            return PlayedMove::Tap(*at);
        }
        case 'p': {
            if (token.empty()) return std::nullopt;
            // An unknown letter is not refused until the position has been read too; either
            // failure gives the same nullopt.
            const auto booster = MoveList::BoosterOfLetter(token.front());
            token.remove_prefix(1);
            const auto at = ReadPosition(token);
            if (!booster || !at || !token.empty()) return std::nullopt;
            return PlayedMove::Place(*booster, *at);
        }
        case 'c': {
            int amount = 0;
            const char* end = token.data() + token.size();
            // Starting with 1 to 9 rules out a sign, a zero amount and leading zeros, so the
            // number needs only an upper limit afterwards.
            if (token.empty() || token.front() < '1' || token.front() > '9') return std::nullopt;
            const auto [stop, code] = std::from_chars(token.data(), end, amount);
            if (code != std::errc() || stop != end || amount > MoveList::MaxContinue) return std::nullopt;
            return PlayedMove::Continue(amount);
        }
        default: return std::nullopt;
    }
}

}  // namespace

// The one table of letters; BoosterOfLetter searches it instead of keeping a second one.
std::optional<char> MoveList::BoosterLetter(CellType type) {
    switch (type) {
        case CellType::HorizontalRocket: return 'h';
        case CellType::VerticalRocket: return 'v';
        case CellType::TNT: return 'b';
        case CellType::Lightning: return 'z';
        case CellType::LightBall: return 'o';
        default: return std::nullopt;
    }
}

// Inverts BoosterLetter by trying each type in turn. A new booster has to be added to this list as
// well as to the switch above, or its tokens could be written but not read.
std::optional<CellType> MoveList::BoosterOfLetter(char letter) {
    for (const CellType type : {CellType::HorizontalRocket, CellType::VerticalRocket, CellType::TNT,
                                CellType::Lightning, CellType::LightBall}) {
        if (BoosterLetter(type) == letter) return type;
    }
    return std::nullopt;
}

std::string MoveList::Token(const PlayedMove& move) {
    switch (move.kind) {
        case PlayedMove::Kind::Swap: {
            // Only the direction is written, so `to` must be a direct neighbour of `from`: 3,4 to
            // 4,4 becomes "s3,4r".
            const char direction = move.to.x > move.from.x   ? 'r'
                                   : move.to.x < move.from.x ? 'l'
                                   : move.to.y > move.from.y ? 'u'
                                                             : 'd';
            return "s" + Position(move.from) + direction;
        }
        case PlayedMove::Kind::Tap: return "t" + Position(move.from);
        // A type without a letter is written as '?', which BoosterOfLetter does not know, so Parse
        // refuses the text.
        case PlayedMove::Kind::Place: return std::string("p") + BoosterLetter(move.booster).value_or('?') + Position(move.from);
        case PlayedMove::Kind::Continue: return "c" + std::to_string(move.amount);
    }
    return {};
}

std::string MoveList::Format(const std::vector<PlayedMove>& moves) {
    std::string text;
    for (const PlayedMove& move : moves) {
        if (!text.empty()) text += ' ';
        text += Token(move);
    }
    return text;
}

// Empty text is a valid empty list, not an error. Two spaces in a row produce an empty token,
// which ReadToken refuses. `error` is written only on failure.
std::optional<std::vector<PlayedMove>> MoveList::Parse(std::string_view text, std::string& error) {
    if (text.size() > MaxTextBytes) {
        error = "the move list is longer than " + std::to_string(MaxTextBytes) + " bytes";
        return std::nullopt;
    }
    std::vector<PlayedMove> moves;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view token = text.substr(0, space);
        const auto move = ReadToken(token);
        if (!move) {
            // Moves are numbered from one in the message, and the token is cut to 16 characters to
            // keep the message short.
            error = "move " + std::to_string(moves.size() + 1) + " is not a move: '" + std::string(token.substr(0, 16)) + "'";
            return std::nullopt;
        }
        // Tested before the push, so 600 moves pass and a well-formed 601st is refused.
        if (moves.size() == MaxMoves) {
            error = "the move list has more than " + std::to_string(MaxMoves) + " moves";
            return std::nullopt;
        }
        moves.push_back(*move);
        if (space == std::string_view::npos) break;
        text.remove_prefix(space + 1);
        // One space between tokens, none at the end.
        if (text.empty()) {
            error = "the move list ends with a space";
            return std::nullopt;
        }
    }
    return moves;
}

}  // namespace Match3::GameLogic
