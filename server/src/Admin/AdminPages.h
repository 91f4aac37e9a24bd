// The admin page's HTML: the sign-in form and the dashboard. Everything taken from the database or
// the request is escaped here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Admin/AccountDetails.h"
#include "Release/ReleaseStore.h"

namespace Match3::Server::AdminPages {

inline constexpr const char* Base = "/mendrel-match/admin/";

struct Notice {
    std::string text;
    bool error = false;
};

std::string SignIn(const std::string& csrf, const Notice& notice, const std::string& username);

struct Dashboard {
    // The signed-in admin and the form token of the session.
    std::string adminName;
    std::string csrf;
    Notice notice;
    // The search form's last query and what it found (shown when `searched`).
    std::string query;
    bool searched = false;
    std::vector<Account> matches;
    std::optional<AccountDetails> account;
    std::optional<ReleaseInfo> release;
    // What the release form shows: the last one tried, else the current manifest.
    ReleaseInfo releaseForm;
    std::vector<AuditLine> audit;
};

std::string Render(const Dashboard& view);

// A page with one message and a link back to the dashboard.
std::string Message(const Notice& notice);

}  // namespace Match3::Server::AdminPages
