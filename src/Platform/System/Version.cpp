// The version text comes from the build system so that the binary and the release manifest agree.
#include "Platform/System/Version.h"

#ifndef MENDREL_VERSION
#error "MENDREL_VERSION must be defined by the build"
#endif

namespace Match3::Platform {

std::string_view VersionText() { return MENDREL_VERSION; }

}  // namespace Match3::Platform
