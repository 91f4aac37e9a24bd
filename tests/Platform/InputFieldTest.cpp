// The text input field: focus by tap, typing and backspace by characters, the limit in characters
// (not bytes), the password mask, the placeholder, paste, and the caret's blink on real time.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Engine/Engine.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Text/TextLabel.h"
#include "Platform/Text/Utf8.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasScaler.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/PointerEvents.h"
#include "Platform/UI/RectTransform.h"
#include "Support/TestSupport.h"

namespace Match3::Platform {
namespace {

constexpr float Frame = Platform::FixedStep;

TEST(Utf8Text, CountsAndCutsWholeCharacters) {
    const std::string turkish = "\xC5\x9F" "ek" "\xC3\xA7" "i";  // "şekçi": 5 characters, 7 bytes
    EXPECT_EQ(Utf8::Length(turkish), 5u);
    EXPECT_EQ(Utf8::Prefix(turkish, 1), "\xC5\x9F");
    EXPECT_EQ(Utf8::DropFront(turkish, 4), "i");
    std::string popped = "a\xF0\x9F\x98\x80";  // "a" and an emoji of 4 bytes
    Utf8::PopBack(popped);
    EXPECT_EQ(popped, "a");
    // Line breaks, tabs, other controls and malformed bytes go; letters stay.
    EXPECT_EQ(Utf8::Printable("a\nb\tc\x01" "d\xFF" "e\xC5"), "abcde");
    EXPECT_EQ(Utf8::Printable("\xED\xA0\x80x"), "x") << "a surrogate is not a character";
}

// A 540 x 960 headless screen (canvas scale 0.5) with a name field and a password field, each with
// its label and placeholder, and a plain button elsewhere to tap away on.
class InputFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.RegisterScene("Form", [](Scene&) {});
        engine.Boot("Form");
        canvas = engine.ActiveScene().CreateObject("Canvas");
        canvas->AddComponent<Canvas>()->SetSortOrder(80);
        canvas->AddComponent<CanvasScaler>();
        canvas->AddComponent<PointerEvents>();
        name = AddField({0.5f, 0.61f}, 20, InputField::ContentType::Standard, "Kullanici adi");
        password = AddField({0.5f, 0.51f}, 128, InputField::ContentType::Password, "Sifre");
        auto away = canvas->CreateChild("Away");
        auto rect = away->AddComponent<RectTransform>();
        rect->SetAnchor({0.5f, 0.2f});
        rect->SetSizeDelta({400.0f, 100.0f});
        away->AddComponent<Button>();
        engine.Step(Frame);
    }

    std::shared_ptr<InputField> AddField(Vec2 anchor, int limit, InputField::ContentType type, const char* hint) {
        auto node = canvas->CreateChild("Field");
        auto rect = node->AddComponent<RectTransform>();
        rect->SetAnchor(anchor);
        rect->SetSizeDelta({850.0f, 125.0f});
        const auto label = AddLabel(node, "");
        const auto placeholder = AddLabel(node, hint);
        auto field = node->AddComponent<InputField>();
        field->SetCharacterLimit(limit);
        field->SetContentType(type);
        field->SetTextComponent(label);
        field->SetPlaceholder(placeholder);
        return field;
    }
    static std::shared_ptr<TextLabel> AddLabel(const std::shared_ptr<GameObject>& parent, const char* text) {
        auto node = parent->CreateChild("Text");
        auto rect = node->AddComponent<RectTransform>();
        rect->SetSizeDelta({790.0f, 110.0f});
        auto label = node->AddComponent<TextLabel>();
        TextStyle style;
        style.fontSize = 40.0f;
        style.align = TextAlign::Left;
        label->SetStyle(style);
        label->SetText(text);
        return label;
    }

    // The centre of an element anchored at `anchor` on the 540 x 960 screen.
    static Vec2 At(Vec2 anchor) { return {540.0f * anchor.x, 960.0f * anchor.y}; }
    void Tap(Vec2 point) {
        engine.GetInput().PointerDown(point);
        engine.Step(Frame);
        engine.GetInput().PointerUp(point);
        engine.Step(Frame);
    }
    void Type(const std::string& text, int backspaces = 0) {
        engine.GetInput().TypeText(text);
        for (int i = 0; i < backspaces; ++i) engine.GetInput().Backspace();
        engine.Step(Frame);
    }
    static std::string LabelText(const InputField& field) { return field.TextComponent()->Text(); }
    static bool PlaceholderShown(const InputField& field) {
        return field.Object().GetTransform().Children().at(1)->ActiveSelf();
    }

    Testing::LogCapture log;
    Engine engine{EngineOptions{.headless = true, .renderEveryFrame = false}};
    std::shared_ptr<GameObject> canvas;
    std::shared_ptr<InputField> name;
    std::shared_ptr<InputField> password;
};

TEST_F(InputFieldTest, ATapFocusesOneFieldAndOnlyTheFocusedFieldTakesTyping) {
    Type("nobody");
    EXPECT_EQ(name->Text(), "");
    EXPECT_EQ(password->Text(), "");

    Tap(At({0.5f, 0.61f}));
    EXPECT_TRUE(name->IsFocused());
    EXPECT_FALSE(password->IsFocused());
    Type("deniz");
    EXPECT_EQ(name->Text(), "deniz");

    // Tapping the other field moves the focus; tapping a plain button or empty space ends it.
    Tap(At({0.5f, 0.51f}));
    EXPECT_FALSE(name->IsFocused());
    EXPECT_TRUE(password->IsFocused());
    Type("x");
    EXPECT_EQ(name->Text(), "deniz");
    EXPECT_EQ(password->Text(), "x");
    Tap(At({0.5f, 0.2f}));
    EXPECT_FALSE(password->IsFocused());
    Tap(At({0.5f, 0.51f}));
    Tap(At({0.5f, 0.9f}));
    EXPECT_FALSE(password->IsFocused());
    // The return key ends it too.
    Tap(At({0.5f, 0.61f}));
    engine.GetInput().ReturnDown();
    engine.Step(Frame);
    EXPECT_FALSE(name->IsFocused());
    // The field's touch target keeps still under a press.
    engine.GetInput().PointerDown(At({0.5f, 0.61f}));
    for (int i = 0; i < 10; ++i) engine.Step(Frame);
    EXPECT_EQ(name->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(InputFieldTest, MovingTheFocusInOneQuickTapKeepsThePlatformTextInputOn) {
    Tap(At({0.5f, 0.61f}));
    EXPECT_EQ(SDL_IsTextInputActive(), SDL_TRUE);
    // Press and release in one frame: the new field takes the focus before the old one sees the press.
    engine.GetInput().PointerDown(At({0.5f, 0.51f}));
    engine.GetInput().PointerUp(At({0.5f, 0.51f}));
    engine.Step(Frame);
    EXPECT_FALSE(name->IsFocused());
    EXPECT_TRUE(password->IsFocused());
    EXPECT_EQ(SDL_IsTextInputActive(), SDL_TRUE);
    Type("ok");
    EXPECT_EQ(password->Text(), "ok");
    Tap(At({0.5f, 0.2f}));
    EXPECT_EQ(SDL_IsTextInputActive(), SDL_FALSE) << "off once no field has the focus";
}

TEST_F(InputFieldTest, TheLimitCountsCharactersNotBytes) {
    Tap(At({0.5f, 0.61f}));
    // 19 two-byte letters and then three more characters: only one of them still fits.
    std::string nineteen;
    for (int i = 0; i < 19; ++i) nineteen += "\xC5\x9F";
    Type(nineteen);
    Type("\xC3\xB6" "ab");
    EXPECT_EQ(Utf8::Length(name->Text()), 20u);
    EXPECT_EQ(name->Text(), nineteen + "\xC3\xB6");
    // Backspace removes whole characters: two presses, two letters, four bytes.
    Type("", 2);
    EXPECT_EQ(name->Text(), Utf8::Prefix(nineteen, 18));
    // More backspaces than characters leave an empty text.
    Type("", 40);
    EXPECT_EQ(name->Text(), "");
    // SetText obeys the limit as well.
    name->SetText(std::string(30, 'a'));
    EXPECT_EQ(name->Text(), std::string(20, 'a'));
}

TEST_F(InputFieldTest, PasteTakesOneLineUpToTheLimit) {
    std::vector<std::string> changes;
    name->AddValueChangedListener([&changes](const std::string& text) { changes.push_back(text); });
    Tap(At({0.5f, 0.61f}));
    engine.GetInput().Paste("kaptan\r\nderya 1234567890123");
    engine.Step(Frame);
    EXPECT_EQ(name->Text(), "kaptanderya 12345678") << "line breaks dropped, cut at 20 characters";
    // One change for the paste; typing at the limit changes nothing and tells nobody.
    Type("z");
    EXPECT_EQ(changes, std::vector<std::string>{"kaptanderya 12345678"});
}

TEST_F(InputFieldTest, APasswordShowsOneDotPerCharacterAndTheTextStaysAsTyped) {
    Tap(At({0.5f, 0.51f}));
    Type("g\xC3\xBC\xC3\xA7lu");  // "güçlu": 5 characters
    EXPECT_EQ(password->Text(), "g\xC3\xBC\xC3\xA7lu");
    std::string dots;
    for (int i = 0; i < 5; ++i) dots += InputField::MaskCharacter;
    EXPECT_EQ(password->Shown(), dots);
    EXPECT_EQ(LabelText(*password).find("g"), std::string::npos) << "the typed letters never reach the label";
    EXPECT_EQ(LabelText(*password).substr(0, dots.size()), dots);
    // A long password shows only its end, so the caret stays in the box.
    std::string longer(100, 'x');
    Type(longer);
    EXPECT_EQ(Utf8::Length(password->Text()), 105u);
    const std::size_t shown = Utf8::Length(LabelText(*password));
    EXPECT_GT(shown, 10u);
    EXPECT_LT(shown, 60u);
}

TEST_F(InputFieldTest, ThePlaceholderShowsOnlyWhileTheTextIsEmpty) {
    EXPECT_TRUE(PlaceholderShown(*name));
    Tap(At({0.5f, 0.61f}));
    Type("a");
    EXPECT_FALSE(PlaceholderShown(*name));
    Type("", 1);
    EXPECT_TRUE(PlaceholderShown(*name));
    name->SetText("b");
    engine.Step(Frame);
    EXPECT_FALSE(PlaceholderShown(*name));
}

TEST_F(InputFieldTest, TheCaretBlinksOnRealTimeWhileFocusedOnly) {
    Tap(At({0.5f, 0.61f}));
    Type("ada");
    EXPECT_EQ(LabelText(*name), std::string("ada") + InputField::Caret);
    // Blinking goes on while the game's time stands still.
    engine.GetTime().SetTimeScale(0.0f);
    bool hidden = false;
    bool shownAgain = false;
    for (int i = 0; i < 90; ++i) {
        engine.Step(Frame);
        if (LabelText(*name) == "ada") hidden = true;
        if (hidden && LabelText(*name) == std::string("ada") + InputField::Caret) shownAgain = true;
    }
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(shownAgain);
    Tap(At({0.5f, 0.2f}));
    EXPECT_EQ(LabelText(*name), "ada") << "no caret without focus";
}

}  // namespace
}  // namespace Match3::Platform
