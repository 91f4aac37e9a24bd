// Booster counts a signed-in player owns on the server; travels inside the account profile.
#pragma once

#include <cstdint>
#include <string_view>
#include <tuple>
#include <utility>

namespace Match3::Economy {

struct Inventory {
    std::int32_t rocket = 0;
    std::int32_t bomb = 0;
    std::int32_t lightning = 0;
    std::int32_t orb = 0;
    std::int32_t vertical = 0;

    // The count whose field name equals sku exactly (case-sensitive); any other text gives 0.
    std::int32_t Count(std::string_view sku) const;
    // The count of `sku` to change, or null for a text that names no field.
    std::int32_t* Slot(std::string_view sku);

    // JSON member names, the same as the catalogue's booster SKUs, in its order.
    static constexpr auto Fields() {
        return std::make_tuple(std::pair{"rocket", &Inventory::rocket}, std::pair{"bomb", &Inventory::bomb},
                               std::pair{"lightning", &Inventory::lightning}, std::pair{"orb", &Inventory::orb},
                               std::pair{"vertical", &Inventory::vertical});
    }
};

}  // namespace Match3::Economy
