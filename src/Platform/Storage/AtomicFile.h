// Replacing a file so that a crash leaves either the old or the new contents, never a mixture.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace Match3::Platform {

// Writes `data` to a new file in the target's folder (created if missing; mode 0600 whatever the
// umask), syncs it and renames it over the target. On failure the target is untouched and `error`
// says which step failed.
bool WriteFileAtomically(const std::filesystem::path& target, const std::string& data, std::string& error);

// A write killed between creating its temporary file and the rename leaves that file behind, as
// large as the data. Removes the target's own leftovers: only regular files named exactly as
// WriteFileAtomically names them; links, folders and every other name stay. Each removal (or
// refusal) is reported through `removed` (or `refused`).
void RemoveStaleTemporaries(const std::filesystem::path& target,
                            const std::function<void(const std::string&)>& removed,
                            const std::function<void(const std::string&)>& refused);

// Renames `file` (the entry itself: a link is moved, never followed) to "FILE.TAG-STAMP", adding "-N"
// while a name is taken, never replacing anything. The new path, or nothing with errno set.
std::optional<std::filesystem::path> RenameAside(const std::filesystem::path& file, const std::string& tag);

}  // namespace Match3::Platform
