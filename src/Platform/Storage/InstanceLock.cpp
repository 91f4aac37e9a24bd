// The data folder's lock: flock(2) on a regular file opened without following a link.
#include "Platform/Storage/InstanceLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Match3::Platform {

InstanceLock::InstanceLock(const std::filesystem::path& folder) : _file(folder / FileName) {
    // Without O_CLOEXEC a started child program would inherit the descriptor, and with it the
    // flock, and could keep the folder locked after this process ends.
    _fd = ::open(_file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (_fd < 0) {
        _problem = std::strerror(errno);
        return;
    }
    struct stat info {};
    if (::fstat(_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        _problem = "it is not a regular file";
        ::close(_fd);
        _fd = -1;
        return;
    }
    if (::flock(_fd, LOCK_EX | LOCK_NB) == 0) {
        _state = State::Held;
        return;
    }
    // Saved at once, because the calls below may overwrite errno.
    const int failure = errno;
    _state = failure == EWOULDBLOCK ? State::Taken : State::Unusable;
    _problem = failure == EWOULDBLOCK ? std::string("another process holds it") : std::strerror(failure);
    ::close(_fd);
    _fd = -1;
}

InstanceLock::~InstanceLock() {
    // Only a held lock leaves _fd open, since each failure path resets it to -1; closing it
    // releases the lock, and the file stays behind.
    if (_fd >= 0) ::close(_fd);
}

}  // namespace Match3::Platform
