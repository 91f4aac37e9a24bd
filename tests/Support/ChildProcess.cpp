// Child processes for the process-level tests: fork, a clean signal state, exec, and both output pipes.
#include "Support/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace Match3::Testing {
namespace {

// Inherited entries named in the options are dropped first, then those with a value are appended.
// With A=1 inherited, the change A to 2 leaves only "A=2", and a change without a value leaves no
// A.
std::vector<std::string> Environment(const ChildOptions& options) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string line(*entry);
        const std::string name = line.substr(0, line.find('='));
        bool changed = false;
        for (const auto& change : options.env) changed = changed || change.first == name;
        if (!changed) env.push_back(line);
    }
    for (const auto& [name, value] : options.env) {
        if (value) env.push_back(name + "=" + *value);
    }
    return env;
}

// The pointers refer into the given strings, which must stay alive and unchanged until the exec.
// The closing null is what execve takes as the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& binary, const ChildOptions& options) {
    // The argument and environment lists are built before the fork, because allocating memory in
    // the child could hang on a lock that another thread held at that moment.
    std::vector<std::string> argv{binary};
    argv.insert(argv.end(), options.args.begin(), options.args.end());
    std::vector<std::string> env = Environment(options);
    std::vector<char*> argvPointers = Pointers(argv);
    std::vector<char*> envPointers = Pointers(env);

    int out[2];
    int err[2];
    // Close-on-exec removes the original pipe ends from the new program. The copies made by dup2
    // do not carry the flag, so stdout and stderr stay open.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    _pid = ::fork();
    if (_pid < 0) throw std::runtime_error("no fork");
    if (_pid == 0) {
        // Only async-signal-safe calls from here on. Ignored signals would survive the exec, so every
        // signal the tests care about starts at its default.
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        for (int signal : {SIGTERM, SIGINT, SIGXFSZ, SIGPIPE}) ::signal(signal, SIG_DFL);
        // The signal mask also survives fork and exec, so a signal blocked here would stay blocked
        // in the child.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        if (options.fileSizeLimit) {
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            // Lowers the soft limit only; the hard limit keeps the value just read.
            limit.rlim_cur = *options.fileSizeLimit;
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::execve(binary.c_str(), argvPointers.data(), envPointers.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    // The parent's write ends had to be closed first: a read reports the end only when no process
    // holds a write end.
    _out = out[0];
    _err = err[0];
}

ChildProcess::~ChildProcess() {
    // Once the child has been reaped its pid may belong to another process, so it is not signalled
    // again.
    if (_pid > 0 && !_result.finished) {
        ::kill(_pid, SIGKILL);
        ::waitpid(_pid, nullptr, 0);
    }
    if (_out >= 0) ::close(_out);
    if (_err >= 0) ::close(_err);
}

bool ChildProcess::Pump(int timeoutMs) {
    // A closed pipe has descriptor -1, which poll skips, leaving its revents at zero.
    pollfd fds[2] = {{_out, POLLIN, 0}, {_err, POLLIN, 0}};
    const int ready = ::poll(fds, 2, timeoutMs);
    if (ready < 0 && errno != EINTR) return false;
    char buffer[4096];
    std::string* sinks[2] = {&_result.out, &_result.err};
    int* ends[2] = {&_out, &_err};
    for (int i = 0; i < 2; ++i) {
        // A hang-up counts as readable too, so that the remaining output and then the end of file
        // are read.
        if (*ends[i] < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
        const ssize_t n = ::read(*ends[i], buffer, sizeof buffer);
        if (n > 0) {
            sinks[i]->append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            ::close(*ends[i]);
            *ends[i] = -1;
        }
    }
    return _out >= 0 || _err >= 0;
}

bool ChildProcess::WaitForOutput(const std::string& text, std::chrono::seconds guard) {
    const auto deadline = std::chrono::steady_clock::now() + guard;
    // Searches the whole text gathered so far, so output from before the call counts and a text
    // split over two reads is still found.
    while (_result.err.find(text) == std::string::npos && _result.out.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline || !Pump(100)) return false;
    }
    return true;
}

void ChildProcess::Signal(int signal) {
    if (_pid > 0 && !_result.finished) ::kill(_pid, signal);
}

ChildResult ChildProcess::Wait(std::chrono::seconds guard) {
    const auto deadline = std::chrono::steady_clock::now() + guard;
    // The pipes are drained before the exit is awaited: a child that fills a pipe nobody reads
    // would block and never end.
    while (std::chrono::steady_clock::now() < deadline && Pump(100)) {
    }
    int status = 0;
    pid_t done = 0;
    // A child can close both outputs and run on, so its exit is polled separately against the same
    // deadline.
    while ((done = ::waitpid(_pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
        ::usleep(10'000);
    }
    if (done != _pid) {
        ::kill(_pid, SIGKILL);
        ::waitpid(_pid, &status, 0);
        // The member is marked finished because the child is reaped, which stops the destructor
        // and Signal from using the pid. Only the returned copy says it did not finish.
        _result.finished = true;
        ChildResult result = _result;
        result.finished = false;
        return result;
    }
    _result.finished = true;
    _result.exited = WIFEXITED(status);
    // Exit status 3 gives exited true, code 3 and signal 0; death by SIGKILL gives exited false,
    // code -1 and signal 9.
    _result.code = _result.exited ? WEXITSTATUS(status) : -1;
    _result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return _result;
}

ChildResult RunChild(const std::string& binary, const ChildOptions& options) {
    ChildProcess child(binary, options);
    return child.Wait();
}

}  // namespace Match3::Testing
