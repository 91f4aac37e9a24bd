// The account API behind /mendrel-match/api/index.php?route=R, and the release manifest.
#pragma once

#include "Http/Router.h"

#include "Http/ServerContext.h"

namespace Match3::Server {

void InstallApiRoutes(Router& http, ServerContext& context);
void InstallReleaseRoutes(Router& http, ServerContext& context);

}  // namespace Match3::Server
