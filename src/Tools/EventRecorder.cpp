// Bus subscriptions of the recorder, one per event record.
#include "Tools/EventRecorder.h"

#include "Core/EventBus.h"
#include "Tools/EventJson.h"

namespace Match3::Tools {
namespace {

using namespace Core;

// Calls fn.operator()<T>() for every record type but the two input records.
template <class Fn>
void ForEachRecord(Fn&& fn) {
    fn.template operator()<LevelReadyEvent>();
    fn.template operator()<GoalCountsEvent>();
    fn.template operator()<GoalUpdatedEvent>();
    fn.template operator()<MovesChangedEvent>();
    fn.template operator()<TileClearedEvent>();
    fn.template operator()<TilePoppedEvent>();
    fn.template operator()<PowerUpCreatedEvent>();
    fn.template operator()<PowerUpActivatedEvent>();
    fn.template operator()<GameWonEvent>();
    fn.template operator()<GameLostEvent>();
    fn.template operator()<BoardReshuffledEvent>();
}

}  // namespace

EventRecorder::~EventRecorder() { Detach(); }

void EventRecorder::Attach() {
    // Every level start empties the bus, so earlier entries may or may not still be there: whatever is
    // left is removed first, and each handler ends up subscribed exactly once.
    Unsubscribe();
    ForEachRecord([this]<class T>() { EventBus::Subscribe<T>(this, &EventRecorder::On<T>); });
    EventBus::Subscribe<SwipedEvent>(this, &EventRecorder::OnInput<SwipedEvent>);
    EventBus::Subscribe<TappedEvent>(this, &EventRecorder::OnInput<TappedEvent>);
    _attached = true;
}

void EventRecorder::Detach() {
    if (!_attached) return;
    _attached = false;
    Unsubscribe();
}

void EventRecorder::Unsubscribe() {
    ForEachRecord([this]<class T>() { EventBus::Unsubscribe<T>(this, &EventRecorder::On<T>); });
    EventBus::Unsubscribe<SwipedEvent>(this, &EventRecorder::OnInput<SwipedEvent>);
    EventBus::Unsubscribe<TappedEvent>(this, &EventRecorder::OnInput<TappedEvent>);
}

std::vector<std::string> EventRecorder::TakeLines() {
    _inputMark.reset();
    return std::exchange(_lines, {});
}

template <class T>
void EventRecorder::On(const T& evt) {
    _lines.push_back(Platform::JsonMapper::Dump(EventJson(evt)));
}

template <class T>
void EventRecorder::OnInput(const T& evt) {
    auto line = Platform::JsonMapper::Dump(EventJson(evt));
    if (_inputMark && *_inputMark <= _lines.size()) {
        _lines.insert(_lines.begin() + static_cast<std::ptrdiff_t>(*_inputMark), std::move(line));
    } else {
        _lines.push_back(std::move(line));
    }
    _inputMark.reset();
}

}  // namespace Match3::Tools
