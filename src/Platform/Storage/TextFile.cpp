// Bounded reads of user-named files.
#include "Platform/Storage/TextFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace Match3::Platform {
namespace fs = std::filesystem;

// Reads a whole regular file into memory without going past a byte limit. The checks run from
// cheap to costly: status, then measured size, then a count kept during the read. Each failure
// fills the reason and returns nothing, and on success the reason is left untouched.
std::optional<std::string> ReadTextFile(const fs::path& file, std::uintmax_t maxBytes, std::string& error) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // Tested before ec, because a missing path may set ec as well and would then get the vaguer
    // reason.
    if (status.type() == fs::file_type::not_found) {
        error = "it does not exist";
        return std::nullopt;
    }
    if (ec) {
        error = "it cannot be read: " + ec.message();
        return std::nullopt;
    }
    if (status.type() != fs::file_type::regular) {
        error = "it is not a regular file";
        return std::nullopt;
    }
    const std::string tooLarge = "it is larger than " + std::to_string(maxBytes) + " bytes";
    const std::uintmax_t size = fs::file_size(file, ec);
    // A failed measurement is not fatal: the count in the loop still holds the limit.
    if (!ec && size > maxBytes) {
        error = tooLarge;
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = std::string("it cannot be read: ") + std::strerror(errno);
        return std::nullopt;
    }
    // Read in pieces and checked as it goes: the file may have grown since it was measured.
    std::string text;
    if (!ec) text.reserve(static_cast<std::size_t>(size));
    char piece[1 << 16];
    // The last, short read fails but still delivers bytes, so gcount keeps them: 70000 bytes
    // arrive as 65536 and then 4464.
    while (in.read(piece, sizeof piece) || in.gcount() > 0) {
        text.append(piece, static_cast<std::size_t>(in.gcount()));
        if (text.size() > maxBytes) {
            error = tooLarge;
            return std::nullopt;
        }
    }
    if (in.bad()) {
        error = "it cannot be read";
        return std::nullopt;
    }
    return text;
}

}  // namespace Match3::Platform
