// Header lookup, query parsing and percent-decoding.
#include "Http/Message.h"

#include <algorithm>
#include <cctype>

namespace Match3::Server {

bool NoCaseLess::operator()(std::string_view a, std::string_view b) const {
    // The characters are taken as unsigned because std::tolower is undefined for negative values,
    // which bytes above 127 would be as signed char.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) < std::tolower(y);
    });
}

// Counts index down while walking the fields of that name, so index 1 gives the second. An empty
// value and a missing field both come back as "".
std::string HeaderValue(const Headers& headers, std::string_view name, std::size_t index) {
    auto [first, last] = headers.equal_range(name);
    for (; first != last; ++first, --index) {
        if (index == 0) return first->second;
    }
    return "";
}

std::string Request::get_param_value(const std::string& name) const {
    const auto found = params.find(name);
    return found == params.end() ? "" : found->second;
}

// The two comparisons together mean "differs from Set-Cookie, ignoring case". Other names drop
// their earlier fields first, so set_content called twice leaves one Content-Type.
void Response::set_header(const std::string& name, const std::string& value) {
    if (NoCaseLess{}(name, "Set-Cookie") || NoCaseLess{}("Set-Cookie", name)) headers.erase(name);
    headers.emplace(name, value);
}

void Response::set_content(std::string content, const std::string& type) {
    body = std::move(content);
    set_header("Content-Type", type);
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// Decodes in one pass and never rescans its output: %41 gives 4 * 16 + 1 = 65, 'A', while %2541
// gives the text %41. An escape cut short at the end, such as %4, is copied as it stands, and %2B
// yields a plus that is not turned into a space.
std::string DecodeUrl(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 2 < text.size()) {
            const int high = HexDigit(text[i + 1]);
            const int low = HexDigit(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += plusIsSpace && c == '+' ? ' ' : c;
    }
    return out;
}

// Splits before decoding, so %26 inside a value does not end the pair. For a=1&b=2 the starts are
// 0, 4 and then 8, which is past the size of 7 and ends the loop. Empty pairs are skipped, a name
// without = gets "", and repeated names are all kept.
Params ParseQuery(std::string_view text) {
    Params params;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view pair = text.substr(start, end - start);
        if (!pair.empty()) {
            const std::size_t equals = pair.find('=');
            const std::string_view name = pair.substr(0, equals);
            const std::string_view value = equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
            params.emplace(DecodeUrl(name, true), DecodeUrl(value, true));
        }
        start = end + 1;
    }
    return params;
}

}  // namespace Match3::Server
