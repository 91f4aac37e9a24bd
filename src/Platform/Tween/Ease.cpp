// The easing curves and their names.
#include "Platform/Tween/Ease.h"

#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "Platform/Diagnostics/Log.h"

namespace Match3::Platform {
namespace {

// Computes easing curves by plain arithmetic and translates between curve values and their names,
// keeping no state between calls. EaseValue settles both ends before its switch, so the formulas
// only have to be right between 0 and 1. Both name lookups walk one table from the top and stop at
// the first match, which makes its row order significant.
constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;
constexpr float kBack = 1.70158f;  // the usual back overshoot (about 10 %)

// Several names share a value and EaseName returns the first, so the enumerator names must stay
// above the role names: OutBack gives "OutBack", not "out-back".
constexpr std::array<std::pair<std::string_view, Ease>, 19> kNames{{
    {"Linear", Ease::Linear},
    {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},
    {"InQuad", Ease::InQuad},
    {"OutQuad", Ease::OutQuad},
    {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},
    {"InBack", Ease::InBack},
    {"OutBack", Ease::OutBack},
    {"Default", Ease::Default},
    {"sine-in", Ease::InSine},
    {"sine-out", Ease::OutSine},
    {"quadratic-in", Ease::InQuad},
    {"quadratic-out", Ease::OutQuad},
    {"cubic-in", Ease::InCubic},
    {"cubic-out", Ease::OutCubic},
    {"back-in", Ease::InBack},
    {"out-back", Ease::OutBack},
    {"back-out", Ease::OutBack},
}};

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts matter because tolower is undefined for negative char values other than EOF.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    // Pinned endpoints: a finished tween lands exactly on its end value whatever the curve's rounding.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine: return std::sin(t * kHalfPi);
        case Ease::InQuad: return t * t;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        // Dips below 0 early on: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
        case Ease::InBack: return t * t * ((kBack + 1.0f) * t - kBack);
        // InBack turned around: t = 0.5 gives u = -0.5 and about 1.088, past the end value.
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + u * u * ((kBack + 1.0f) * u + kBack);
        }
        case Ease::OutQuad:
        case Ease::Default: return t * (2.0f - t);
    }
    return t;
}

std::string_view EaseName(Ease ease) {
    for (const auto& [name, value] : kNames) {
        if (value == ease) return name;
    }
    return "Default";
}

Ease EaseFromName(std::string_view name) {
    for (const auto& [known, value] : kNames) {
        if (SameName(known, name)) return value;
    }
    Log::Warning("[Tween] Unknown ease \"" + std::string(name) + "\"; using the default.");
    return Ease::Default;
}

}  // namespace Match3::Platform
