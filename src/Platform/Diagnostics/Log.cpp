// Log sinks: stderr, an optional file, and registered capture sinks.
#include "Platform/Diagnostics/Log.h"

#include <fstream>
#include <iostream>
#include <map>

namespace Match3::Platform {
namespace {

struct LogState {
    std::ofstream file;
    bool echo = true;
    int nextId = 1;
    std::map<int, Log::Sink> sinks;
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

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    auto& state = State();
    const std::string line(text);
    if (state.echo) std::cerr << Prefix(level) << line << '\n';
    if (state.file.is_open()) state.file << Prefix(level) << line << '\n' << std::flush;
    // Copy: a sink may add or remove sinks.
    const auto sinks = state.sinks;
    for (const auto& [id, sink] : sinks) sink(level, line);
}

void Log::SetFile(const std::string& path) {
    auto& state = State();
    state.file.close();
    if (!path.empty()) state.file.open(path, std::ios::app);
}

void Log::SetEchoToStderr(bool echo) { State().echo = echo; }

int Log::AddSink(Sink sink) {
    auto& state = State();
    const int id = state.nextId++;
    state.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }

}  // namespace Match3::Platform
