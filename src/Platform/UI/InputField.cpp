// Focus, typing, the caret and the password mask of a text input.
#include "Platform/UI/InputField.h"

#include <SDL.h>

#include "Platform/Engine/Engine.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Text/TextLabel.h"
#include "Platform/Text/Utf8.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/PointerEvents.h"
#include "Platform/UI/RectTransform.h"

namespace Match3::Platform {
namespace {

// Text input on the platform: on a phone this raises the on-screen keyboard.
void PlatformTextInput(bool on) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

// The one focused field: the platform's text input is one switch for all of them, so a field that
// loses the focus to another must not turn it off.
std::weak_ptr<InputField>& FocusOwner() {
    static std::weak_ptr<InputField> owner;
    return owner;
}

}  // namespace

void InputField::Awake() {
    auto target = Object().GetComponent<Button>();
    if (!target) {
        // Only a touch target: the field's own image (if any) draws its background.
        target = Object().AddComponent<Button>();
        target->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    }
    target->AddClickListener([self = Handle<InputField>()] {
        if (const auto field = self.lock(); field && field->IsAlive()) field->Focus();
    });
    _target = target;
    Refresh();
}

void InputField::SetText(const std::string& utf8) {
    std::string text = Utf8::Printable(utf8);
    if (_limit > 0) text = Utf8::Prefix(text, static_cast<std::size_t>(_limit));
    _text = std::move(text);
    _dirty = true;
}

void InputField::SetCharacterLimit(int limit) {
    _limit = limit < 0 ? 0 : limit;
    SetText(_text);
}

void InputField::Focus() {
    if (_focused || !IsActiveAndEnabled()) return;
    if (const auto previous = FocusOwner().lock(); previous && previous.get() != this) previous->Blur();
    FocusOwner() = Handle<InputField>();
    _focused = true;
    _caretShown = true;
    _caretSince = GetEngine().GetTime().RealTime();
    _dirty = true;
    PlatformTextInput(true);
}

void InputField::Blur() {
    if (!_focused) return;
    _focused = false;
    _caretShown = false;
    _dirty = true;
    if (FocusOwner().lock().get() == this) {
        FocusOwner().reset();
        PlatformTextInput(false);
    }
}

void InputField::OnDisable() { Blur(); }

std::string InputField::Shown() const {
    if (_contentType != ContentType::Password) return _text;
    std::string masked;
    const std::size_t count = Utf8::Length(_text);
    for (std::size_t i = 0; i < count; ++i) masked += MaskCharacter;
    return masked;
}

void InputField::Update() {
    if (_focused) {
        const Input& input = GetEngine().GetInput();
        // A press anywhere but on this field ends the focus (the field's own tap refocuses it).
        if (input.PointerPressedThisFrame()) {
            const auto dispatcher = GetEngine().FindFirst<PointerDispatcher>();
            const auto under = dispatcher ? dispatcher->ButtonAt(input.PointerPosition()) : nullptr;
            if (under != _target.lock()) Blur();
        }
    }
    if (_focused) {
        TakeTyping();
        const double now = GetEngine().GetTime().RealTime();
        if (now - _caretSince >= CaretBlinkSeconds) {
            _caretShown = !_caretShown;
            _caretSince = now;
            _dirty = true;
        }
        if (GetEngine().GetInput().ReturnPressedThisFrame()) Blur();
    }
    if (_dirty) Refresh();
}

void InputField::TakeTyping() {
    const Input& input = GetEngine().GetInput();
    bool changed = false;
    for (int i = 0; i < input.BackspacesThisFrame() && !_text.empty(); ++i) {
        Utf8::PopBack(_text);
        changed = true;
    }
    if (!input.TextThisFrame().empty()) {
        const std::string typed = Utf8::Printable(input.TextThisFrame());
        std::string text = _text + typed;
        if (_limit > 0) text = Utf8::Prefix(text, static_cast<std::size_t>(_limit));
        if (text != _text) {
            _text = std::move(text);
            changed = true;
        }
    }
    if (changed) {
        // Typing keeps the caret in sight.
        _caretShown = true;
        _caretSince = GetEngine().GetTime().RealTime();
        Changed();
    }
}

void InputField::Changed() {
    _dirty = true;
    // A copy: a listener may add listeners.
    const auto listeners = _changed;
    for (const auto& listener : listeners) {
        if (listener) listener(_text);
    }
}

std::string InputField::FitToLabel(const std::string& shown) {
    const auto label = _label.lock();
    const auto layout = label ? label->Object().GetComponent<RectTransform>() : nullptr;
    if (!layout || shown.empty()) return shown;
    const float width = layout->Placement().sizeDelta.x;
    if (width <= 0.0f) return shown;
    if (shown == _fittedFrom && width == _fittedWidth && _measure.Style() == label->Style()) return _fitted;
    _measure.SetStyle(label->Style());
    _fittedFrom = shown;
    _fittedWidth = width;
    // Cut whole characters from the front until the text and the caret fit; a halving search keeps
    // it to a few measurements for a long password.
    const auto fits = [&](std::size_t dropped) {
        _measure.SetText(Utf8::DropFront(shown, dropped) + Caret);
        return _measure.PreferredSize(1.0f).x <= width;
    };
    if (fits(0)) return _fitted = shown;
    std::size_t low = 0;                        // does not fit
    std::size_t high = Utf8::Length(shown);     // fits (only the caret is left)
    while (high - low > 1) {
        const std::size_t middle = (low + high) / 2;
        if (fits(middle)) {
            high = middle;
        } else {
            low = middle;
        }
    }
    return _fitted = Utf8::DropFront(shown, high);
}

void InputField::Refresh() {
    _dirty = false;
    if (const auto placeholder = _placeholder.lock()) placeholder->Object().SetActive(_text.empty());
    const auto label = _label.lock();
    if (!label) return;
    label->SetWrapToRect(false);
    std::string shown = FitToLabel(Shown());
    if (_focused && _caretShown) shown += Caret;
    label->SetText(std::move(shown));
}

}  // namespace Match3::Platform
