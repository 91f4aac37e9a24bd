// The records exchanged with the game's web server and the guest snapshot kept on the device. Each
// lists its JSON members in order; the names are the server's exactly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Economy/Inventory.h"

namespace Match3::Data {

// Body of sign-in and registration. The password travels in this HTTPS body only; it is never stored.
struct AuthBody {
    std::string username;
    std::string password;
    static constexpr auto Fields() {
        return std::make_tuple(std::pair{"username", &AuthBody::username}, std::pair{"password", &AuthBody::password});
    }
};

// Body of an account action; `id` (32 lowercase hex digits) makes a repeated send the same operation.
struct ActionBody {
    std::string action;
    std::string sku;
    std::string id;
    // A win's move list (one token a move); left out of every other action.
    std::optional<std::string> moves;
    static constexpr auto Fields() {
        return std::make_tuple(std::pair{"action", &ActionBody::action}, std::pair{"sku", &ActionBody::sku},
                               std::pair{"id", &ActionBody::id}, std::pair{"moves", &ActionBody::moves});
    }
};

struct ClanBody {
    std::string action;
    std::string name;
    std::int32_t clan = 0;
    std::int32_t step = 0;
    static constexpr auto Fields() {
        return std::make_tuple(std::pair{"action", &ClanBody::action}, std::pair{"name", &ClanBody::name},
                               std::pair{"clan", &ClanBody::clan}, std::pair{"step", &ClanBody::step});
    }
};

// The player's state as the server keeps it. A profile without a name counts as none.
struct AccountProfile {
    std::string username;
    std::string role;
    std::string daily;
    std::int32_t id = 0;
    std::int32_t diamonds = 0;
    std::int32_t lives = 0;
    std::int32_t level = 0;
    std::int32_t wins = 0;
    std::int32_t stars = 0;
    std::int32_t streak = 0;
    std::int32_t renovations = 0;
    std::int32_t chests = 0;
    std::int32_t active = 0;
    std::int64_t nextLife = 0;
    std::optional<Economy::Inventory> inventory;
    static constexpr auto Fields() {
        using P = AccountProfile;
        return std::make_tuple(std::pair{"username", &P::username}, std::pair{"role", &P::role},
                               std::pair{"daily", &P::daily}, std::pair{"id", &P::id},
                               std::pair{"diamonds", &P::diamonds}, std::pair{"lives", &P::lives},
                               std::pair{"level", &P::level}, std::pair{"wins", &P::wins},
                               std::pair{"stars", &P::stars}, std::pair{"streak", &P::streak},
                               std::pair{"renovations", &P::renovations}, std::pair{"chests", &P::chests},
                               std::pair{"active", &P::active}, std::pair{"nextLife", &P::nextLife},
                               std::pair{"inventory", &P::inventory});
    }
};

// A leaderboard or clan member row.
struct SocialPlayer {
    std::string username;
    std::int32_t level = 0;
    std::int32_t wins = 0;
    std::int32_t contribution = 0;
    static constexpr auto Fields() {
        return std::make_tuple(std::pair{"username", &SocialPlayer::username}, std::pair{"level", &SocialPlayer::level},
                               std::pair{"wins", &SocialPlayer::wins},
                               std::pair{"contribution", &SocialPlayer::contribution});
    }
};

// A clan; `id` is positive for a real one.
struct SocialClan {
    std::int32_t id = 0;
    std::int32_t members = 0;
    std::string name;
    static constexpr auto Fields() {
        return std::make_tuple(std::pair{"id", &SocialClan::id}, std::pair{"members", &SocialClan::members},
                               std::pair{"name", &SocialClan::name});
    }
};

// Every reply body. Absent members stay empty; `rejected` is the client's own reading of the status.
struct AccountReply {
    std::string token;
    // Present but empty is not the same as absent: a failed request shows a present text unchanged.
    std::optional<std::string> error;
    std::optional<AccountProfile> profile;
    bool ok = false;
    bool rejected = false;
    std::optional<std::vector<SocialPlayer>> players;
    std::optional<std::vector<SocialPlayer>> members;
    std::optional<std::vector<SocialClan>> clans;
    std::optional<SocialClan> clan;
    std::int32_t score = 0;
    std::optional<std::vector<std::int32_t>> claims;
    // "start": the attempt's seed (64 bits as decimal text) and the level it opened.
    std::optional<std::string> seed;
    std::optional<std::int32_t> level;
    static constexpr auto Fields() {
        using R = AccountReply;
        return std::make_tuple(std::pair{"token", &R::token}, std::pair{"error", &R::error},
                               std::pair{"profile", &R::profile}, std::pair{"ok", &R::ok},
                               std::pair{"rejected", &R::rejected}, std::pair{"players", &R::players},
                               std::pair{"members", &R::members}, std::pair{"clans", &R::clans},
                               std::pair{"clan", &R::clan}, std::pair{"score", &R::score},
                               std::pair{"claims", &R::claims}, std::pair{"seed", &R::seed},
                               std::pair{"level", &R::level});
    }
};

// The guest's values saved before signing in and written back at sign-out.
struct GuestCache {
    std::int32_t lives = 0;
    std::int32_t gems = 0;
    std::int32_t level = 0;
    std::int32_t wins = 0;
    std::int32_t stars = 0;
    std::int32_t streak = 0;
    std::int32_t renovations = 0;
    std::int32_t chests = 0;
    std::string next;
    std::string daily;
    static constexpr auto Fields() {
        using G = GuestCache;
        return std::make_tuple(std::pair{"lives", &G::lives}, std::pair{"gems", &G::gems},
                               std::pair{"level", &G::level}, std::pair{"wins", &G::wins},
                               std::pair{"stars", &G::stars}, std::pair{"streak", &G::streak},
                               std::pair{"renovations", &G::renovations}, std::pair{"chests", &G::chests},
                               std::pair{"next", &G::next}, std::pair{"daily", &G::daily});
    }
};

}  // namespace Match3::Data
