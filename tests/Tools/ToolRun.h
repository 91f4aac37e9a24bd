// Runs mendrel-tool in-process for the tool tests: its exit code, its output lines and its messages,
// with the build's packaged resources current.
#pragma once

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Diagnostics/Log.h"
#include "Platform/Storage/ResourceStore.h"
#include "Tools/Commands.h"

namespace Match3::Testing {

struct ToolRun {
    int code = -1;
    std::string out;
    std::string err;

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Every output line as ordered JSON; a line that is not JSON fails the parse (and the test).
    std::vector<nlohmann::ordered_json> Json() const {
        std::vector<nlohmann::ordered_json> values;
        for (const auto& line : Lines()) values.push_back(nlohmann::ordered_json::parse(line));
        return values;
    }
};

inline ToolRun RunMendrelTool(const std::vector<std::string>& args) {
    Platform::ResourceStore::SetCurrent(std::make_shared<Platform::ResourceStore>(MENDREL_BUILD_RESOURCES));
    Platform::Log::SetEchoToStderr(false);
    std::ostringstream out;
    std::ostringstream err;
    ToolRun run;
    run.code = Tools::RunTool(args, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

}  // namespace Match3::Testing
