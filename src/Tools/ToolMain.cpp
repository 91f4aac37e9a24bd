// The tool's entry point: argument errors, log routing, resource store, and exit codes.

#include <memory>
#include <stdexcept>

#include "Platform/Diagnostics/Log.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Platform/Storage/ResourceStore.h"
#include "Tools/Commands.h"

namespace Match3::Tools {
namespace {

// Routes the engine's log to `err` for the length of a run: warnings and errors always, info lines
// only when asked for, so stdout carries nothing but results.
class LogRoute {
public:
    LogRoute(std::ostream& err, bool verbose) {
        Platform::Log::SetEchoToStderr(false);
        _sink = Platform::Log::AddSink([&err, verbose](Platform::LogLevel level, const std::string& line) {
            if (level == Platform::LogLevel::Info && !verbose) return;
            const char* prefix = level == Platform::LogLevel::Error     ? "Error: "
                                 : level == Platform::LogLevel::Warning ? "Warning: "
                                                                        : "";
            err << prefix << line << '\n';
        });
    }
    LogRoute(const LogRoute&) = delete;
    LogRoute& operator=(const LogRoute&) = delete;
    ~LogRoute() {
        Platform::Log::RemoveSink(_sink);
        Platform::Log::SetEchoToStderr(true);
    }

private:
    int _sink = 0;
};

bool Verbose(const ToolRequest& request) {
    if (const auto* replay = std::get_if<ReplayOptions>(&request)) return replay->verbose;
    if (const auto* simulate = std::get_if<SimulateOptions>(&request)) return simulate->verbose;
    return false;
}

}  // namespace

int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ToolRequest request;
    try {
        request = ParseToolArguments(args);
    } catch (const std::invalid_argument& error) {
        err << "mendrel-tool: " << error.what() << "\n" << ToolUsage();
        return ExitBadInput;
    }
    if (std::holds_alternative<HelpRequest>(request)) {
        out << ToolUsage();
        return ExitOk;
    }

    const LogRoute route(err, Verbose(request));
    // Whatever a run sets up for itself, the process leaves with the stores it came with.
    const auto resources = std::make_shared<Platform::ResourceStore>(Platform::ResourceStore::Current().Root());
    int code = ExitOk;
    try {
        if (const auto* replay = std::get_if<ReplayOptions>(&request)) RunReplay(*replay, out, err);
        if (const auto* simulate = std::get_if<SimulateOptions>(&request)) RunSimulate(*simulate, out, err);
    } catch (const std::invalid_argument& error) {
        err << "mendrel-tool: " << error.what() << "\n";
        code = ExitBadInput;
    } catch (const std::exception& error) {
        err << "mendrel-tool: " << error.what() << "\n";
        code = ExitFailed;
    }
    Platform::ResourceStore::SetCurrent(resources);
    Platform::PreferenceStore::SetCurrent(nullptr);
    return code;
}

}  // namespace Match3::Tools
