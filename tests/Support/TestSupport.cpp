// Temporary folders and log capture for tests.
#include "Support/TestSupport.h"

#include <atomic>
#include <chrono>
#include <unistd.h>

namespace Match3::Testing {

// Gives each test its own folder and a record of the log, both tied to the life of an object. The
// process id keeps parallel test processes apart, and the counter keeps folders within one process
// apart.
TempDir::TempDir() {
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    _path = std::filesystem::temp_directory_path() /
            ("mendrel-test-" + std::to_string(::getpid()) + "-" + std::to_string(stamp) + "-" +
             std::to_string(counter++));
    std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
    // The error_code overload reports a failed removal without throwing, which in a destructor
    // would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

LogCapture::LogCapture() {
    Platform::Log::SetEchoToStderr(false);
    // The sink captures `this`, so the destructor has to remove it by its id.
    _id = Platform::Log::AddSink([this](Platform::LogLevel level, const std::string& line) {
        // Kept twice: with the level for filtering, and plain so Lines() can return a reference.
        _entries.emplace_back(level, line);
        _lines.push_back(line);
    });
}

LogCapture::~LogCapture() {
    Platform::Log::RemoveSink(_id);
    Platform::Log::SetEchoToStderr(true);
}

std::vector<std::string> LogCapture::Lines(Platform::LogLevel level) const {
    std::vector<std::string> result;
    for (const auto& [entryLevel, line] : _entries) {
        if (entryLevel == level) result.push_back(line);
    }
    return result;
}

bool LogCapture::Contains(const std::string& text) const {
    for (const auto& line : _lines) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace Match3::Testing
