// Greedy line breaking over spaces and UTF-8 characters.
#include "Platform/Text/TextLayout.h"

namespace Match3::Platform {
namespace {

// Breaks text into lines by way of a caller's measuring function. BreakLines cuts at line feeds
// and, given a positive wrap width and a measure, hands each paragraph to WrapParagraph, which
// appends to the same list of lines. WrapParagraph prefers whole words and falls back to single
// characters, stepping by Utf8CharLength so that no well-formed character is split.
bool IsContinuation(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

void WrapParagraph(std::string_view paragraph, float wrapWidth, const TextMeasure& measure,
                   std::vector<std::string>& lines) {
    std::size_t start = 0;
    while (true) {
        const std::string_view rest = paragraph.substr(start);
        // An empty paragraph still adds one empty line here, which is how blank lines survive
        // wrapping.
        if (rest.empty() || measure(rest) <= wrapWidth) {
            lines.emplace_back(rest);
            return;
        }
        // The longest run of whole words that fits, ending where a run of spaces begins.
        std::size_t best = std::string_view::npos;
        for (std::size_t at = start + 1; at < paragraph.size(); ++at) {
            // Only the first space of a run is a candidate. With one unit per byte and a width of
            // 5, "ab cd ef" is tried at 2 and 5, gives "ab cd", and goes on from "ef".
            if (paragraph[at] != ' ' || paragraph[at - 1] == ' ') continue;
            // Stopping at the first piece that is too wide relies on longer pieces not measuring
            // narrower.
            if (measure(paragraph.substr(start, at - start)) > wrapWidth) break;
            best = at;
        }
        if (best != std::string_view::npos) {
            lines.emplace_back(paragraph.substr(start, best - start));
            start = best;
            while (start < paragraph.size() && paragraph[start] == ' ') ++start;
            // Trailing spaces are dropped without adding an empty line after them.
            if (start == paragraph.size()) return;
            continue;
        }
        // The first word alone is too wide: as many characters as fit, at least one.
        std::size_t end = start + Utf8CharLength(paragraph, start);
        while (end < paragraph.size() && paragraph[end] != ' ') {
            const std::size_t next = end + Utf8CharLength(paragraph, end);
            // The first character was taken unmeasured, so each round consumes something and the
            // loop ends even when the width is smaller than one character.
            if (measure(paragraph.substr(start, next - start)) > wrapWidth) break;
            end = next;
        }
        lines.emplace_back(paragraph.substr(start, end - start));
        start = end;
        while (start < paragraph.size() && paragraph[start] == ' ') ++start;
        if (start == paragraph.size()) return;
    }
}

}  // namespace

std::size_t Utf8CharLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    if ((lead & 0xE0u) == 0xC0u) {
        length = 2;
    } else if ((lead & 0xF0u) == 0xE0u) {
        length = 3;
    } else if ((lead & 0xF8u) == 0xF0u) {
        length = 4;
    }
    // A truncated or malformed sequence counts byte by byte.
    for (std::size_t i = 1; i < length; ++i) {
        if (at + i >= text.size() || !IsContinuation(static_cast<unsigned char>(text[at + i]))) return 1;
    }
    return length;
}

std::vector<std::string> BreakLines(std::string_view text, float wrapWidth, const TextMeasure& measure) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        std::string_view paragraph = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        if (wrapWidth > 0.0f && measure) {
            WrapParagraph(paragraph, wrapWidth, measure, lines);
        } else {
            lines.emplace_back(paragraph);
        }
        if (end == std::string_view::npos) break;
        // May equal the text's size, which substr accepts: "a\n" gives "a" and then an empty line.
        start = end + 1;
    }
    return lines;
}

}  // namespace Match3::Platform
