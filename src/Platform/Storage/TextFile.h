// Reading a whole text file named by the user (a level, an input script), with a size cap: a folder,
// a device such as /dev/zero or a file of many megabytes is refused with a reason, never read without end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Match3::Platform {

// The file's text, or nothing with the reason in `error` ("it does not exist", "it is not a regular
// file", "it is larger than N bytes", "it cannot be read: ...").
std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::uintmax_t maxBytes, std::string& error);

}  // namespace Match3::Platform
