// Records every event published on the bus as one JSON line, in publish order: it watches Publish
// itself, so an event is written before the events its handlers publish in answer.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Core/Events.h"

namespace Match3::Tools {

class EventRecorder {
public:
    EventRecorder() = default;
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;
    ~EventRecorder();

    // Starts watching the bus; the watch survives the bus being emptied at each level start.
    void Attach();
    void Detach();

    const std::vector<std::string>& Lines() const { return _lines; }
    // Hands over the lines recorded so far.
    std::vector<std::string> TakeLines() { return std::exchange(_lines, {}); }

private:
    int _observer = 0;
    std::vector<std::string> _lines;
};

}  // namespace Match3::Tools
