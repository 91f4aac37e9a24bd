// Checks every HTTP client applies before anything is sent, whatever carries the request.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Net/HttpRequest.h"

namespace Match3::Platform::Net {

// An address starting with https:// (any case) and naming something after it.
bool IsHttpsUrl(std::string_view url);
// Whether a header of this name (any case) is among `headers`.
bool HasHeader(const std::vector<std::pair<std::string, std::string>>& headers, std::string_view name);
// A name or value with a line break (or a colon in the name) would smuggle further header lines.
bool HeaderIsSafe(std::string_view name, std::string_view value);
// Why a client must refuse `request` before sending anything (not https, no positive timeout, a
// header that is not safe); empty when it may go.
std::string RefusalOf(const HttpRequest& request);

}  // namespace Match3::Platform::Net
