// Log sinks: stderr, an optional file, and registered capture sinks.
#include "Platform/Diagnostics/Log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>

namespace Match3::Platform {
namespace {

struct SinkEntry {
    Log::Sink sink;
    LogLevel least;
};
using SinkMap = std::map<int, SinkEntry>;

struct LogState {
    std::ofstream file;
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

// Moves the file to "<path>.1", replacing the previous one, and begins a fresh file.
void Rotate(LogState& state) {
    state.file.close();
    std::error_code ignored;
    std::filesystem::rename(state.path, state.path + ".1", ignored);
    state.file.open(state.path, std::ios::app);
    state.fileBytes = 0;
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

bool Log::Wants(LogLevel level) {
    const auto& state = State();
    return state.echo || state.file.is_open() || static_cast<int>(level) >= state.sinkLeast;
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& state = State();
    if (state.echo) std::cerr << Prefix(level) << text << '\n';
    if (state.file.is_open()) {
        const std::string_view prefix = Prefix(level);
        if (state.fileBytes > 0 && state.fileBytes + prefix.size() + text.size() + 1 > MaxFileBytes) Rotate(state);
        // A refused write (a full disk, a file-size limit) leaves the stream failed; the next
        // rotation opens it afresh.
        state.file << prefix << text << '\n' << std::flush;
        state.fileBytes += prefix.size() + text.size() + 1;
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
    state.file.close();
    state.path = path;
    state.fileBytes = 0;
    if (path.empty()) return;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec) state.fileBytes = size;
    state.file.open(path, std::ios::app);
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
