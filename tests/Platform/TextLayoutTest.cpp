// Line breaking: explicit breaks, greedy wrapping between words, long words split between characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Text/TextLayout.h"

namespace Match3::Platform {
namespace {

// Ten units per UTF-8 character.
float Measure(std::string_view text) {
    float width = 0.0f;
    // Stepping by whole sequences makes a multi-byte character as wide as an ASCII one. The loop
    // relies on Utf8CharLength never returning zero, even for broken bytes.
    for (std::size_t at = 0; at < text.size(); at += Utf8CharLength(text, at)) width += 10.0f;
    return width;
}

TEST(TextLayoutTest, BreaksLinesAsExpected) {
    struct Case {
        const char* what;
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    // At ten units a character, "ab cd" measures exactly 50 and fits a width of 50; adding " ef"
    // would make 80, so that word moves down. In "a bcdefgh" at 30 the long word starts on a fresh
    // line and is cut there into bcd, efg and h, without filling the space beside a.
    const Case cases[] = {
        {"empty text is one empty line", "", 0, {""}},
        {"explicit breaks", "MENDREL\nMATCH", 0, {"MENDREL", "MATCH"}},
        {"carriage returns go with the break", "a\r\nb", 0, {"a", "b"}},
        {"empty lines are kept", "a\n\nb", 0, {"a", "", "b"}},
        {"no width means no wrapping", "a very long line indeed", 0, {"a very long line indeed"}},
        {"a line that fits is untouched", "ab cd", 50, {"ab cd"}},
        {"wraps between words", "hello world", 50, {"hello", "world"}},
        {"fills each line greedily", "ab cd ef", 50, {"ab cd", "ef"}},
        {"runs of spaces inside a line are kept", "KUTU 12    KAYA", 200, {"KUTU 12    KAYA"}},
        {"a run of spaces at a break is dropped", "KUTU 12    KAYA", 70, {"KUTU 12", "KAYA"}},
        {"trailing spaces do not make an empty line", "abc   ", 30, {"abc"}},
        {"a word wider than the line breaks between characters", "abcdefgh", 30, {"abc", "def", "gh"}},
        {"after a short word a long one still breaks", "a bcdefgh", 30, {"a", "bcd", "efg", "h"}},
        {"multi-byte characters are never split", "\u2713\u2713\u2713\u2713", 20, {"\u2713\u2713", "\u2713\u2713"}},
        {"a line narrower than one character still takes one", "ab", 5, {"a", "b"}},
        {"wrapping applies per paragraph", "aaa bbb\nc", 30, {"aaa", "bbb", "c"}},
        {"malformed bytes count as characters", "\xff\xfe", 10, {"\xff", "\xfe"}},
    };
    // The breaker takes its measuring function as an argument, so these widths are exact and no
    // font is needed.
    for (const Case& c : cases) EXPECT_EQ(BreakLines(c.text, c.width, Measure), c.lines) << c.what;
}

TEST(TextLayoutTest, Utf8CharLengthReadsSequencesAndStopsAtBrokenOnes) {
    // The characters start at bytes 0, 1, 3, 6 and 10, with lengths 1, 2, 3 and 4 before the
    // broken tail.
    const std::string text = "a\u00b7\u2713\U0001F600\xe2\x9c";
    EXPECT_EQ(Utf8CharLength(text, 0), 1u);
    EXPECT_EQ(Utf8CharLength(text, 1), 2u);
    EXPECT_EQ(Utf8CharLength(text, 3), 3u);
    EXPECT_EQ(Utf8CharLength(text, 6), 4u);
    // The lead byte announces three bytes but only two remain, so it counts as a single byte and a
    // reader never steps past the end.
    EXPECT_EQ(Utf8CharLength(text, 10), 1u) << "a truncated sequence at the end";
}

}  // namespace
}  // namespace Match3::Platform
