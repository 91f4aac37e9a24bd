// Records every event published on the bus as one JSON line. Subscribes on Attach (after the level
// scene's bootstrapper has emptied the bus) and unsubscribes on Detach or destruction.
#pragma once

#include <cstddef>
#include <optional>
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

    void Attach();
    void Detach();

    // The tool is about to publish an input record. The turn engine subscribed before the recorder
    // did and reacts inside the publish, so the input's line is put here, before what it caused.
    void MarkInput() { _inputMark = _lines.size(); }

    const std::vector<std::string>& Lines() const { return _lines; }
    // Hands over the lines recorded so far.
    std::vector<std::string> TakeLines();

private:
    void Unsubscribe();
    template <class T>
    void On(const T& evt);
    template <class T>
    void OnInput(const T& evt);

    bool _attached = false;
    std::optional<std::size_t> _inputMark;
    std::vector<std::string> _lines;
};

}  // namespace Match3::Tools
