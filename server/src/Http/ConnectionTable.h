// The open connections: how many per peer address and in all, and which of them sit idle between
// keep-alive requests, so a full server closes an idle one before it turns a new client away.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Match3::Server {

// A connection the table may ask to close while it waits for its next request.
class IdleClosable {
public:
    virtual ~IdleClosable() = default;
    // Closes the connection if it is still idle; called from any thread.
    virtual void CloseIfIdle() = 0;
};

class ConnectionTable {
public:
    ConnectionTable(std::size_t maxConnections, std::size_t perAddress);

    // Counts a new connection from `address`; false (nothing counted) when that address already holds
    // its share. `capped` false: exempt from the per-address share (a trusted local proxy).
    bool Admit(const std::string& address, bool capped);
    void Leave(const std::string& address);
    bool Full() const;
    // Asks the longest idle connection to close; false when none is idle.
    bool CloseOneIdle();

    // A connection waiting for its next request; the mark is cleared when a request begins or it ends.
    std::uint64_t MarkIdle(std::weak_ptr<IdleClosable> connection);
    void ClearIdle(std::uint64_t mark);

    std::size_t open() const;

private:
    mutable std::mutex _mutex;
    const std::size_t _max;
    const std::size_t _perAddress;
    std::size_t _open = 0;
    std::map<std::string, std::size_t> _byAddress;
    // By mark, so the longest idle comes first.
    std::map<std::uint64_t, std::weak_ptr<IdleClosable>> _idle;
    std::uint64_t _nextMark = 1;
};

}  // namespace Match3::Server
