// What the page may read of the running game, as `Module.mendrelStatus`: the scene, the moves left,
// whether the board waits for a move, one move it offers (two cell centres) and the buttons on
// screen by label (their centres), positions in the canvas's CSS pixels from the top-left corner.
// The browser test plays through it; nothing in the game depends on it.
#pragma once

#include <string>

namespace Match3::Platform {
class Engine;
}

namespace Match3::App {

// Publishes the status when it differs from `published` (the text published last, kept by the caller).
void PublishPageStatus(Platform::Engine& engine, std::string& published);

}  // namespace Match3::App
