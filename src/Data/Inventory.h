// Booster counts a signed-in player owns on the server; travels inside the account profile.
#pragma once

#include <cstdint>
#include <string_view>

namespace Match3::Data {

struct Inventory {
    std::int32_t rocket = 0;
    std::int32_t bomb = 0;
    std::int32_t lightning = 0;
    std::int32_t orb = 0;
    std::int32_t vertical = 0;

    // The count whose field name equals sku exactly (case-sensitive); any other text gives 0.
    std::int32_t Count(std::string_view sku) const;
};

}  // namespace Match3::Data
