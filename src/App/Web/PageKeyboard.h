// The phone's on-screen keyboard in the browser. A browser raises it only for a focused text element,
// so the page keeps a hidden one (page.js): it takes the focus while the game's text input is on,
// and what is typed into it (text, backspaces, return) reaches the game's input once a frame.
#pragma once

namespace Match3::Platform {
class Input;
}

namespace Match3::App {

class PageKeyboard {
public:
    // Shows or hides the keyboard as the game's text input turned on or off, and feeds what was
    // typed since the last frame into `input`.
    void Frame(Platform::Input& input);

private:
    bool _shown = false;
};

}  // namespace Match3::App
