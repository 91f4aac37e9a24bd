// The turn engine's log lines, shared by every player that tells what a turn did.
#pragma once

namespace Match3::GameLogic::TurnLog {

inline constexpr const char* Ready = "[BoardController] Ready.";
inline constexpr const char* Settled = "[BoardController] Cascade complete — checking goals.";

// The move a turn used: a tapped power-up, a swap that set off a power-up, or a swap that matched.
constexpr const char* MoveUsed(bool tapped, bool powerUp) {
    return tapped ? "[BoardController] Power-up tapped."
           : powerUp ? "[BoardController] Move consumed (power-up)."
                     : "[BoardController] Move consumed.";
}

}  // namespace Match3::GameLogic::TurnLog
