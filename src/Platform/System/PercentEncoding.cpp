// Percent-encoding by bytes; the caller's text is taken to be UTF-8 already.
#include "Platform/System/PercentEncoding.h"

namespace Match3::Platform {

// Encodes in a single pass without looking at whole characters, so a UTF-8 letter of two bytes, C3
// A9, becomes %C3%A9.
std::string PercentEncode(std::string_view text) {
    constexpr char Digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, a byte above 0x7F would be negative and index outside Digits.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            out.push_back(c);
        } else {
            out.push_back('%');
            // High half first: '/' is 0x2F, which gives "2" and then "F".
            out.push_back(Digits[byte >> 4]);
            out.push_back(Digits[byte & 0x0F]);
        }
    }
    return out;
}

}  // namespace Match3::Platform
