// Code-point walking over UTF-8 bytes.
#include "Platform/Text/Utf8.h"

namespace Match3::Platform::Utf8 {
namespace {

// Walks UTF-8 text one character at a time, so that counting, cutting and decoding agree on where
// characters begin. CharacterBytes sets each step and moves at least one byte, so the loops end on
// malformed input too. It checks only the lead byte and the continuation bytes; WellFormed then
// rejects sequences of the right shape that encode no valid code point. Length, Prefix, DropFront
// and PopBack use the steps alone, while Printable and CodePoints also filter, so they may yield
// fewer characters than Length counts.
bool Continuation(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

// Bytes of the character starting at `at`: its lead byte's length when the continuation bytes are
// there, else 1 (a malformed byte stands alone).
std::size_t CharacterBytes(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    // Leads that no valid character starts with (0x80..0xC1 and 0xF5..0xFF) keep length 1.
    if (lead >= 0xF0u && lead <= 0xF4u) {
        length = 4;
    } else if (lead >= 0xE0u) {
        length = lead <= 0xEFu ? 3 : 1;
    } else if (lead >= 0xC2u) {
        length = 2;
    }
    // A character cut off by the end of the text is walked byte by byte, which also keeps the loop
    // below inside the text.
    if (at + length > text.size()) return 1;
    for (std::size_t i = 1; i < length; ++i) {
        if (!Continuation(static_cast<unsigned char>(text[at + i]))) return 1;
    }
    return length;
}

bool WellFormed(std::string_view text, std::size_t at, std::size_t bytes) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // `bytes` must come from CharacterBytes: a single byte is then either ASCII or malformed, and
    // for longer characters the second byte is known to exist.
    if (bytes == 1) return lead < 0x80u;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    // Overlong forms, surrogates and code points above U+10FFFF.
    if (lead == 0xE0u && second < 0xA0u) return false;
    // For example, 0xED 0xA0 0x80 would decode to the surrogate U+D800.
    if (lead == 0xEDu && second >= 0xA0u) return false;
    if (lead == 0xF0u && second < 0x90u) return false;
    if (lead == 0xF4u && second >= 0x90u) return false;
    return true;
}

bool Control(std::string_view text, std::size_t at, std::size_t bytes) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (bytes == 1) return lead < 0x20u || lead == 0x7Fu;
    // C1 controls U+0080..U+009F are 0xC2 0x80..0x9F.
    return bytes == 2 && lead == 0xC2u && static_cast<unsigned char>(text[at + 1]) < 0xA0u;
}

}  // namespace

std::size_t Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += CharacterBytes(text, at)) ++count;
    return count;
}

std::string Prefix(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    // A `count` beyond the end gives the whole text.
    for (std::size_t n = 0; n < count && at < text.size(); ++n) at += CharacterBytes(text, at);
    return std::string(text.substr(0, at));
}

std::string DropFront(std::string_view text, std::size_t count) {
    // The prefix is a byte-for-byte copy, so its size is the cut position and is never past the
    // end.
    return std::string(text.substr(Prefix(text, count).size()));
}

void PopBack(std::string& text) {
    if (text.empty()) return;
    // Walks from the front rather than back from the end, so the character removed is the same one
    // Length counted last.
    std::size_t at = 0;
    std::size_t last = 0;
    while (at < text.size()) {
        last = at;
        at += CharacterBytes(text, at);
    }
    text.erase(last);
}

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t bytes = CharacterBytes(text, at);
        if (WellFormed(text, at, bytes) && !Control(text, at, bytes)) out.append(text.substr(at, bytes));
        at += bytes;
    }
    return out;
}

std::u32string CodePoints(std::string_view text) {
    std::u32string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t bytes = CharacterBytes(text, at);
        if (WellFormed(text, at, bytes)) {
            const auto lead = static_cast<unsigned char>(text[at]);
            // The mask strips the length bits from the lead byte, and each continuation byte then
            // adds six bits. For "ş", 0xC5 0x9F: 0xC5 leaves 5, and 5 x 64 + 31 = 351, which is
            // U+015F.
            char32_t point = bytes == 1 ? lead : bytes == 2 ? (lead & 0x1Fu) : bytes == 3 ? (lead & 0x0Fu) : (lead & 0x07u);
            for (std::size_t i = 1; i < bytes; ++i) point = (point << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3Fu);
            out.push_back(point);
        }
        at += bytes;
    }
    return out;
}

}  // namespace Match3::Platform::Utf8
