// Booster count lookup by SKU.
#include "Data/Inventory.h"

namespace Match3::Data {

std::int32_t Inventory::Count(std::string_view sku) const {
    if (sku == "rocket") return rocket;
    if (sku == "bomb") return bomb;
    if (sku == "lightning") return lightning;
    if (sku == "orb") return orb;
    if (sku == "vertical") return vertical;
    return 0;
}

}  // namespace Match3::Data
