// Replacing a file so that a crash leaves either the old or the new contents, never a mixture.
#pragma once

#include <filesystem>
#include <string>

namespace Match3::Platform {

// Writes `data` to a new file in the target's folder (created if missing; mode 0600 whatever the
// umask), syncs it and renames it over the target. On failure the target is untouched and `error`
// says which step failed.
bool WriteFileAtomically(const std::filesystem::path& target, const std::string& data, std::string& error);

}  // namespace Match3::Platform
