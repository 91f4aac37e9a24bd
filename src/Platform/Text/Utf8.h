// UTF-8 text counted and cut by characters (code points), never by bytes: an input field's limit
// and backspace must not split a letter such as "ş" in two.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Match3::Platform::Utf8 {

// Characters in `text`; a malformed byte counts as one character.
std::size_t Length(std::string_view text);
// The first `count` characters of `text`.
std::string Prefix(std::string_view text, std::size_t count);
// `text` without its first `count` characters.
std::string DropFront(std::string_view text, std::size_t count);
// Removes the last character; nothing happens to an empty text.
void PopBack(std::string& text);
// Well-formed characters of `text` other than control characters (line breaks and tabs included);
// malformed bytes are dropped.
std::string Printable(std::string_view text);
// The code points of the well-formed characters of `text`, in order; malformed bytes are skipped.
std::u32string CodePoints(std::string_view text);

}  // namespace Match3::Platform::Utf8
