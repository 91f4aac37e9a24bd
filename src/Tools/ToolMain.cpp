// The tool's entry point: argument errors, log routing, resource store, and exit codes.

#include <memory>
#include <stdexcept>

#include "Platform/Diagnostics/Log.h"
#include "Platform/Storage/ResourceStore.h"
#include "Tools/Commands.h"

namespace Match3::Tools {
namespace {

// Copies the engine's log to `err` for the length of a run: warnings and errors always, info lines
// only when asked for. (main turns the log's own stderr copy off, so stdout and stderr carry only this.)
class LogRoute {
public:
    LogRoute(std::ostream& err, bool verbose) {
        const auto least = verbose ? Platform::LogLevel::Info : Platform::LogLevel::Warning;
        _sink = Platform::Log::AddSink([&err](Platform::LogLevel level, const std::string& line) {
            const char* prefix = level == Platform::LogLevel::Error     ? "Error: "
                                 : level == Platform::LogLevel::Warning ? "Warning: "
                                                                        : "";
            err << prefix << line << '\n';
        }, least);
    }
    LogRoute(const LogRoute&) = delete;
    LogRoute& operator=(const LogRoute&) = delete;
    ~LogRoute() { Platform::Log::RemoveSink(_sink); }

private:
    int _sink = 0;
};

bool Verbose(const ToolRequest& request) {
    if (const auto* replay = std::get_if<ReplayOptions>(&request)) return replay->verbose;
    if (const auto* simulate = std::get_if<SimulateOptions>(&request)) return simulate->verbose;
    if (const auto* shots = std::get_if<ShotsOptions>(&request)) return shots->verbose;
    if (const auto* preview = std::get_if<PreviewOptions>(&request)) return preview->verbose;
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
    // A file level runs on a private resource folder; afterwards the packaged one is current again.
    const auto resources = std::make_shared<Platform::ResourceStore>(Platform::ResourceStore::Current().Root());
    int code = ExitOk;
    try {
        if (const auto* replay = std::get_if<ReplayOptions>(&request)) RunReplay(*replay, out, err);
        if (const auto* simulate = std::get_if<SimulateOptions>(&request)) RunSimulate(*simulate, out, err);
        if (const auto* shots = std::get_if<ShotsOptions>(&request)) RunShots(*shots, out, err);
        if (const auto* preview = std::get_if<PreviewOptions>(&request)) RunPreview(*preview, out, err);
    } catch (const std::invalid_argument& error) {
        err << "mendrel-tool: " << error.what() << "\n";
        code = ExitBadInput;
    } catch (const std::exception& error) {
        err << "mendrel-tool: " << error.what() << "\n";
        code = ExitFailed;
    }
    // The run's in-memory preference store stays current; whatever store was current before is untouched.
    Platform::ResourceStore::SetCurrent(resources);
    return code;
}

}  // namespace Match3::Tools
