// The tween callback: runs what it holds, inline or on the heap, and lets go of it exactly once.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <utility>

#include "Platform/Tween/Callback.h"

namespace Match3::Platform {
namespace {

// A capture whose holders can be counted: a callback that leaks or destroys it twice shows here
// (and under the sanitizers).
struct Counted {
    std::shared_ptr<int> calls = std::make_shared<int>(0);
    long Holders() const { return calls.use_count() - 1; }
};

TEST(TweenCallbackTest, SmallAndLargeCapturesRunAfterMovesAndAreReleasedOnce) {
    Counted counted;
    std::array<char, 4 * Callback::InlineSize> padding{};
    {
        Callback small = [calls = counted.calls] { ++*calls; };
        Callback large = [calls = counted.calls, padding] { *calls += padding.size() > 0 ? 10 : 0; };
        EXPECT_EQ(counted.Holders(), 2);

        Callback moved = std::move(small);
        EXPECT_FALSE(small);  // NOLINT(bugprone-use-after-move): a moved-from callback is empty
        moved();
        Callback target = [] {};
        target = std::move(large);
        target();
        EXPECT_EQ(*counted.calls, 11);
        EXPECT_EQ(counted.Holders(), 2) << "moves neither copy nor drop a capture";

        target = nullptr;
        EXPECT_FALSE(target);
        EXPECT_EQ(counted.Holders(), 1);
    }
    EXPECT_EQ(counted.Holders(), 0);
}

TEST(TweenCallbackTest, EmptyFunctionsMakeAnEmptyCallbackThatDoesNothing) {
    Callback fromEmptyFunction = std::function<void()>{};
    void (*noFunction)() = nullptr;
    Callback fromNullPointer = noFunction;
    Callback none;
    EXPECT_FALSE(fromEmptyFunction);
    EXPECT_FALSE(fromNullPointer);
    EXPECT_FALSE(none);
    none();

    int calls = 0;
    std::function<void()> function = [&calls] { ++calls; };
    Callback fromFunction = function;
    fromFunction();
    function();
    EXPECT_EQ(calls, 2) << "an std::function is copied in, not taken";
}

}  // namespace
}  // namespace Match3::Platform
