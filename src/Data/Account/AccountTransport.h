// The account client's HTTP side: the API address, the bearer token and the server that issued it,
// the limits of one request, and what a reply's status and body mean.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Data/AccountRecords.h"

namespace Match3::Platform {
class Engine;
}

namespace Match3::Data {

class AccountTransport {
public:
    static constexpr const char* ApiPath = "/mendrel-match/api/index.php?route=";
    static constexpr double TimeoutSeconds = 20.0;
    static constexpr std::size_t MaxReplyBytes = 1u << 20;
    static constexpr const char* TokenKey = "mendrel.account.token";  // credential store
    // The address of the server that issued the stored token; it is sent to no other.
    static constexpr const char* ServerKey = "mendrel.account.server";

    // The API entry with the route appended percent-encoded ("auth/login" -> "auth%2Flogin").
    static std::string Url(const std::string& route);

    // Takes the token stored on the device. One issued by another server than the configured one is
    // deleted with its issuer; then the session has ended and this returns true.
    bool LoadStored();
    bool HasToken() const { return !token.empty(); }
    // Keeps a sign-in's token as issued by `issuer`; when the credential store refuses it, it lasts
    // until the game closes.
    void Keep(const std::string& issued, const std::string& issuer);
    // Forgets the token on this device.
    void Forget();

    struct Outcome {
        std::optional<AccountReply> reply;  // the body read, whatever the status; none without a transfer
        bool success = false;               // 2xx with a readable body and no error text
        bool revoked = false;               // the server no longer accepts the token sent
    };
    using Done = std::function<void(const Outcome& outcome)>;
    // Sends one request (no body means GET) with the bearer token when the configured server issued it.
    // The transfer is polled by a routine that dies with `owner`, and `done` with it.
    void Send(Platform::Engine& engine, std::weak_ptr<void> owner, const std::string& route,
              std::optional<std::string> body, Done done) const;

private:
    std::string token;
};

}  // namespace Match3::Data
