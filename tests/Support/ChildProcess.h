// Runs a built binary as a child process with a chosen environment, for tests of what only a whole
// process shows: exit statuses, signals, output before anything is set up, resource limits.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace Match3::Testing {

struct ChildOptions {
    std::vector<std::string> args;  // after the binary's own name
    // Environment changes on top of this process's: a value sets the variable, none removes it.
    std::vector<std::pair<std::string, std::optional<std::string>>> env;
    std::optional<unsigned long> fileSizeLimit;  // RLIMIT_FSIZE in bytes for the child
};

struct ChildResult {
    bool finished = false;  // false: it outlived the guard and was killed
    bool exited = false;
    int code = -1;          // exit status when exited
    int signal = 0;         // the signal that ended it, when not exited
    std::string out;
    std::string err;
};

class ChildProcess {
public:
    ChildProcess(const std::string& binary, const ChildOptions& options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Reads output until stderr or stdout holds `text`; false when the child ends or the guard passes first.
    bool WaitForOutput(const std::string& text, std::chrono::seconds guard = std::chrono::seconds(120));
    void Signal(int signal);
    // Waits for the end; a child still running after `guard` is killed and reported unfinished.
    // The guard only keeps a broken child from hanging the suite; no test measures time with it.
    ChildResult Wait(std::chrono::seconds guard = std::chrono::seconds(120));

private:
    // Reads what is available within `timeoutMs`; false once both pipes are closed.
    bool Pump(int timeoutMs);

    pid_t _pid = -1;
    int _out = -1;
    int _err = -1;
    ChildResult _result;
};

// Runs to the end and returns what happened.
ChildResult RunChild(const std::string& binary, const ChildOptions& options);

}  // namespace Match3::Testing
