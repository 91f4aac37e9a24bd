// Shared test helpers: temporary folders, captured log lines, a clean process-wide state per test.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Platform/Diagnostics/Log.h"

namespace Match3::Testing {

// A fresh folder under the system temp directory, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

// Records every log line while alive and keeps stderr quiet.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return _lines; }
    std::vector<std::string> Lines(Platform::LogLevel level) const;
    bool Contains(const std::string& text) const;

private:
    int _id;
    std::vector<std::pair<Platform::LogLevel, std::string>> _entries;
    std::vector<std::string> _lines;
};

}  // namespace Match3::Testing
