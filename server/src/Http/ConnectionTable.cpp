// Connection counts and the idle list.
#include "Http/ConnectionTable.h"

namespace Match3::Server {

ConnectionTable::ConnectionTable(std::size_t maxConnections, std::size_t perAddress)
    : _max(maxConnections), _perAddress(perAddress) {}

// operator[] creates the entry at 0, so a share of 0 must erase it again before refusing. Entries
// thus remain only for addresses with open connections. With a share of 2, a third capped
// connection finds count 2 and is refused.
bool ConnectionTable::Admit(const std::string& address, bool capped) {
    std::lock_guard lock(_mutex);
    std::size_t& count = _byAddress[address];
    if (capped && count >= _perAddress) {
        if (count == 0) _byAddress.erase(address);
        return false;
    }
    ++count;
    ++_open;
    return true;
}

// Pairs with one successful Admit for the same address. An unknown address returns before _open is
// touched, so the unsigned total does not wrap.
void ConnectionTable::Leave(const std::string& address) {
    std::lock_guard lock(_mutex);
    const auto found = _byAddress.find(address);
    if (found == _byAddress.end()) return;
    if (--found->second == 0) _byAddress.erase(found);
    --_open;
}

bool ConnectionTable::Full() const {
    std::lock_guard lock(_mutex);
    return _open >= _max;
}

// Skips marks whose connection is already gone. CloseIfIdle runs after the mutex is released,
// because a closing connection may come back to Leave or ClearIdle and std::mutex is not
// recursive. True means asked, not yet closed.
bool ConnectionTable::CloseOneIdle() {
    std::shared_ptr<IdleClosable> oldest;
    {
        std::lock_guard lock(_mutex);
        while (!_idle.empty() && !oldest) {
            oldest = _idle.begin()->second.lock();
            _idle.erase(_idle.begin());
        }
    }
    if (!oldest) return false;
    oldest->CloseIfIdle();
    return true;
}

std::uint64_t ConnectionTable::MarkIdle(std::weak_ptr<IdleClosable> connection) {
    std::lock_guard lock(_mutex);
    const std::uint64_t mark = _nextMark++;
    _idle.emplace(mark, std::move(connection));
    return mark;
}

// Does nothing when CloseOneIdle has already removed the mark.
void ConnectionTable::ClearIdle(std::uint64_t mark) {
    std::lock_guard lock(_mutex);
    _idle.erase(mark);
}

std::size_t ConnectionTable::open() const {
    std::lock_guard lock(_mutex);
    return _open;
}

}  // namespace Match3::Server
