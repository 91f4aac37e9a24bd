// Percent-encoding of a URI data string (a query value or a route).
#pragma once

#include <string>
#include <string_view>

namespace Match3::Platform {

// Keeps the unreserved characters A-Z a-z 0-9 - . _ ~ and writes every other byte of the UTF-8
// text as %XX with upper-case hexadecimal digits ("auth/login" -> "auth%2Flogin").
std::string PercentEncode(std::string_view text);

}  // namespace Match3::Platform
