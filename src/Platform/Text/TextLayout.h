// Line breaking, independent of any font: explicit breaks, then greedy wrapping by a measuring function.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Match3::Platform {

// Width of a piece of UTF-8 text, in the same units as the wrap width.
using TextMeasure = std::function<float(std::string_view)>;

// Splits `text` at "\n" ("\r\n" too) and, with a positive `wrapWidth`, wraps each paragraph greedily:
// a line breaks at the start of a run of spaces, which is dropped; runs of spaces inside a line are
// kept; a word that alone is wider than `wrapWidth` breaks between UTF-8 characters. Empty lines
// are kept, so "a\n\nb" is three lines.
std::vector<std::string> BreakLines(std::string_view text, float wrapWidth, const TextMeasure& measure);

// The byte length of the UTF-8 character starting at `text[at]` (1 for a malformed byte).
std::size_t Utf8CharLength(std::string_view text, std::size_t at);

}  // namespace Match3::Platform
