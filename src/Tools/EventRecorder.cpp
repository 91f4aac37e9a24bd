// The recorder's publish observer: one serialiser per event record.
#include "Tools/EventRecorder.h"

#include <typeindex>
#include <unordered_map>

#include "Core/EventBus.h"
#include "Tools/EventJson.h"

namespace Match3::Tools {
namespace {

using namespace Core;
using Serialiser = std::string (*)(const void*);

// The untyped pointer is cast back without a check, so T must be the very type this function is
// registered under in the table below.
template <class T>
std::string Serialise(const void* evt) {
    return Platform::JsonMapper::Dump(EventJson(*static_cast<const T*>(evt)));
}

// Built on the first call and shared by all recorders. A new event needs both an EventJson
// overload and a row here; without the row it is left out of the recording with no error.
const std::unordered_map<std::type_index, Serialiser>& Serialisers() {
    static const std::unordered_map<std::type_index, Serialiser> serialisers = {
        {typeid(LevelReadyEvent), &Serialise<LevelReadyEvent>},
        {typeid(GoalCountsEvent), &Serialise<GoalCountsEvent>},
        {typeid(GoalUpdatedEvent), &Serialise<GoalUpdatedEvent>},
        {typeid(MovesChangedEvent), &Serialise<MovesChangedEvent>},
        {typeid(TileClearedEvent), &Serialise<TileClearedEvent>},
        {typeid(TilePoppedEvent), &Serialise<TilePoppedEvent>},
        {typeid(PowerUpCreatedEvent), &Serialise<PowerUpCreatedEvent>},
        {typeid(PowerUpActivatedEvent), &Serialise<PowerUpActivatedEvent>},
        {typeid(SwipedEvent), &Serialise<SwipedEvent>},
        {typeid(TappedEvent), &Serialise<TappedEvent>},
        {typeid(GameWonEvent), &Serialise<GameWonEvent>},
        {typeid(GameLostEvent), &Serialise<GameLostEvent>},
        {typeid(BoardReshuffledEvent), &Serialise<BoardReshuffledEvent>},
    };
    return serialisers;
}

}  // namespace

// The observer holds a pointer to this recorder, so it has to go before the lines it writes to.
EventRecorder::~EventRecorder() { Detach(); }

void EventRecorder::Attach() {
    // Zero means not attached. A session attaches on every scene load, and a second observer would
    // record each event twice and overwrite the id needed to remove the first.
    if (_observer != 0) return;
    _observer = EventBus::AddPublishObserver([this](std::type_index type, const void* evt) {
        const auto& serialisers = Serialisers();
        // The text is made during the publish call, so the event pointer is not kept afterwards.
        if (auto it = serialisers.find(type); it != serialisers.end()) _lines.push_back(it->second(evt));
    });
}

void EventRecorder::Detach() {
    if (_observer == 0) return;
    EventBus::RemovePublishObserver(_observer);
    // Back to zero so that Attach works again; the recorded lines stay.
    _observer = 0;
}

}  // namespace Match3::Tools
