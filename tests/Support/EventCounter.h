// Counts the publishes of one event type on the event bus while it lives.
#pragma once

#include "Core/EventBus.h"

namespace Match3::Testing {

template <class T>
class EventCounter {
public:
    EventCounter() : subscription(Core::EventBus::Subscribe(this, &EventCounter::Heard)) {}
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;

    int count = 0;

private:
    void Heard(const T&) { ++count; }

    Core::Subscription subscription;
};

}  // namespace Match3::Testing
