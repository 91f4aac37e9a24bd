// Password hashing with Argon2id (libsodium's crypto_pwhash_str at 2 passes over 19 MiB). At most a
// few hashes run at once, which bounds the memory a burst of sign-ins can take.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>

namespace Match3::Server {

class PasswordHasher {
public:
    static constexpr unsigned long long OpsLimit = 2;
    static constexpr std::size_t MemLimit = 19u * 1024u * 1024u;

    // `concurrency` hashes may run together; a caller waits up to `wait` for a free slot.
    explicit PasswordHasher(int concurrency = 4, std::chrono::milliseconds wait = std::chrono::milliseconds(1500));

    enum class Verdict { Match, Mismatch, Busy };

    // The encoded hash, or empty when every slot stayed busy.
    std::optional<std::string> Hash(const std::string& password);
    Verdict Verify(const std::string& encoded, const std::string& password);
    // Spends the time of one verification against a hash of no account, so an unknown name and a wrong
    // password take equally long.
    Verdict VerifyNobody(const std::string& password);
    static bool NeedsRehash(const std::string& encoded);

private:
    class Slot;
    bool Acquire();
    void Release();

    int _free;
    std::chrono::milliseconds _wait;
    std::mutex _mutex;
    std::condition_variable _freed;
    std::once_flag _dummyOnce;
    std::string _dummy;
};

}  // namespace Match3::Server
