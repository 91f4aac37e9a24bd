// The application's version text, fixed at build time.
#pragma once

#include <string_view>

namespace Match3::Platform {

// "0.1.0" style text from the build's MENDREL_VERSION.
std::string_view VersionText();

}  // namespace Match3::Platform
