// How the process meets signals: a stop request (SIGTERM, SIGINT) becomes a flag that the frame loops
// and the tool's game loops poll, so they stop within a frame or a game and clean up on the way out;
// a write past the file-size limit fails with EFBIG instead of killing the process (SIGXFSZ).
#pragma once

namespace Match3::Platform {

class ProcessSignals {
public:
    ProcessSignals() = delete;

    // Installs the handlers and tells SDL to install none of its own; call before SDL starts.
    static void Install();
    // A stop signal arrived.
    static bool StopRequested();
    // Ends the process the way the stop signal would have, once the caller has cleaned up, so the
    // parent sees the usual status. Returns (doing nothing) when no stop signal arrived.
    static void FinishStop();
};

}  // namespace Match3::Platform
