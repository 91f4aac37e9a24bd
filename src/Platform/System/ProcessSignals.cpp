// Signal handlers that only record the request; everything else happens in the loops that poll it.
#include "Platform/System/ProcessSignals.h"

#include <SDL.h>

#include <csignal>

namespace Match3::Platform {
namespace {

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int signal) { stopSignal = signal; }

}  // namespace

void ProcessSignals::Install() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    sigemptyset(&stop.sa_mask);
    // SA_RESTART: a read or write in progress carries on; the loops see the flag soon after.
    stop.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
}

bool ProcessSignals::StopRequested() { return stopSignal != 0; }

void ProcessSignals::FinishStop() {
    const int signal = stopSignal;
    if (signal == 0) return;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace Match3::Platform
