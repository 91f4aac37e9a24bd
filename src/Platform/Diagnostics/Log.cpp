// Log sinks: stderr, an optional file, and registered capture sinks.
#include "Platform/Diagnostics/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace Match3::Platform {
namespace {

struct SinkEntry {
    Log::Sink sink;
    LogLevel least;
};
using SinkMap = std::map<int, SinkEntry>;

struct LogState {
    int file = -1;  // the open log file, -1 for none
    std::string path;
    std::uintmax_t fileBytes = 0;  // the file's size, as far as this process has written it
    bool echo = true;
    int nextId = 1;
    // Replaced on every change, never edited in place: a line being written keeps the sinks it began
    // with (a sink may add or remove sinks), and writing a line copies nothing.
    std::shared_ptr<const SinkMap> sinks = std::make_shared<const SinkMap>();
    // The lowest level any sink takes (past Error when there is none).
    int sinkLeast = Above();

    static constexpr int Above() { return static_cast<int>(LogLevel::Error) + 1; }
    void Install(std::shared_ptr<const SinkMap> next) {
        sinks = std::move(next);
        sinkLeast = Above();
        for (const auto& [id, entry] : *sinks) sinkLeast = std::min(sinkLeast, static_cast<int>(entry.least));
    }
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "Warning: ";
        case LogLevel::Error: return "Error: ";
        case LogLevel::Info: break;
    }
    return "";
}

void Close(LogState& state) {
    if (state.file >= 0) ::close(state.file);
    state.file = -1;
}

// Opens `path` for appending only as a regular file reached without a link: a FIFO would hold the
// game before its first frame, and a link would write to a file outside the data folder. -1 and the
// reason otherwise.
int OpenRegular(const std::string& path, std::string& problem) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        problem = errno == ELOOP ? std::string("it is a symbolic link") : std::strerror(errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = "it is not a regular file";
        ::close(fd);
        return -1;
    }
    return fd;
}

void Append(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        // A refused write (a full disk, a file-size limit) loses this line only.
        if (written <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Moves the file to "<path>.1", replacing the previous one, and begins a fresh file.
void Rotate(LogState& state) {
    Close(state);
    std::error_code ignored;
    std::filesystem::rename(state.path, state.path + ".1", ignored);
    std::string problem;
    state.file = OpenRegular(state.path, problem);
    state.fileBytes = 0;
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

bool Log::Wants(LogLevel level) {
    const auto& state = State();
    return state.echo || state.file >= 0 || static_cast<int>(level) >= state.sinkLeast;
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& state = State();
    if (state.echo) std::cerr << Prefix(level) << text << '\n';
    if (state.file >= 0) {
        const std::string_view prefix = Prefix(level);
        if (state.fileBytes > 0 && state.fileBytes + prefix.size() + text.size() + 1 > MaxFileBytes) Rotate(state);
        if (state.file >= 0) {
            std::string line;
            line.reserve(prefix.size() + text.size() + 1);
            line.append(prefix).append(text).push_back('\n');
            Append(state.file, line);
            state.fileBytes += line.size();
        }
    }
    if (static_cast<int>(level) < state.sinkLeast) return;
    const std::shared_ptr<const SinkMap> sinks = state.sinks;
    const std::string line(text);
    for (const auto& [id, entry] : *sinks) {
        if (level >= entry.least) entry.sink(level, line);
    }
}

void Log::SetFile(const std::string& path) {
    auto& state = State();
    Close(state);
    state.path = path;
    state.fileBytes = 0;
    if (path.empty()) return;
    std::string problem;
    state.file = OpenRegular(path, problem);
    if (state.file < 0) {
        Warning("[Log] The log file " + path + " cannot be used (" + problem + "); logging to standard error only.");
        return;
    }
    struct stat info {};
    if (::fstat(state.file, &info) == 0) state.fileBytes = static_cast<std::uintmax_t>(info.st_size);
    if (state.fileBytes >= MaxFileBytes) Rotate(state);
}

void Log::SetEchoToStderr(bool echo) { State().echo = echo; }

int Log::AddSink(Sink sink, LogLevel least) {
    auto& state = State();
    const int id = state.nextId++;
    auto next = std::make_shared<SinkMap>(*state.sinks);
    next->emplace(id, SinkEntry{std::move(sink), least});
    state.Install(std::move(next));
    return id;
}

void Log::RemoveSink(int id) {
    auto& state = State();
    if (!state.sinks->contains(id)) return;
    auto next = std::make_shared<SinkMap>(*state.sinks);
    next->erase(id);
    state.Install(std::move(next));
}

}  // namespace Match3::Platform
