// Spawning mendrel-server with posix_spawn (an argument vector, no shell) and reading its ready line.
#include "Tools/LocalServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

// Starts the server binary as a child process, then polls its log until a ready line gives the
// port from which the address is built. The constructor and RunVerb share Spawn, and the log file
// is the only channel back from the child. The pid field is positive while a server is held and -1
// otherwise, so Stop can be called from a failed start, by a caller and again by the destructor.
extern char** environ;

namespace Match3::Tools {

namespace {

pid_t Spawn(const std::filesystem::path& binary, const std::vector<std::string>& args,
            const std::filesystem::path& output, const std::string& inputFile) {
    // These pointers borrow from program and args, which must stay alive until the spawn call
    // returns; the closing null pointer marks the end of the vector.
    std::vector<char*> argv;
    const std::string program = binary.string();
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child applies these actions in order, so standard output must be open before standard
    // error is duplicated onto it.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, inputFile.empty() ? "/dev/null" : inputFile.c_str(), O_RDONLY, 0);
    pid_t child = -1;
    const int failed = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) throw std::runtime_error("the server could not be started: " + program);
    return child;
}

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

LocalServer::LocalServer(std::filesystem::path program, std::filesystem::path folder, int wanted)
    : binary(std::move(program)), dataDir(std::move(folder)) {
    std::filesystem::create_directories(dataDir);
    const auto log = dataDir / "server.log";
    // Spawn appends, so a ready line left by an earlier run would be matched at once and give an
    // old port.
    std::filesystem::remove(log);
    // No per-token rate limit: the tests send requests back to back.
    pid = Spawn(binary, {"serve", "--data-dir", dataDir.string(), "--port", std::to_string(wanted), "--rate-limit", "0",
                 "--threads", "8"},
                log, "");
    constexpr std::string_view marker = "Ready: https://127.0.0.1:";
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
        const std::string text = Read(log);
        if (const auto at = text.find(marker); at != std::string::npos) {
            // The port comes from the log because a wanted port of 0 leaves the choice to the
            // server; stoi stops at the first non-digit.
            port = std::stoi(text.substr(at + marker.size()));
            address = "https://127.0.0.1:" + std::to_string(port);
            return;
        }
        int status = 0;
        // WNOHANG makes this return 0 while the child still runs, so only an ended child, reaped
        // here, matches pid.
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            throw std::runtime_error("mendrel-server stopped at start: " + text);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A constructor that throws never reaches the destructor, so the child has to be stopped here.
    Stop();
    throw std::runtime_error("mendrel-server did not become ready: " + Read(log));
}

LocalServer::~LocalServer() { Stop(); }

void LocalServer::Stop() {
    // Without this guard, kill with -1 would signal every process this user may signal.
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
}

int LocalServer::RunVerb(const std::vector<std::string>& args, const std::string& input) const {
    std::vector<std::string> all = args;
    all.push_back("--data-dir");
    all.push_back(dataDir.string());
    std::string inputFile;
    if (!input.empty()) {
        inputFile = (dataDir / "verb-input.txt").string();
        std::ofstream(inputFile) << input;
    }
    const pid_t child = Spawn(binary, all, dataDir / "verb.log", inputFile);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!inputFile.empty()) std::filesystem::remove(inputFile);
    // A verb ended by a signal has no exit code and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::filesystem::path LocalServer::DefaultBinary() {
    // A variable that is set but empty counts as unset.
    if (const char* given = std::getenv("MENDREL_SERVER_BINARY"); given != nullptr && *given != '\0') return given;
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::current_path() : self.parent_path()) / "server" / "mendrel-server";
}

}  // namespace Match3::Tools
