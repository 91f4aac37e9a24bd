// The engine's debug log: every line goes to stderr, to an optional log file and to any capture sinks.
// Header-free of SDL so board rules can log their diagnostic lines.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Match3::Platform {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Appends every line to this file as well (empty path: stop writing a file). A file that reaches
    // MaxFileBytes becomes "<path>.1", replacing the one before, and a fresh file is begun, at start
    // as while running; so the log never takes more than twice the cap.
    static void SetFile(const std::string& path);
    static constexpr std::uintmax_t MaxFileBytes = 1u << 20;
    // Turns the stderr copy on or off (tests keep the terminal quiet).
    static void SetEchoToStderr(bool echo);

    // Adds a sink that sees every line of `least` and above; returns an id for RemoveSink.
    static int AddSink(Sink sink, LogLevel least = LogLevel::Info);
    static void RemoveSink(int id);

    // True when a line of this level goes anywhere (stderr, the file or a sink): a caller that builds
    // its line from parts asks first, so a dropped line costs nothing.
    static bool Wants(LogLevel level);
};

}  // namespace Match3::Platform
