// Argon2id hashing behind a counting gate.
#include "Accounts/Passwords.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace Match3::Server {

// Hashes and checks passwords while limiting how many callers do so together. Hash and Verify each
// hold a Slot for the length of the work, and the counter behind it is guarded by the mutex. A
// caller that gets no slot in time receives an empty result or Busy, which says nothing about the
// password.
PasswordHasher::PasswordHasher(int concurrency, std::chrono::milliseconds wait) : _free(concurrency), _wait(wait) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium failed to initialise");
}

bool PasswordHasher::Acquire() {
    std::unique_lock lock(_mutex);
    // The predicate covers spurious wake-ups and is tested once more at the timeout, so false
    // means that no slot was free even then.
    if (!_freed.wait_for(lock, _wait, [this] { return _free > 0; })) return false;
    --_free;
    return true;
}

void PasswordHasher::Release() {
    {
        std::lock_guard lock(_mutex);
        ++_free;
    }
    _freed.notify_one();
}

// Takes a slot for one scope and gives it back on every way out, exceptions included. Callers must
// test held() first, since the wait may have failed.
class PasswordHasher::Slot {
public:
    explicit Slot(PasswordHasher& owner) : _owner(owner), _held(owner.Acquire()) {}
    ~Slot() {
        if (_held) _owner.Release();
    }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    bool held() const { return _held; }

private:
    PasswordHasher& _owner;
    bool _held;
};

std::optional<std::string> PasswordHasher::Hash(const std::string& password) {
    Slot slot(*this);
    if (!slot.held()) return std::nullopt;
    std::array<char, crypto_pwhash_STRBYTES> out{};
    if (crypto_pwhash_str_alg(out.data(), password.data(), password.size(), OpsLimit, MemLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw std::runtime_error("out of memory while hashing a password");
    }
    // The buffer is longer than the hash and filled with zeros, so the string ends at the first
    // zero.
    return std::string(out.data());
}

PasswordHasher::Verdict PasswordHasher::Verify(const std::string& encoded, const std::string& password) {
    Slot slot(*this);
    if (!slot.held()) return Verdict::Busy;
    return crypto_pwhash_str_verify(encoded.c_str(), password.data(), password.size()) == 0 ? Verdict::Match
                                                                                             : Verdict::Mismatch;
}

PasswordHasher::Verdict PasswordHasher::VerifyNobody(const std::string& password) {
    std::call_once(_dummyOnce, [this] {
        std::array<unsigned char, 16> secret{};
        randombytes_buf(secret.data(), secret.size());
        std::array<char, crypto_pwhash_STRBYTES> out{};
        if (crypto_pwhash_str_alg(out.data(), reinterpret_cast<const char*>(secret.data()), secret.size(), OpsLimit,
                                  MemLimit, crypto_pwhash_ALG_ARGON2ID13) != 0) {
            throw std::runtime_error("out of memory while hashing a password");
        }
        _dummy = out.data();
    });
    const Verdict verdict = Verify(_dummy, password);
    // Passes Busy on, but never reports a match, as there is no account to sign in to.
    return verdict == Verdict::Busy ? Verdict::Busy : Verdict::Mismatch;
}

bool PasswordHasher::NeedsRehash(const std::string& encoded) {
    // Also true for a string that libsodium cannot read as a hash, since that returns -1.
    return crypto_pwhash_str_needs_rehash(encoded.c_str(), OpsLimit, MemLimit) != 0;
}

}  // namespace Match3::Server
