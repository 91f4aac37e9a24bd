// Booster count lookup by SKU.
#include "Economy/Inventory.h"

#include "Economy/Catalogue.h"

namespace Match3::Economy {

namespace {

// Every booster the store sells has its count, under its SKU.
constexpr bool FieldsAreTheCatalogue() {
    bool same = std::tuple_size_v<decltype(Inventory::Fields())> == Catalogue::Boosters.size();
    std::size_t i = 0;
    std::apply([&](const auto&... field) { ((same = same && Catalogue::Boosters[i++].sku == field.first), ...); },
               Inventory::Fields());
    return same;
}
static_assert(FieldsAreTheCatalogue());

// The field of `inventory` named `sku`, as const as the inventory, or null.
template <class Self>
auto* FieldOf(Self& inventory, std::string_view sku) {
    decltype(&inventory.rocket) found = nullptr;
    std::apply([&](const auto&... field) { ((found = found || sku != field.first ? found : &(inventory.*field.second)), ...); },
               Inventory::Fields());
    return found;
}

}  // namespace

std::int32_t Inventory::Count(std::string_view sku) const {
    const std::int32_t* field = FieldOf(*this, sku);
    return field ? *field : 0;
}

std::int32_t* Inventory::Slot(std::string_view sku) { return FieldOf(*this, sku); }

}  // namespace Match3::Economy
