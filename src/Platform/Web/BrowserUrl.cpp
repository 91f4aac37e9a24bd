// Absolute address parsing in the browser, through its own URL parser (the one its fetch uses).
#include "Platform/Net/Url.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

namespace Match3::Platform::Net {
namespace {

// "scheme\nhost\npath" in memory the caller frees, or null when the address is not absolute.
EM_JS(char*, mendrel_parse_url, (const char* text), {
    let parsed;
    try {
        parsed = new URL(UTF8ToString(text));
    } catch (error) {
        return 0;
    }
    if (!parsed.hostname) return 0;
    const joined = parsed.protocol.slice(0, -1) + "\n" + parsed.hostname + "\n" + (parsed.pathname || "/");
    const size = lengthBytesUTF8(joined) + 1;
    const out = _malloc(size);
    stringToUTF8(joined, out, size);
    return out;
});

struct FreeDeleter {
    void operator()(char* text) const { std::free(text); }
};

}  // namespace

std::optional<UrlParts> ParseAbsoluteUrl(std::string_view url) {
    if (url.empty() || url.find('\0') != std::string_view::npos) return std::nullopt;
    const std::string text(url);
    const std::unique_ptr<char, FreeDeleter> joined(mendrel_parse_url(text.c_str()));
    if (!joined) return std::nullopt;
    const std::string whole(joined.get());
    const std::size_t first = whole.find("\n");
    const std::size_t second = whole.find("\n", first + 1);
    if (first == std::string::npos || second == std::string::npos) return std::nullopt;
    // The browser's parser already gives the scheme and host in lower case.
    return UrlParts{whole.substr(0, first), whole.substr(first + 1, second - first - 1), whole.substr(second + 1)};
}

}  // namespace Match3::Platform::Net
