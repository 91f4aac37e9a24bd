// Server log lines.
#include "Log.h"

#include <cstdio>
#include <mutex>

namespace Match3::Server::Log {

void Line(const std::string& text) {
    static std::mutex mutex;
    const std::string line = "[MendrelServer] " + text + "\n";
    std::lock_guard lock(mutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace Match3::Server::Log
