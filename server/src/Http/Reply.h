// Replies of the API: JSON with no-store caching, and the one status discipline: every 4xx and 5xx
// carries a non-empty `error`, no 2xx carries one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Http/Message.h"

namespace Match3::Server {

void SendJson(Response& res, int status, const nlohmann::json& body);
void SendOk(Response& res, nlohmann::json body = nlohmann::json::object());
void SendError(Response& res, int status, const std::string& text,
               std::optional<std::int64_t> retryAfter = std::nullopt);

// Thrown by handlers to refuse with a status and a player-facing text.
struct Refusal {
    int status;
    std::string text;
    std::optional<std::int64_t> retryAfter;
};

// A request body as one JSON object of at most 16 KiB, nested at most a few levels, valid UTF-8.
// Throws Refusal (413 or 400) otherwise.
nlohmann::json ParseBody(const std::string& body);
// A member read as the client writes it: absent or null gives "" / 0; another type, or text with a NUL,
// is refused (400).
std::string TextMember(const nlohmann::json& body, const char* name);
std::int64_t IntMember(const nlohmann::json& body, const char* name);

inline constexpr std::size_t MaxBodyBytes = 16 * 1024;
inline constexpr std::size_t ReadBodyBytes = 1024 * 1024;

}  // namespace Match3::Server
