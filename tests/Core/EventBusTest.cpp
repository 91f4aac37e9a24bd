// Event bus delivery rules: snapshot delivery, handler identity, failures, re-entrancy.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Core/EventBus.h"
#include "Core/Events.h"

namespace Match3::Core {
namespace {

// Ping and Pong have the same layout, so only the event's type can decide which handlers it
// reaches.
struct Ping {
    int value = 0;
};
struct Pong {
    int value = 0;
};

// One log for all recorders, so the order of calls across different objects can be compared. Tests
// that publish more than once clear it in between to look at one publish alone.
std::vector<std::string> g_calls;

// The bus is given the address of a local Recorder. These objects die when the test body ends,
// just before TearDown clears the bus, so nothing may publish between those two points.
struct Recorder {
    std::string name;
    std::function<void(const Ping&)> extra;
    // Logs before running extra, so the call is on record even when extra throws or publishes
    // again. That order is what puts "A:1" ahead of the nested entries in the depth-first test.
    // The event is taken by value here and by reference in OnPong; the bus accepts both forms.
    void OnPing(Ping evt) {
        g_calls.push_back(name + ":" + std::to_string(evt.value));
        if (extra) extra(evt);
    }
    void OnOther(Ping evt) { g_calls.push_back(name + "-other:" + std::to_string(evt.value)); }
    void OnPong(const Pong& evt) { g_calls.push_back(name + "-pong:" + std::to_string(evt.value)); }
};

class EventBusTest : public ::testing::Test {
protected:
    // The bus is static and outlives a test, so handlers left by an earlier one would otherwise
    // add entries to g_calls.
    void SetUp() override {
        EventBus::Clear();
        g_calls.clear();
    }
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
    EventBus::Subscribe<Ping>(&a, &Recorder::OnPing);
    // The same object and method again is a second entry, not a no-op, so one publish gives "A:1"
    // twice.
    EventBus::Subscribe<Ping>(&a, &Recorder::OnPing);
    EventBus::Subscribe<Ping>(&a, &Recorder::OnOther);
    EventBus::Subscribe<Ping>(&b, &Recorder::OnPing);
    EventBus::Publish(Ping{1});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A:1", "A:1", "A-other:1", "B:1"}));

    // Removing one of the two equal entries leaves the other; another method or object is not equal.
    EventBus::Unsubscribe<Ping>(&a, &Recorder::OnPing);
    g_calls.clear();
    EventBus::Publish(Ping{2});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A:2", "A-other:2", "B:2"}));
}

TEST_F(EventBusTest, SnapshotDeliveryDuringPublish) {
    Recorder a{"A", {}};
    Recorder b{"B", {}};
    Recorder c{"C", {}};
    Recorder late{"Late", {}};
    // Runs inside the delivery of Ping 1. C is removed before its turn but is still called, and
    // Late is added but has to wait for the next publish, because the list of handlers was fixed
    // when the publish began.
    a.extra = [&](const Ping&) {
        EventBus::Unsubscribe<Ping>(&c, &Recorder::OnPing);
        EventBus::Subscribe<Ping>(&late, &Recorder::OnPing);
    };
    EventBus::Subscribe<Ping>(&a, &Recorder::OnPing);
    EventBus::Subscribe<Ping>(&b, &Recorder::OnPing);
    EventBus::Subscribe<Ping>(&c, &Recorder::OnPing);

    EventBus::Publish(Ping{1});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A:1", "B:1", "C:1"}));

    // Without this, Ping 2 would run the lambda again and subscribe Late a second time.
    a.extra = nullptr;
    g_calls.clear();
    EventBus::Publish(Ping{2});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A:2", "B:2", "Late:2"}));
}

TEST_F(EventBusTest, NestedPublishIsDeliveredDepthFirst) {
    Recorder a{"A", {}};
    Recorder b{"B", {}};
    a.extra = [](const Ping& evt) {
        // Trace for Ping 1: A logs "A:1", Pong 10 reaches B, then Ping 2 runs to its end (A:2,
        // Pong 20, B:2), and only then does the outer publish go on to B with "B:1".
        EventBus::Publish(Pong{evt.value * 10});
        // The test on 1 ends the recursion; Ping 2 publishes a Pong but no further Ping.
        if (evt.value == 1) EventBus::Publish(Ping{2});
    };
    EventBus::Subscribe<Ping>(&a, &Recorder::OnPing);
    EventBus::Subscribe<Ping>(&b, &Recorder::OnPing);
    EventBus::Subscribe<Pong>(&b, &Recorder::OnPong);
    EventBus::Publish(Ping{1});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A:1", "B-pong:10", "A:2", "B-pong:20", "B:2", "B:1"}));
}

TEST_F(EventBusTest, FailingHandlerStopsDeliveryAndStaysSubscribed) {
    Recorder a{"A", {}};
    Recorder b{"B", {}};
    a.extra = [](const Ping& evt) {
        if (evt.value == 1) throw std::runtime_error("boom");
    };
    EventBus::Subscribe<Ping>(&a, &Recorder::OnPing);
    EventBus::Subscribe<Ping>(&b, &Recorder::OnPing);
    // The handler's exception passes through Publish to the caller, and B, next in line, is not
    // called.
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
    EventBus::Subscribe<Ping>(&a, &Recorder::OnPing);
    std::vector<std::string> seen;
    // The observer gets an untyped pointer, so it must compare the type before casting. It sees
    // "Ping 1" before "Pong 2", although the Pong is published inside the Ping's handler:
    // observers are told before handlers run.
    const int id = EventBus::AddPublishObserver([&](std::type_index type, const void* evt) {
        if (type == typeid(Ping)) seen.push_back("Ping " + std::to_string(static_cast<const Ping*>(evt)->value));
        if (type == typeid(Pong)) seen.push_back("Pong " + std::to_string(static_cast<const Pong*>(evt)->value));
    });
    EventBus::Publish(Ping{1});
    EventBus::Clear();
    EventBus::Publish(Pong{3});  // no handler: still a publish
    // Clear keeps observers, and this one holds a reference to the local vector seen. It must be
    // removed before the test ends, or a later publish would write to a dead object.
    EventBus::RemovePublishObserver(id);
    EventBus::Publish(Pong{4});
    EXPECT_EQ(seen, (std::vector<std::string>{"Ping 1", "Pong 2", "Pong 3"}));
}

TEST_F(EventBusTest, ClearRemovesEveryType) {
    Recorder a{"A", {}};
    EventBus::Subscribe<Ping>(&a, &Recorder::OnPing);
    EventBus::Subscribe<Pong>(&a, &Recorder::OnPong);
    EventBus::Clear();
    EventBus::Publish(Ping{1});
    EventBus::Publish(Pong{1});
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(EventBusTest, ATypeFirstPublishedUnheardThenSubscribedAfterAClearIsDelivered) {
    // A type local to this test, so no other test can have published or subscribed to it and the
    // first publish below really is the first.
    struct Lone {
        int value = 0;
    };
    std::vector<int> heard;
    // A local struct cannot capture heard, so it carries a pointer to it.
    struct Listener {
        std::vector<int>* heard;
        void OnLone(const Lone& evt) { heard->push_back(evt.value); }
    } listener{&heard};

    EventBus::Publish(Lone{1});  // nobody has ever subscribed to this type
    EventBus::Subscribe<Lone>(&listener, &Listener::OnLone);
    EventBus::Publish(Lone{2});
    EventBus::Clear();
    // Clear removed the listener, and an unheard event is not kept for later subscribers, so 3
    // never shows up in heard.
    EventBus::Publish(Lone{3});
    EventBus::Subscribe<Lone>(&listener, &Listener::OnLone);
    EventBus::Publish(Lone{4});
    EXPECT_EQ(heard, (std::vector<int>{2, 4}));
    // One handler, not two: the subscription made before Clear is gone.
    EXPECT_EQ(EventBus::HandlerCount<Lone>(), 1u);
}

}  // namespace
}  // namespace Match3::Core
