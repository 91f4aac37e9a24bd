// The server's log: one line per event on stderr, "[MendrelServer] text", written whole even when
// several threads log at once.
#pragma once

#include <string>

namespace Match3::Server::Log {

void Line(const std::string& text);

}  // namespace Match3::Server::Log
