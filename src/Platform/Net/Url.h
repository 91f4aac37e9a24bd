// The parts of an absolute web address, read by libcurl's URL parser.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Match3::Platform::Net {

struct UrlParts {
    std::string scheme;  // lower case
    std::string host;    // lower case; an IPv6 host keeps its brackets
    std::string path;    // "/" when the address names none
};

// Nothing unless `url` is an absolute address with a scheme and a host.
std::optional<UrlParts> ParseAbsoluteUrl(std::string_view url);

}  // namespace Match3::Platform::Net
