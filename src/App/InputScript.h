// Scripted pointer input for headless runs: timed presses, drags and releases in screen pixels, fed to
// the engine's input before the frames they name.
//
// One event a line: "FRAME down X Y", "FRAME move X Y" or "FRAME up X Y". FRAME counts the frames
// already run (0 = before the first); X and Y are pixels of the window or screenshot, origin at the
// top-left, x to the right and y downward (as a picture viewer shows them). Events of one frame apply in
// the order written; frames must not decrease. Blank lines and lines starting with '#' are ignored.
#pragma once

#include <cstdint>

#include <cstddef>
#include <string>
#include <vector>

#include "Platform/Math/Vector.h"

namespace Match3::Platform {
class Input;
}

namespace Match3::App {

struct InputScriptEvent {
    enum class Kind { Down, Move, Up };
    int frame = 0;
    Kind kind = Kind::Down;
    Platform::Vec2 position;  // top-left origin, as written
    int line = 0;             // where it was written, for messages
};

class InputScript {
public:
    // Throws std::invalid_argument naming the line for a malformed one.
    static InputScript Parse(const std::string& text);
    // Throws std::invalid_argument naming the file when it is missing, not a regular file, larger than
    // MaxFileBytes or unreadable, and as Parse for a malformed line.
    static InputScript Load(const std::string& path);
    static constexpr std::uintmax_t MaxFileBytes = 16u << 20;

    const std::vector<InputScriptEvent>& Events() const { return _events; }
    // The last frame an event names; -1 for an empty script.
    int LastFrame() const { return _events.empty() ? -1 : _events.back().frame; }

    // Feeds the events of `frame` to `input`; `screenHeight` turns the written y into the input's
    // bottom-left origin.
    void Feed(int frame, Platform::Input& input, int screenHeight);

private:
    std::vector<InputScriptEvent> _events;
    std::size_t _next = 0;
};

}  // namespace Match3::App
