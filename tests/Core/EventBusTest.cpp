// Event bus delivery rules: scoped subscriptions, snapshot delivery, handler identity, failures, re-entrancy.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Core/EventBus.h"
#include "Core/Events.h"

namespace Match3::Core {
namespace {

// Exercises the static EventBus by subscribing recorder objects, publishing small local event
// types and comparing the shared call list as a whole, so order, repeats and omissions all show. A
// recorder can carry an extra action that publishes, subscribes, destroys or throws in the middle
// of a delivery, which is how the re-entrant cases are built. Bus and list are both global, so the
// fixture resets them before each test. The handle returned by Subscribe has to stay in a variable
// for as long as its handler is expected to run.
struct Ping {
    int value = 0;
};
struct Pong {
    int value = 0;
};

// One list for all recorders, so the order between different objects can be checked.
std::vector<std::string> g_calls;

// The bus is given this object's address, so a recorder must stay in place while it is subscribed.
struct Recorder {
    std::string name;
    std::function<void(const Ping&)> extra;
    // Logs before running the extra action, so whatever that action publishes appears after this
    // call's own entry, and a throwing action still leaves its entry. The event is taken by value
    // here and by const reference in OnPong; both signatures can be subscribed.
    void OnPing(Ping evt) {
        g_calls.push_back(name + ":" + std::to_string(evt.value));
        if (extra) extra(evt);
    }
    // A second method for the same event, needed to show that the method is part of a handler's
    // identity.
    void OnOther(Ping evt) { g_calls.push_back(name + "-other:" + std::to_string(evt.value)); }
    void OnPong(const Pong& evt) { g_calls.push_back(name + "-pong:" + std::to_string(evt.value)); }
};

class EventBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventBus::Clear();
        g_calls.clear();
    }
    // Publish observers outlive Clear, so a test that adds one has to remove it itself.
    void TearDown() override { EventBus::Clear(); }
};

TEST_F(EventBusTest, PublishWithoutSubscribersAndUnknownUnsubscribeDoNothing) {
    Recorder a{"A", {}};
    EXPECT_NO_THROW(EventBus::Publish(Ping{1}));
    EXPECT_NO_THROW(EventBus::Unsubscribe<Ping>(&a, &Recorder::OnPing));
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(EventBusTest, IdentityIsObjectAndMethod) {
    Recorder a{"A", {}};
    Recorder b{"B", {}};
    auto first = EventBus::Subscribe<Ping>(&a, &Recorder::OnPing);
    auto second = EventBus::Subscribe<Ping>(&a, &Recorder::OnPing);
    auto other = EventBus::Subscribe<Ping>(&a, &Recorder::OnOther);
    auto onB = EventBus::Subscribe<Ping>(&b, &Recorder::OnPing);
    // Four Subscribe calls make three entries, because first and second name the same object and
    // method.
    EXPECT_EQ(EventBus::HandlerCount<Ping>(), 3u);
    EventBus::Publish(Ping{1});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A:1", "A-other:1", "B:1"})) << "an equal handler runs once";

    // The shared entry stays while either of its subscriptions does; another method or object is not equal.
    first.Reset();
    g_calls.clear();
    EventBus::Publish(Ping{2});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A:2", "A-other:2", "B:2"}));
    // Second was the last holder of the shared entry, so A:3 is missing while A's other method
    // still runs.
    second.Reset();
    g_calls.clear();
    EventBus::Publish(Ping{3});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A-other:3", "B:3"}));
}

TEST_F(EventBusTest, ASubscriptionEndsWithItsHolder) {
    Recorder a{"A", {}};
    Recorder b{"B", {}};
    // The optional lets the test destroy the moved-from handle at a chosen moment while its
    // successor lives on.
    std::optional<Subscription> held;
    held.emplace(EventBus::Subscribe<Ping>(&a, &Recorder::OnPing));
    Subscriptions group;
    group.Add(EventBus::Subscribe<Ping>(&b, &Recorder::OnPing));
    group.Add(EventBus::Subscribe<Pong>(&b, &Recorder::OnPong));
    EXPECT_TRUE(held->Active());
    EventBus::Publish(Ping{1});

    Subscription moved = std::move(*held);
    held.reset();  // the moved-from handle holds nothing and releases nothing
    EXPECT_TRUE(moved.Active());
    EventBus::Publish(Ping{2});
    { [[maybe_unused]] Subscription gone = std::move(moved); }
    // Reading the moved-from handle is intended: having given its subscription away, it must
    // report inactive.
    EXPECT_FALSE(moved.Active());
    EventBus::Publish(Ping{3});
    group.Reset();
    EventBus::Publish(Ping{4});
    EventBus::Publish(Pong{4});
    // A is gone after Ping 2, when its handle died, and B after Ping 3, when the group was reset.
    // Ping 4 and Pong 4 therefore leave no entry.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A:1", "B:1", "A:2", "B:2", "B:3"}));
    EXPECT_EQ(EventBus::HandlerCount<Ping>(), 0u);
    EXPECT_EQ(EventBus::HandlerCount<Pong>(), 0u);

    // Assigning over a held subscription ends the old one.
    auto slot = EventBus::Subscribe<Ping>(&a, &Recorder::OnPing);
    // B is subscribed before the assignment releases A's old subscription.
    slot = EventBus::Subscribe<Ping>(&b, &Recorder::OnPing);
    g_calls.clear();
    EventBus::Publish(Ping{5});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"B:5"}));
}

TEST_F(EventBusTest, ASubscriptionHeldOverAClearLeavesALaterOneAlone) {
    Recorder a{"A", {}};
    auto stale = EventBus::Subscribe<Ping>(&a, &Recorder::OnPing);
    EventBus::Clear();
    EXPECT_FALSE(stale.Active());
    auto fresh = EventBus::Subscribe<Ping>(&a, &Recorder::OnPing);
    // Both handles name the same object and method, so a release that went by identity alone would
    // remove the fresh entry.
    stale.Reset();
    EventBus::Publish(Ping{1});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A:1"}));
    EXPECT_TRUE(fresh.Active());
}

TEST_F(EventBusTest, SnapshotDeliveryDuringPublish) {
    // C's subscription is ended by A while a publish is under way: by its handle or by identity.
    for (const bool byHandle : {true, false}) {
        SCOPED_TRACE(byHandle ? "reset" : "unsubscribe");
        g_calls.clear();
        Recorder a{"A", {}};
        Recorder b{"B", {}};
        Recorder c{"C", {}};
        Recorder late{"Late", {}};
        Subscription onC;
        Subscription onLate;
        // Captures by reference, so onC can be filled in further down, before the first publish.
        a.extra = [&](const Ping&) {
            if (byHandle) onC.Reset();
            else EventBus::Unsubscribe<Ping>(&c, &Recorder::OnPing);
            onLate = EventBus::Subscribe<Ping>(&late, &Recorder::OnPing);
        };
        auto onA = EventBus::Subscribe<Ping>(&a, &Recorder::OnPing);
        auto onB = EventBus::Subscribe<Ping>(&b, &Recorder::OnPing);
        onC = EventBus::Subscribe<Ping>(&c, &Recorder::OnPing);

        EventBus::Publish(Ping{1});
        // The list of receivers is fixed when the publish begins: C still gets Ping 1 although A
        // has already ended its subscription, and Late has to wait for Ping 2.
        EXPECT_EQ(g_calls, (std::vector<std::string>{"A:1", "B:1", "C:1"}));
        EXPECT_FALSE(onC.Active());

        // Otherwise A would end C and subscribe Late again during the second publish.
        a.extra = nullptr;
        g_calls.clear();
        EventBus::Publish(Ping{2});
        EXPECT_EQ(g_calls, (std::vector<std::string>{"A:2", "B:2", "Late:2"}));
    }
}

TEST_F(EventBusTest, AnOwnerThatDiesDuringDeliveryIsNotCalledAfterwards) {
    // B destroys C, which holds its own subscription; C comes later in the snapshot.
    struct Owner {
        // Members are destroyed in reverse order, so the recorder must be declared before the
        // subscription that points to it.
        Recorder recorder;
        Subscription subscription;
        explicit Owner(std::string name) : recorder{std::move(name), {}} {
            subscription = EventBus::Subscribe<Ping>(&recorder, &Recorder::OnPing);
        }
    };
    Recorder a{"A", {}};
    auto onA = EventBus::Subscribe<Ping>(&a, &Recorder::OnPing);
    // Subscription order is A, C, B, D. A destroys C and B destroys D, so each victim is still
    // waiting for its turn in the running delivery. Destroying the handle takes effect at once
    // here, whereas Reset in the snapshot test lets the running delivery finish.
    auto c = std::make_unique<Owner>("C");
    Recorder b{"B", {}};
    auto onB = EventBus::Subscribe<Ping>(&b, &Recorder::OnPing);
    auto d = std::make_unique<Owner>("D");
    b.extra = [&](const Ping&) { d.reset(); };
    a.extra = [&](const Ping& evt) {
        if (evt.value == 1) c.reset();
    };
    EventBus::Publish(Ping{1});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A:1", "B:1"}));
    EXPECT_EQ(EventBus::HandlerCount<Ping>(), 2u);
}

TEST_F(EventBusTest, NestedPublishIsDeliveredDepthFirst) {
    Recorder a{"A", {}};
    Recorder b{"B", {}};
    a.extra = [](const Ping& evt) {
        EventBus::Publish(Pong{evt.value * 10});
        // The check on the value ends the recursion: Ping 2 publishes its Pong but no further
        // Ping.
        if (evt.value == 1) EventBus::Publish(Ping{2});
    };
    auto onA = EventBus::Subscribe<Ping>(&a, &Recorder::OnPing);
    auto onB = EventBus::Subscribe<Ping>(&b, &Recorder::OnPing);
    auto onBPong = EventBus::Subscribe<Pong>(&b, &Recorder::OnPong);
    EventBus::Publish(Ping{1});
    // Ping 1 reaches A, whose nested Pong 10 and whole Ping 2 delivery, including B:2, finish
    // before Publish returns to A. Only then does the outer delivery go on to B:1.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A:1", "B-pong:10", "A:2", "B-pong:20", "B:2", "B:1"}));
}

TEST_F(EventBusTest, FailingHandlerStopsDeliveryAndStaysSubscribed) {
    Recorder a{"A", {}};
    Recorder b{"B", {}};
    a.extra = [](const Ping& evt) {
        if (evt.value == 1) throw std::runtime_error("boom");
    };
    auto onA = EventBus::Subscribe<Ping>(&a, &Recorder::OnPing);
    auto onB = EventBus::Subscribe<Ping>(&b, &Recorder::OnPing);
    // The exception passes through Publish to the caller, so B, next in line, never sees Ping 1.
    EXPECT_THROW(EventBus::Publish(Ping{1}), std::runtime_error);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A:1"}));
    g_calls.clear();
    EventBus::Publish(Ping{2});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A:2", "B:2"}));
}

TEST_F(EventBusTest, PublishObserverSeesPublishOrderAndSurvivesClear) {
    Recorder a{"A", {}};
    a.extra = [](const Ping& evt) {
        if (evt.value == 1) EventBus::Publish(Pong{2});
    };
    auto onA = EventBus::Subscribe<Ping>(&a, &Recorder::OnPing);
    std::vector<std::string> seen;
    // The observer gets an untyped pointer, so it may cast only after the type has matched.
    const int id = EventBus::AddPublishObserver([&](std::type_index type, const void* evt) {
        if (type == typeid(Ping)) seen.push_back("Ping " + std::to_string(static_cast<const Ping*>(evt)->value));
        if (type == typeid(Pong)) seen.push_back("Pong " + std::to_string(static_cast<const Pong*>(evt)->value));
    });
    EventBus::Publish(Ping{1});
    EventBus::Clear();
    EventBus::Publish(Pong{3});  // no handler: still a publish
    // The observer captures the local vector by reference and Clear does not drop it, so it must
    // be removed before the test ends.
    EventBus::RemovePublishObserver(id);
    EventBus::Publish(Pong{4});
    // Ping 1 comes before the Pong 2 that A publishes while handling it, so the observer is told
    // before the handlers run.
    EXPECT_EQ(seen, (std::vector<std::string>{"Ping 1", "Pong 2", "Pong 3"}));
}

TEST_F(EventBusTest, ClearRemovesEveryType) {
    Recorder a{"A", {}};
    auto onPing = EventBus::Subscribe<Ping>(&a, &Recorder::OnPing);
    auto onPong = EventBus::Subscribe<Pong>(&a, &Recorder::OnPong);
    // Both handles are still held at this point, yet neither event may be delivered afterwards.
    EventBus::Clear();
    EventBus::Publish(Ping{1});
    EventBus::Publish(Pong{1});
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(EventBusTest, ATypeFirstPublishedUnheardThenSubscribedAfterAClearIsDelivered) {
    // Local to this test, so no other test can have published or subscribed the type before.
    struct Lone {
        int value = 0;
    };
    std::vector<int> heard;
    struct Listener {
        // A local class cannot use the enclosing function's variables, hence the pointer.
        std::vector<int>* heard;
        void OnLone(const Lone& evt) { heard->push_back(evt.value); }
    } listener{&heard};

    EventBus::Publish(Lone{1});  // nobody has ever subscribed to this type
    auto beforeClear = EventBus::Subscribe<Lone>(&listener, &Listener::OnLone);
    EventBus::Publish(Lone{2});
    EventBus::Clear();
    EventBus::Publish(Lone{3});
    auto afterClear = EventBus::Subscribe<Lone>(&listener, &Listener::OnLone);
    EventBus::Publish(Lone{4});
    EXPECT_EQ(heard, (std::vector<int>{2, 4}));
    // The handle from before Clear is still in scope but no longer counts.
    EXPECT_EQ(EventBus::HandlerCount<Lone>(), 1u);
}

}  // namespace
}  // namespace Match3::Core
