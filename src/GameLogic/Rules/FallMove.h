// One cell falling straight down within its column (ToRow is always below FromRow).
#pragma once

#include <cstdint>

namespace Match3::GameLogic {

struct FallMove {
    std::int32_t FromRow = 0;
    std::int32_t ToRow = 0;
    std::int32_t Col = 0;

    friend constexpr bool operator==(const FallMove&, const FallMove&) = default;
};

}  // namespace Match3::GameLogic
