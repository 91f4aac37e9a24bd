// Token generation, hashing and the tokens table.
#include "Accounts/Tokens.h"

#include <sodium.h>

#include <array>
#include <vector>

namespace Match3::Server {

namespace {
// Last use is written at most this often, so a stream of requests is not a stream of writes.
constexpr std::int64_t TouchSeconds = 3600;
}  // namespace

std::string Tokens::Generate() {
    std::array<unsigned char, 32> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    constexpr int variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
    // 32 bytes become 43 characters (ten groups of three give 40, the last two bytes give 3), so
    // the buffer has 44 places; the last holds the NUL at which the returned string ends.
    std::array<char, sodium_base64_ENCODED_LEN(32, variant)> out{};
    sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), variant);
    return std::string(out.data());
}

// No salt goes in, so the same token gives the same digest and its row can be found by equality.
std::string Tokens::Digest(const std::string& token) {
    std::array<unsigned char, crypto_hash_sha256_BYTES> hash{};
    crypto_hash_sha256(hash.data(), reinterpret_cast<const unsigned char*>(token.data()), token.size());
    std::array<char, crypto_hash_sha256_BYTES * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), hash.data(), hash.size());
    return std::string(hex.data());
}

// Gives two characters per byte, so 32 bytes make 64; the extra place in the buffer is for the
// NUL.
std::string Tokens::RandomHex(std::size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    std::vector<char> hex(bytes * 2 + 1);
    sodium_bin2hex(hex.data(), hex.size(), raw.data(), raw.size());
    return std::string(hex.data());
}

std::string Tokens::Issue(DbConnection& db, std::int64_t accountId, std::int64_t now) {
    std::string token = Generate();
    const std::string hash = Digest(token);
    Transaction transaction(db);
    // The account row's lock makes parallel sign-ins of one account take turns, so the cap holds exactly.
    db.Execute("UPDATE accounts SET role = role WHERE id = $1", {accountId});
    db.Execute("INSERT INTO tokens (hash, account_id, created_at, last_used_at) VALUES ($1, $2, $3, $3)",
               {hash, accountId, now});
    // Keeps the MaxLive best-ranked rows. The new hash ranks first whatever its time, so a sign-in
    // cannot drop its own token when others were made in the same second; with 11 rows the
    // lowest-ranked one goes.
    db.Execute("DELETE FROM tokens WHERE account_id = $1 AND hash NOT IN (SELECT hash FROM tokens WHERE account_id = $1 "
               "ORDER BY hash = $2 DESC, created_at DESC, last_used_at DESC LIMIT $3)",
               {accountId, hash, MaxLive});
    transaction.Commit();
    return token;
}

std::optional<std::int64_t> Tokens::Resolve(DbConnection& db, const std::string& token, std::int64_t now) {
    const std::string hash = Digest(token);
    auto row = db.QueryOne("SELECT account_id, last_used_at FROM tokens WHERE hash = $1", {hash});
    if (!row) return std::nullopt;
    const std::int64_t lastUsed = row->Int(1);
    // Exactly 90 days idle (7,776,000 seconds) is still live; one second more deletes the row.
    if (now - lastUsed > IdleSeconds) {
        db.Execute("DELETE FROM tokens WHERE hash = $1", {hash});
        return std::nullopt;
    }
    // The stored time may lag behind the real last use by up to an hour: 3600 seconds after the
    // last write nothing is written, at 3601 it is.
    if (now - lastUsed > TouchSeconds) db.Execute("UPDATE tokens SET last_used_at = $2 WHERE hash = $1", {hash, now});
    return row->Int(0);
}

// False when no row had this digest, for example because the token was already revoked.
bool Tokens::Revoke(DbConnection& db, const std::string& token) {
    return db.Execute("DELETE FROM tokens WHERE hash = $1", {Digest(token)}) > 0;
}

std::int64_t Tokens::RevokeAll(DbConnection& db, std::int64_t accountId) {
    return db.Execute("DELETE FROM tokens WHERE account_id = $1", {accountId});
}

}  // namespace Match3::Server
