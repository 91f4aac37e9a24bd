// The project's error kinds besides std::invalid_argument and std::runtime_error.
#pragma once

#include <stdexcept>

namespace Match3::Platform {

// A call made in a state that does not allow it (a builder not fully set, a service not registered).
class InvalidOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A windowed run found nothing to show its window on; the message names the way out.
class NoDisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Another game process already runs on the data folder; the message names the folder.
class AlreadyRunningError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Match3::Platform
