// A single-line text input of a screen-overlay canvas. A tap on its touch target (the Button on the
// same object, which also draws its background) focuses it; while focused it takes the frame's typed
// and pasted text (SDL text input, UTF-8) and backspaces, blinks a caret, and a tap elsewhere or the
// return key ends the focus. The limit counts characters, not bytes; a password field shows one dot
// per character. The placeholder label shows while the text is empty.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Scene/Component.h"
#include "Platform/Text/TextBlock.h"

namespace Match3::Platform {

class Button;
class TextLabel;

class InputField : public Component {
public:
    enum class ContentType { Standard, Password };

    static constexpr const char* MaskCharacter = "\xE2\x80\xA2";  // U+2022 BULLET
    static constexpr const char* Caret = "|";
    // Real seconds the caret stays shown, then hidden.
    static constexpr float CaretBlinkSeconds = 0.5f;

    const std::string& Text() const { return _text; }
    // Control characters are dropped and the rest is cut to the limit.
    void SetText(const std::string& utf8);
    // 0 means no limit.
    int CharacterLimit() const { return _limit; }
    void SetCharacterLimit(int limit);
    ContentType GetContentType() const { return _contentType; }
    void SetContentType(ContentType type) { _contentType = type; _dirty = true; }

    // The label that shows the text, and the one shown while the text is empty.
    void SetTextComponent(std::weak_ptr<TextLabel> label) { _label = std::move(label); _dirty = true; }
    void SetPlaceholder(std::weak_ptr<TextLabel> placeholder) { _placeholder = std::move(placeholder); _dirty = true; }
    std::shared_ptr<TextLabel> TextComponent() const { return _label.lock(); }

    bool IsFocused() const { return _focused; }
    void Focus();
    void Blur();

    // The text as shown, before the caret and before a long text is cut to the label's width:
    // the text itself, or one mask character per character.
    std::string Shown() const;

    // Runs after every change of the text by the player, in the order added.
    void AddValueChangedListener(std::function<void(const std::string&)> listener) {
        _changed.push_back(std::move(listener));
    }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void TakeTyping();
    void Refresh();
    void Changed();
    // The shown text without its first characters, so that it fits the label's width with the caret.
    std::string FitToLabel(const std::string& shown);

    std::string _text;
    int _limit = 0;
    ContentType _contentType = ContentType::Standard;
    std::weak_ptr<TextLabel> _label;
    std::weak_ptr<TextLabel> _placeholder;
    std::weak_ptr<Button> _target;
    std::vector<std::function<void(const std::string&)>> _changed;
    bool _focused = false;
    bool _caretShown = false;
    double _caretSince = 0.0;
    bool _dirty = true;
    std::string _fittedFrom;  // the last text FitToLabel cut, and what it gave
    std::string _fitted;
    float _fittedWidth = 0.0f;
    TextBlock _measure;  // measures what the label would draw, without touching the label's picture
};

}  // namespace Match3::Platform
