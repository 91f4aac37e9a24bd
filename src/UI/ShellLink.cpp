// The registered shell.
#include "UI/ShellLink.h"

namespace Match3::UI {
namespace {

// Keeps one weak reference to the shell for the whole process, created on first use. Register
// replaces it, and each query locks it afresh, so the link never keeps a shell alive.
std::weak_ptr<IGameShell>& Slot() {
    static std::weak_ptr<IGameShell> shell;
    return shell;
}

}  // namespace

void ShellLink::Register(std::weak_ptr<IGameShell> shell) { Slot() = std::move(shell); }

std::shared_ptr<IGameShell> ShellLink::Current() { return Slot().lock(); }

bool ShellLink::Blocked() {
    const auto shell = Current();
    // The local shared pointer keeps the shell alive during this call.
    return shell && shell->Blocked();
}

}  // namespace Match3::UI
