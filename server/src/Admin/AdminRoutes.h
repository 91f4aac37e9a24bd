// The admin page under /mendrel-match/admin/: its own sign-in (accounts with the role "admin"), a
// session cookie, a form token checked on every POST, and the admin functions.
#pragma once

#include "Http/Router.h"

#include "Http/ServerContext.h"

namespace Match3::Server {

void InstallAdminRoutes(Router& http, ServerContext& context);

}  // namespace Match3::Server
