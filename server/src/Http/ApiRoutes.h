// The account API behind /mendrel-match/api/index.php?route=R, and the release manifest.
#pragma once

#include <httplib.h>

#include "Http/ServerContext.h"

namespace Match3::Server {

void InstallApiRoutes(httplib::Server& http, ServerContext& context);
void InstallReleaseRoutes(httplib::Server& http, ServerContext& context);

}  // namespace Match3::Server
