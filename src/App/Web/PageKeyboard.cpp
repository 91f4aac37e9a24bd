// The hidden text element's typing, carried into the game's input.
#include "App/Web/PageKeyboard.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Platform/Input/Input.h"

namespace Match3::App {
namespace {

// Moves typing from the page's hidden text element into the game's input, once a frame. Each take
// function empties what it reads, so a keystroke arrives once; without the page's keyboard object
// they report nothing. Text goes first, then backspaces, then return, whatever order they were
// typed in.
EM_JS(void, mendrel_keyboard_show, (int shown), {
    if (Module.mendrelKeyboard) Module.mendrelKeyboard.show(shown !== 0);
});
// The text typed since the last call, in memory the caller frees (null when none).
EM_JS(char*, mendrel_keyboard_take_text, (), {
    const keyboard = Module.mendrelKeyboard;
    if (!keyboard || !keyboard.text) return 0;
    const size = lengthBytesUTF8(keyboard.text) + 1;
    const out = _malloc(size);
    stringToUTF8(keyboard.text, out, size);
    keyboard.text = "";
    return out;
});
EM_JS(int, mendrel_keyboard_take_backspaces, (), {
    const keyboard = Module.mendrelKeyboard;
    if (!keyboard) return 0;
    const count = keyboard.backspaces;
    keyboard.backspaces = 0;
    return count;
});
EM_JS(int, mendrel_keyboard_take_return, (), {
    const keyboard = Module.mendrelKeyboard;
    if (!keyboard || !keyboard.enter) return 0;
    keyboard.enter = false;
    return 1;
});

}  // namespace

void PageKeyboard::Frame(Platform::Input& input) {
    const bool wanted = SDL_IsTextInputActive() == SDL_TRUE;
    // The page is told only of changes, not every frame.
    if (wanted != _shown) {
        _shown = wanted;
        mendrel_keyboard_show(wanted ? 1 : 0);
    }
    // The text was allocated with _malloc on the JavaScript side, hence free as the deleter.
    const std::unique_ptr<char, decltype(&std::free)> text(mendrel_keyboard_take_text(), &std::free);
    if (text) input.TypeText(text.get());
    // Taken once, in the initialiser, because reading resets the count.
    for (int i = mendrel_keyboard_take_backspaces(); i > 0; --i) input.Backspace();
    if (mendrel_keyboard_take_return() != 0) input.ReturnDown();
}

}  // namespace Match3::App
