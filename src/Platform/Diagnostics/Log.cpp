// Log sinks: stderr, an optional file, and registered capture sinks.
#include "Platform/Diagnostics/Log.h"

#include <fstream>
#include <iostream>
#include <map>
#include <memory>

namespace Match3::Platform {
namespace {

using SinkMap = std::map<int, Log::Sink>;

struct LogState {
    std::ofstream file;
    bool echo = true;
    int nextId = 1;
    // Replaced on every change, never edited in place: a line being written keeps the sinks it began
    // with (a sink may add or remove sinks), and writing a line copies nothing.
    std::shared_ptr<const SinkMap> sinks = std::make_shared<const SinkMap>();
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
    if (state.echo) std::cerr << Prefix(level) << text << '\n';
    if (state.file.is_open()) state.file << Prefix(level) << text << '\n' << std::flush;
    if (state.sinks->empty()) return;
    const std::shared_ptr<const SinkMap> sinks = state.sinks;
    const std::string line(text);
    for (const auto& [id, sink] : *sinks) sink(level, line);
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
    auto next = std::make_shared<SinkMap>(*state.sinks);
    next->emplace(id, std::move(sink));
    state.sinks = std::move(next);
    return id;
}

void Log::RemoveSink(int id) {
    auto& state = State();
    if (!state.sinks->contains(id)) return;
    auto next = std::make_shared<SinkMap>(*state.sinks);
    next->erase(id);
    state.sinks = std::move(next);
}

}  // namespace Match3::Platform
