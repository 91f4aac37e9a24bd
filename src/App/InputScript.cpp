// Parsing and playing the headless pointer script.
#include "App/InputScript.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "Platform/Input/Input.h"
#include "Platform/Storage/TextFile.h"

namespace Match3::App {
namespace {

// Builds the error for the caller to throw. Load later puts the file's path in front of this text.
std::invalid_argument LineError(int line, const std::string& text) {
    return std::invalid_argument("line " + std::to_string(line) + ": " + text);
}

}  // namespace

// The first bad line throws, so a caller gets either the complete script or none of it.
InputScript InputScript::Parse(const std::string& text) {
    InputScript script;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        ++number;
        std::istringstream fields(raw);
        std::string first;
        // Extraction skips leading blanks, so an indented '#' also starts a comment. Skipped lines
        // have already been counted, which keeps the numbers in messages equal to those in an
        // editor.
        if (!(fields >> first) || first[0] == '#') continue;

        InputScriptEvent event;
        event.line = number;
        std::size_t used = 0;
        long frame = -1;
        try {
            frame = std::stol(first, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // first is never empty here, so used = 0 from a failed conversion always differs from its
        // length. A partly numeric "12a" fails too, with 2 read of 3.
        if (used != first.size() || frame < 0 || frame > 10'000'000) {
            throw LineError(number, "expected a frame number from 0 to 10000000, got '" + first + "'");
        }
        event.frame = static_cast<int>(frame);

        std::string kind;
        fields >> kind;
        if (kind == "down") {
            event.kind = InputScriptEvent::Kind::Down;
        } else if (kind == "move") {
            event.kind = InputScriptEvent::Kind::Move;
        } else if (kind == "up") {
            event.kind = InputScriptEvent::Kind::Up;
        } else {
            throw LineError(number, "expected down, move or up after the frame, got '" + kind + "'");
        }

        float x = 0.0f;
        float y = 0.0f;
        std::string rest;
        if (!(fields >> x >> y) || !std::isfinite(x) || !std::isfinite(y)) {
            throw LineError(number, "expected the pixel position X Y after '" + kind + "'");
        }
        if (fields >> rest) throw LineError(number, "unexpected '" + rest + "' after the position");
        event.position = {x, y};

        // Equal frames are allowed and keep their written order. Feed's forward-only walk and
        // LastFrame both depend on this ordering.
        if (!script._events.empty() && event.frame < script._events.back().frame) {
            throw LineError(number, "frame " + std::to_string(event.frame) + " comes after frame " +
                                        std::to_string(script._events.back().frame));
        }
        script._events.push_back(event);
    }
    return script;
}

// Failures to read and malformed lines both leave as std::invalid_argument with the path in the
// message, which main reports with exit code 2.
InputScript InputScript::Load(const std::string& path) {
    std::string reason;
    const auto text = Platform::ReadTextFile(path, MaxFileBytes, reason);
    if (!text) throw std::invalid_argument("cannot read the input script " + path + ": " + reason);
    try {
        return Parse(*text);
    } catch (const std::invalid_argument& error) {
        throw std::invalid_argument(path + " " + error.what());
    }
}

// _next only moves forward, so frames must be fed in ascending order and a script plays once. With
// events at 0, 5 and 5, a first call for frame 5 drops the one at 0 and sends the other two.
void InputScript::Feed(int frame, Platform::Input& input, int screenHeight) {
    while (_next < _events.size() && _events[_next].frame <= frame) {
        const InputScriptEvent& event = _events[_next++];
        if (event.frame < frame) continue;  // a frame already run
        // Flips y from top-left to bottom-left origin: on a 960-pixel-high screen, a written y of
        // 100 becomes 860.
        const Platform::Vec2 at{event.position.x, static_cast<float>(screenHeight) - event.position.y};
        switch (event.kind) {
            case InputScriptEvent::Kind::Down: input.PointerDown(at); break;
            case InputScriptEvent::Kind::Move: input.PointerMove(at); break;
            case InputScriptEvent::Kind::Up: input.PointerUp(at); break;
        }
    }
}

}  // namespace Match3::App
