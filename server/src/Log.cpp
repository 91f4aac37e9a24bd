// Server log lines.
#include "Log.h"

#include <cstdio>
#include <mutex>

namespace Match3::Server::Log {

void Line(const std::string& text) {
    static std::mutex mutex;
    // A decoded request path may carry control characters; one event stays one line.
    std::string clean = text;
    for (char& c : clean) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    const std::string line = "[MendrelServer] " + clean + "\n";
    std::lock_guard lock(mutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace Match3::Server::Log
