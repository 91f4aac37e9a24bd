// The weak slot behind the registries: replaced by a later registration, empty once its provider dies.
#include <gtest/gtest.h>

#include <memory>

#include "Core/WeakSlot.h"

namespace Match3::Core {
namespace {

// Registers, replaces and drops providers in one slot and checks what it answers after each
// change. The slot is static, so every step builds on the one before, and the first checks need it
// to be still empty.
struct Provider {
    int answer = 0;
};
using Slot = WeakSlot<Provider>;

// No provider here answers -1, so that value can only mean an empty slot.
int Ask() { return Slot::AskOr(-1, [](const Provider& provider) { return provider.answer; }); }

TEST(WeakSlotTest, HoldsTheLatestLiveProviderOnly) {
    EXPECT_EQ(Slot::Current(), nullptr);
    EXPECT_EQ(Ask(), -1) << "nothing registered: the fallback";

    auto first = std::make_shared<Provider>(Provider{1});
    auto second = std::make_shared<Provider>(Provider{2});
    Slot::Register(first);
    EXPECT_EQ(Ask(), 1);
    Slot::Register(second);
    EXPECT_EQ(Slot::Current(), second) << "a registration replaces the earlier one";

    // The replaced first provider is still alive, yet the slot does not fall back to it.
    second.reset();
    EXPECT_EQ(Slot::Current(), nullptr) << "held weakly: a provider that died reads as none";
    EXPECT_EQ(Ask(), -1);
    EXPECT_EQ(first.use_count(), 1) << "the slot kept no share of a replaced provider";

    Slot::Register(first);
    Slot::Register({});
    EXPECT_EQ(Slot::Current(), nullptr) << "an empty pointer unregisters";
}

}  // namespace
}  // namespace Match3::Core
