// The account requests on the wire and the stored token.
#include "Data/Account/AccountTransport.h"

#include <utility>

#include "Data/ServerSettings.h"
#include "Platform/Data/JsonMapper.h"
#include "Platform/Diagnostics/Log.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Storage/CredentialStore.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Platform/System/PercentEncoding.h"

namespace Match3::Data {

namespace {

// Sends account requests over HTTP and keeps the bearer token paired with the address of the
// server that issued it. The token comes from LoadStored or Keep and lives in memory and the
// credential store, while its issuer lives in the preferences, where Send compares it with the
// configured address. An engine routine polls each call and boils the reply down to an Outcome for
// the caller.
constexpr const char* Tag = "[AccountClient] ";

Platform::PreferenceStore& Store() { return Platform::PreferenceStore::Current(); }

// Send does not take a 401 on these routes for the end of a session.
bool IsAuthRoute(const std::string& route) { return route == "auth/login" || route == "auth/register"; }

}  // namespace

std::string AccountTransport::Url(const std::string& route) {
    return ServerSettings::Current().address + ApiPath + Platform::PercentEncode(route);
}

// True means only that a session was ended here. No token and a token ready for use both return
// false, so the caller asks HasToken() afterwards.
bool AccountTransport::LoadStored() {
    token = Platform::CredentialStore::Current().Get(TokenKey);
    if (token.empty()) return false;
    const std::string address = ServerSettings::Current().address;
    const std::string issuer = Store().GetString(ServerKey, "");
    if (issuer.empty()) {
        // Stored before the address was kept beside it: it can only have come from this one.
        Store().SetString(ServerKey, address);
        Store().Flush();
        return false;
    }
    if (issuer == address) return false;
    Platform::Log::Warning(std::string(Tag) + "The stored session belongs to another server; it is not used.");
    // Clearing the copy in memory too makes HasToken() false, so start-up goes on as signed out.
    token.clear();
    Platform::CredentialStore::Current().Delete(TokenKey);
    Store().DeleteKey(ServerKey);
    return true;
}

void AccountTransport::Keep(const std::string& issued, const std::string& issuer) {
    token = issued;
    // Send compares this entry with the configured address; without it the new token would never
    // be attached.
    Store().SetString(ServerKey, issuer);
    if (!Platform::CredentialStore::Current().Set(TokenKey, token)) {
        Platform::Log::Warning(std::string(Tag) + "The session could not be stored; it lasts until the game closes.");
    }
}

void AccountTransport::Forget() {
    token.clear();
    Platform::CredentialStore::Current().Delete(TokenKey);
    Store().DeleteKey(ServerKey);
}

void AccountTransport::Send(Platform::Engine& engine, std::weak_ptr<void> owner, const std::string& route,
                            std::optional<std::string> body, Done done) const {
    const ServerSettings& settings = ServerSettings::Current();
    Platform::Net::HttpRequest request;
    request.url = Url(route);
    request.timeoutSeconds = TimeoutSeconds;
    request.maxReplyBytes = MaxReplyBytes;
    request.extraAuthority = settings.authorityFile;
    if (body) {
        request.method = Platform::Net::HttpRequest::Method::Post;
        request.body = std::move(*body);
        request.headers.emplace_back("Content-Type", "application/json");
    }
    // The token goes only to the server that issued it.
    const bool authenticated = !token.empty() && Store().GetString(ServerKey, "") == settings.address;
    // The flag is captured for the reply as well, so a 401 counts as revoked only if this very
    // request carried the token.
    if (authenticated) request.headers.emplace_back("Authorization", "Bearer " + token);
    auto call = engine.Http().Send(std::move(request));
    // The routine dies with its owner, and with it the call and its transfer.
    engine.StartRoutine(std::move(owner), [call, route, authenticated, done = std::move(done)]() {
        // True keeps the routine polling; the false at the end stops it after done has run once.
        if (!call->Done()) return true;
        const auto& response = call->Response();
        if (!response.Succeeded()) {
            Platform::Log::Info(std::string(Tag) + "Request " + route + " ended: " +
                                Platform::Net::TransportName(response.transport) + ", HTTP " +
                                std::to_string(response.status) + ".");
        }
        Outcome outcome;
        // The body is read even for an HTTP error, so the server's error text reaches the caller.
        if (response.TransferOk()) outcome.reply = Platform::JsonMapper::FromJson<AccountReply>(response.body);
        // Rejected means the server answered and refused: a 409 with a readable body sets it, a
        // 503 does not. AccountClient keeps an action for resending only when it neither succeeded
        // nor was rejected.
        if (outcome.reply) outcome.reply->rejected = response.status >= 400 && response.status < 500;
        outcome.success =
            response.Succeeded() && outcome.reply && (!outcome.reply->error || outcome.reply->error->empty());
        // A token the server no longer accepts ends the session (sign-out handles its own reply).
        outcome.revoked = authenticated && response.TransferOk() && response.status == 401 && !IsAuthRoute(route) &&
                          route != "logout";
        done(outcome);
        return false;
    });
}

}  // namespace Match3::Data
