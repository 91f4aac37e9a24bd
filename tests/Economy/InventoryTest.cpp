// Booster counts by SKU: exact, case-sensitive names, the same as the catalogue's booster SKUs.
#include <gtest/gtest.h>

#include "Economy/Catalogue.h"
#include "Economy/Inventory.h"

namespace Match3::Economy {
namespace {

// The five counts differ, so a name wired to the wrong field shows up as a wrong number. A name
// with no slot counts as 0 instead of failing, the empty one included.
TEST(InventoryTest, CountsBySkuExactly) {
    const Inventory inventory{1, 2, 3, 4, 5};
    struct Case {
        const char* sku;
        int expected;
    };
    const Case cases[] = {{"rocket", 1}, {"bomb", 2},   {"lightning", 3}, {"orb", 4},  {"vertical", 5},
                          {"Rocket", 0}, {"ORB", 0},    {"bombs", 0},     {"", 0},     {"horizontal", 0}};
    for (const auto& c : cases) EXPECT_EQ(inventory.Count(c.sku), c.expected) << c.sku;
    EXPECT_EQ(Inventory{}.Count("rocket"), 0);
}

// Numbers are written through the slot pointers in one pass and read back in a second. If two SKUs
// shared a slot, the later write would replace the earlier one, and the first SKU would read 2
// instead of 1.
TEST(InventoryTest, EveryCatalogueBoosterHasItsOwnSlot) {
    Inventory inventory;
    int n = 0;
    for (const Booster& booster : Catalogue::Boosters) {
        std::int32_t* slot = inventory.Slot(booster.sku);
        ASSERT_NE(slot, nullptr) << booster.sku;
        *slot = ++n;
    }
    n = 0;
    for (const Booster& booster : Catalogue::Boosters) EXPECT_EQ(inventory.Count(booster.sku), ++n) << booster.sku;
    EXPECT_EQ(inventory.Slot("Rocket"), nullptr);
    EXPECT_EQ(inventory.Slot("refill"), nullptr);
}

}  // namespace
}  // namespace Match3::Economy
