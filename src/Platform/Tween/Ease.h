// Easing curves by role: stateless functions mapping a tween's progress 0..1 to its eased progress.
#pragma once

#include <string_view>

namespace Match3::Platform {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InQuad,
    OutQuad,
    InCubic,
    OutCubic,
    InBack,   // pulls back below the start before moving
    OutBack,  // overshoots the end and settles back
    Default,  // the tween system's default curve (OutQuad)
};

// Eased progress; exactly 0 at t <= 0 and exactly 1 at t >= 1 for every curve.
float EaseValue(Ease ease, float t);

std::string_view EaseName(Ease ease);

// For data-driven use: accepts the enumerator names ("OutBack") and the role names ("out-back",
// "back-in", "sine-in", "quadratic-in", "cubic-out", "linear", "default"), case-insensitively.
// An unknown name logs one warning and gives Ease::Default.
Ease EaseFromName(std::string_view name);

}  // namespace Match3::Platform
