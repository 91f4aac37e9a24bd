// The registered shell.
#include "UI/ShellLink.h"

namespace Match3::UI {

bool ShellLink::Blocked() {
    return AskOr(false, [](const IGameShell& shell) { return shell.Blocked(); });
}

}  // namespace Match3::UI
