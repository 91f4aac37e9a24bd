// JSON replies and request bodies.
#include "Http/Reply.h"

#include "Texts.h"

namespace Match3::Server {

namespace {
// Depth 8 as reported by the JSON parser still passes; 9 is refused.
constexpr int MaxDepth = 8;
}  // namespace

// Strings in the body must be valid UTF-8, because dump() throws otherwise. Earlier Cache-Control
// and Content-Type fields are replaced, other headers stay.
void SendJson(Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.set_header("Cache-Control", "no-store");
    res.set_content(body.dump(), "application/json; charset=utf-8");
}

// The body must be an object or null, as operator[] with a key throws on other types. An "ok"
// already in it is overwritten.
void SendOk(Response& res, nlohmann::json body) {
    body["ok"] = true;
    SendJson(res, 200, body);
}

void SendError(Response& res, int status, const std::string& text, std::optional<std::int64_t> retryAfter) {
    if (retryAfter) res.set_header("Retry-After", std::to_string(*retryAfter));
    SendJson(res, status, nlohmann::json{{"ok", false}, {"error", text}});
}

// The size is checked first, so an oversized body costs no parsing. The Refusal thrown in the
// callback is not a JSON exception and passes the catch untouched. An empty body fails the parse,
// and a valid array or number fails the object check; both give 400.
nlohmann::json ParseBody(const std::string& body) {
    if (body.size() > MaxBodyBytes) throw Refusal{413, Texts::BodyTooLarge, std::nullopt};
    nlohmann::json parsed;
    try {
        // The callback stops a deeply nested body before it is built; invalid UTF-8 fails the parse.
        parsed = nlohmann::json::parse(body, [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            if (depth > MaxDepth) throw Refusal{400, Texts::BadBody, std::nullopt};
            return true;
        });
    } catch (const nlohmann::json::exception&) {
        throw Refusal{400, Texts::BadBody, std::nullopt};
    }
    if (!parsed.is_object()) throw Refusal{400, Texts::BadBody, std::nullopt};
    return parsed;
}

std::string TextMember(const nlohmann::json& body, const char* name) {
    const auto found = body.find(name);
    if (found == body.end() || found->is_null()) return "";
    if (!found->is_string()) throw Refusal{400, Texts::BadBody, std::nullopt};
    std::string text = found->get<std::string>();
    // A NUL would end the text early in one database and not in the other.
    if (text.find('\0') != std::string::npos) throw Refusal{400, Texts::BadBody, std::nullopt};
    return text;
}

// A number written with a fraction, such as 1.0, is refused. Callers cannot tell an explicit 0
// from an absent member.
std::int64_t IntMember(const nlohmann::json& body, const char* name) {
    const auto found = body.find(name);
    if (found == body.end() || found->is_null()) return 0;
    if (!found->is_number_integer()) throw Refusal{400, Texts::BadBody, std::nullopt};
    return found->get<std::int64_t>();
}

}  // namespace Match3::Server
