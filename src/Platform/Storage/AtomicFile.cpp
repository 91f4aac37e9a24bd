// Atomic file replacement: a synced temporary file in the same folder, renamed over the target.
#include "Platform/Storage/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "Platform/Diagnostics/Log.h"
#include "Platform/Storage/PersistentFiles.h"
#include "Platform/System/UtcClock.h"

namespace Match3::Platform {
namespace fs = std::filesystem;

namespace {

// Replaces files whole, clears leftovers of interrupted writes and moves entries aside under a
// free name. A write goes through a temporary file whose name is built from the target's, and the
// cleanup recognises leftovers by that same prefix, so the two must change together. Failures come
// back as return values with error text or errno rather than exceptions from the write path's own
// checks. Only the folder sync after a finished rename is logged here instead of being reported to
// the caller.
constexpr const char* Tag = "[AtomicFile] ";

// Renames without replacing an existing entry; false with errno set on failure (EEXIST when taken).
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
#if defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // EINVAL and ENOSYS mean the flag or the call is unsupported, so the check below takes over;
    // any other error, EEXIST included, is final.
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // The file system cannot refuse atomically; check first instead.
    std::error_code ec;
    // symlink_status looks at the entry itself, so a dangling link counts as taken. A failed query
    // does not give not_found either, and is treated the same way.
    if (fs::symlink_status(to, ec).type() != fs::file_type::not_found) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

std::string ErrnoText(const char* step) { return std::string(step) + ": " + std::strerror(errno); }

bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        // write may accept fewer bytes than asked, so each round continues at `done`; a call
        // interrupted by a signal before writing anything is simply repeated.
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The name of a temporary file: "." + the target's name + "." + the six letters and digits mkostemp
// puts in place of XXXXXX.
std::string TemporaryPrefix(const fs::path& target) { return "." + target.filename().string() + "."; }

bool IsTemporaryName(const std::string& name, const std::string& prefix) {
    constexpr std::size_t Suffix = 6;
    // For a target "save.json" the prefix ".save.json." has 11 characters, so only names of
    // exactly 17 pass, such as ".save.json.aB3dE9".
    if (name.size() != prefix.size() + Suffix || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

}  // namespace

void RemoveStaleTemporaries(const fs::path& target, const std::function<void(const std::string&)>& removed,
                            const std::function<void(const std::string&)>& refused) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = TemporaryPrefix(target);
    std::error_code ec;
    fs::directory_iterator entries(folder, ec);
    if (ec) return;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (!IsTemporaryName(name, prefix)) continue;
        std::error_code statusError;
        if (!fs::is_regular_file(entry.symlink_status(statusError))) continue;
        std::error_code removeError;
        // remove returns false without an error when the entry has already gone; then neither
        // callback runs.
        if (fs::remove(entry.path(), removeError)) {
            removed("Removed " + entry.path().string() + ", left by an interrupted save.");
        } else if (removeError) {
            refused("Could not remove " + entry.path().string() + ", left by an interrupted save: " +
                    removeError.message());
        }
    }
}

bool WriteFileAtomically(const fs::path& target, const std::string& data, std::string& error) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "creating the folder: " + ec.message();
        return false;
    }
    // The temporary shares the target's folder because rename cannot cross file systems.
    std::string pattern = (folder / (TemporaryPrefix(target) + "XXXXXX")).string();
    // mkostemp writes the chosen letters into its argument, so it needs a writable,
    // null-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = ErrnoText("creating a temporary file");
        return false;
    }
    const std::string temporary(name.data());
    bool ok = WriteAll(fd, data);
    if (!ok) error = ErrnoText("writing");
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on incomplete contents.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = ErrnoText("syncing");
    }
    // The descriptor is closed even after a failure, but `error` keeps the first step that failed.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = ErrnoText("closing");
    }
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
        ok = false;
        error = ErrnoText("renaming");
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Makes the rename itself durable; the new file is already in place, so a refusal only warns.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0 || ::fsync(dirFd) != 0) {
        Log::Warning(std::string(Tag) + "Could not sync the folder " + folder.string() + ": " +
                     std::strerror(errno));
    }
    if (dirFd >= 0) ::close(dirFd);
    PersistFiles();
    return true;
}


std::optional<fs::path> RenameAside(const fs::path& file, const std::string& tag) {
    const std::string base = file.string() + "." + tag + "-" + UtcClock::FileStamp(UtcClock::Current().UnixSeconds());
    std::string aside = base;
    // The stamp is taken once, so only the suffix changes: the first try uses the bare name, the
    // next "-2", then "-3", up to "-999". Errors other than a taken name end the search at once.
    for (int attempt = 2; attempt <= 1000; ++attempt) {
        if (RenameNoReplace(file, aside)) return fs::path(aside);
        if (errno != EEXIST) return std::nullopt;
        aside = base + "-" + std::to_string(attempt);
    }
    return std::nullopt;
}

}  // namespace Match3::Platform
