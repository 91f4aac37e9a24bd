// Outside input quoted in a message: short text as it is, long text cut, so one bad value cannot
// flood the log or the terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Match3::Grid {

// `text` when it has at most `maxBytes` bytes; else its first bytes, never splitting a UTF-8
// character, followed by "…".
inline std::string Excerpt(std::string_view text, std::size_t maxBytes = 40) {
    if (text.size() <= maxBytes) return std::string(text);
    std::size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "…";
}

}  // namespace Match3::Grid
