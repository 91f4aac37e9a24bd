// The verbs of mendrel-server: serve, add-admin and publish-release.
#pragma once

#include <istream>

#include "Cli/Options.h"

namespace Match3::Server {

// Serves until SIGINT or SIGTERM; returns the exit code.
int Serve(const Options& options);
// Creates NAME as an admin, or makes an existing NAME an admin with the new password; the password is
// the first line of `input`.
int AddAdmin(const Options& options, std::istream& input);
int PublishRelease(const Options& options);

}  // namespace Match3::Server
