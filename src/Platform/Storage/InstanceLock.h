// Keeps a second game process off a data folder: an advisory lock on a file in the folder, held for
// the life of the object. The system frees it when the holder ends in any way, so a crash never
// leaves the folder locked.
#pragma once

#include <filesystem>
#include <string>

namespace Match3::Platform {

class InstanceLock {
public:
    static constexpr const char* FileName = "mendrel.lock";

    enum class State {
        Held,      // this process holds the folder
        Taken,     // another process holds it
        Unusable,  // the lock file cannot be opened (a read-only folder, a link or a folder in its place)
    };

    // Takes the lock on `folder`/FileName without waiting.
    explicit InstanceLock(const std::filesystem::path& folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    State GetState() const { return _state; }
    const std::filesystem::path& File() const { return _file; }
    // Why the lock is not held; empty while it is.
    const std::string& Problem() const { return _problem; }

private:
    std::filesystem::path _file;
    State _state = State::Unusable;
    std::string _problem;
    int _fd = -1;
};

}  // namespace Match3::Platform
