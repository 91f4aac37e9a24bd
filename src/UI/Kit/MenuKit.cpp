// The menu builders: rectangles, labels, buttons and their looks, the dimmer and the framed panel.
#include "UI/Kit/MenuKit.h"

#include "Data/AccountState.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Text/TextLabel.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "UI/ButtonFeel.h"
#include "UI/Kit/ButtonSprites.h"
#include "UI/PurchaseButton.h"
#include "UI/ShapeLayout.h"

namespace Match3::UI {

using Platform::Color;
using Platform::GameObject;
using Platform::Vec2;

namespace {

// Reference units a button's label is narrower and lower than the button.
constexpr float LabelInset = 20.0f;

// Builds menu parts from scene nodes and components, with flat colours standing in where a picture
// fails to load. Rect makes the node most builders start from, and both kinds of button pass
// through Clickable, so they share the press feel and the rules for ignoring clicks. Mark and Icon
// add named children to a finished button, and Marked and ButtonLabel find such parts again by
// searching its direct children, so child names and layout matter to later calls.
void AddCap(const std::shared_ptr<GameObject>& button, const Platform::SpriteRef& half, bool right) {
    auto cap = button->CreateChild("Cap");
    auto rect = cap->AddComponent<Platform::RectTransform>();
    // The left cap covers the left half of the button and the right cap the other, so they meet in
    // the middle at any width.
    rect->SetAnchors(right ? Vec2{0.5f, 0.0f} : Vec2{0.0f, 0.0f}, right ? Vec2{1.0f, 1.0f} : Vec2{0.5f, 1.0f});
    rect->SetSizeDelta({});
    // Flipping the node horizontally lets one half picture serve both ends.
    if (right) cap->GetTransform().SetLocalScale({-1.0f, 1.0f, 1.0f});
    auto image = cap->AddComponent<Platform::Image>();
    image->SetSprite(half);
    image->SetType(Platform::ImageType::Sliced);
    image->SetRaycastTarget(false);
}

// The button on `node`, its press feel, and a click that runs `action` unless a request is in flight.
std::shared_ptr<Platform::Button> Clickable(const std::shared_ptr<GameObject>& node, std::function<void()> action) {
    auto button = node->AddComponent<Platform::Button>();
    button->SetColor({0.0f, 0.0f, 0.0f, 0.0f});  // the image draws the picture
    node->AddComponent<ButtonFeel>();
    button->AddClickListener([action = std::move(action), weak = std::weak_ptr(node)] {
        // A click while an account request is in flight is ignored, and a purchase's also while a
        // lost reply waits for its retry.
        const auto self = weak.lock();
        // An empty action leaves the button without effect. The node is captured weakly because it
        // owns the button that stores this listener; a strong pointer would make it keep itself
        // alive.
        if (action && self && !Data::AccountState::Busy() && !PurchaseButton::Refuses(*self)) action();
    });
    return button;
}

}  // namespace

// Both anchors sit on one point, so the size delta is the node's actual size.
std::shared_ptr<GameObject> MenuKit::Rect(const std::string& name, const std::shared_ptr<GameObject>& parent,
                                          Vec2 anchor, Vec2 size) {
    auto node = parent->CreateChild(name);
    auto rect = node->AddComponent<Platform::RectTransform>();
    rect->SetAnchor(anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition({});
    return node;
}

// The tall placement only provides the starting rectangle; PlaceByShape then receives both
// placements.
std::shared_ptr<GameObject> MenuKit::Shaped(const std::string& name, const std::shared_ptr<GameObject>& parent,
                                            const Platform::RectPlacement& tall, const Platform::RectPlacement& wide) {
    auto node = Rect(name, parent, tall.anchorMin, tall.sizeDelta);
    PlaceByShape(*node, tall, wide);
    return node;
}

std::shared_ptr<Platform::TextLabel> MenuKit::Label(const std::shared_ptr<GameObject>& parent, const std::string& value,
                                                    Vec2 anchor, Vec2 size, float font, Color colour, bool bold) {
    auto label = Rect("Text", parent, anchor, size)->AddComponent<Platform::TextLabel>();
    label->SetStyle({.fontSize = font, .bold = bold, .color = colour});
    label->SetText(value);
    return label;
}

// Picks one of three looks: the action sheet as a single sliced picture, else the plain sheet as
// two mirrored caps, else a flat green. The label is added last, as later children lie in front.
std::shared_ptr<Platform::Button> MenuKit::Button(const std::shared_ptr<GameObject>& parent, const std::string& value,
                                                  Vec2 anchor, Vec2 size, std::function<void()> action) {
    auto node = Rect("Button", parent, anchor, size);
    // The image is the touch target; the pictures lie on it.
    auto image = node->AddComponent<Platform::Image>();
    // Stays transparent when the caps draw the button; the other two looks set a colour again
    // below.
    image->SetColor({0.0f, 0.0f, 0.0f, 0.0f});

    const auto plain = Platform::Sprite::Load("Mendrel/Button");
    const auto sheet = Platform::Sprite::Load("Mendrel/ActionButton");
    // The action sheet wins when both load; the plain one is only the fallback.
    if (sheet) {
        image->SetSprite(ButtonSprites::Modern(sheet));
        image->SetColor(White);
    } else if (plain) {
        const auto half = ButtonSprites::Half(plain);
        AddCap(node, half, false);
        AddCap(node, half, true);
    } else {
        image->SetColor(FallbackGreen);
    }

    auto button = Clickable(node, std::move(action));
    // A button 300 by 120 gets a 280 by 100 label in size 30; from a height of 140 the font is 38.
    // The light text goes with the action sheet only, the other looks taking the fallback label
    // colour.
    Label(node, value, {0.5f, 0.5f}, {size.x - LabelInset, size.y - LabelInset}, size.y < 140.0f ? 30.0f : 38.0f,
          sheet ? White : FallbackLabel);
    return button;
}

std::shared_ptr<Platform::Button> MenuKit::Button(const std::shared_ptr<GameObject>& parent, const std::string& value,
                                                  float x, float y, float width, float height,
                                                  std::function<void()> action) {
    return Button(parent, value, Vec2{x, y}, Vec2{width, height}, std::move(action));
}

// The picture hangs from the node's top edge and the label stands on its bottom edge. As the node
// is as tall as both together, they fill it without overlapping.
std::shared_ptr<Platform::Button> MenuKit::RoundButton(const std::shared_ptr<GameObject>& parent,
                                                       const std::string& value, const char* picture, Vec2 anchor,
                                                       float diameter, std::function<void()> action) {
    // The node spans the picture and the label under it, so both take the touch.
    auto node = Rect("Button", parent, anchor, {diameter, diameter + CaptionHeight});
    auto target = node->AddComponent<Platform::Image>();
    // Invisible, yet it remains the touch target for the whole node, which is why the face below
    // turns its own raycast off.
    target->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    auto face = Rect("Face", node, {0.5f, 1.0f}, {diameter, diameter});
    face->GetComponent<Platform::RectTransform>()->SetPivot({0.5f, 1.0f});
    auto image = face->AddComponent<Platform::Image>();
    image->SetRaycastTarget(false);
    if (auto sprite = Platform::Sprite::Load(picture)) {
        image->SetSprite(std::move(sprite));
        // The face is square, so a picture of another shape would be stretched without this.
        image->SetPreserveAspect(true);
    } else {
        image->SetColor(FallbackGreen);
    }
    auto button = Clickable(node, std::move(action));
    // The label may be wider than the picture: a diameter of 150 gives it 190, so a longer caption
    // sticks out by 20 on either side.
    auto label = Label(node, value, {0.5f, 0.0f}, {diameter + 2.0f * LabelInset, CaptionHeight}, 26.0f, White, true);
    label->Object().GetComponent<Platform::RectTransform>()->SetPivot({0.5f, 0.0f});
    label->SetOutline({0.02f, 0.05f, 0.12f, 1.0f}, 0.15f);
    return button;
}

std::shared_ptr<Platform::Button> MenuKit::ShapedButton(const std::shared_ptr<GameObject>& parent,
                                                        const std::string& value, const Platform::RectPlacement& tall,
                                                        const Platform::RectPlacement& wide,
                                                        std::function<void()> action) {
    // The label inside is sized from the tall placement here.
    auto button = Button(parent, value, tall.anchorMin, tall.sizeDelta, std::move(action));
    PlaceByShape(button->Object(), tall, wide);
    return button;
}

void MenuKit::Quiet(Platform::Button& button) {
    const auto image = button.Object().GetComponent<Platform::Image>();
    // Only a button whose own image carries a sprite is tinted. With caps or the flat fallback
    // there is none, and a tint on the transparent image under the caps would show as a plain
    // rectangle. The button's click is left as it is.
    if (image && image->GetSprite()) image->SetColor(QuietTint);
}

// The frame is built on the first call that marks the button and afterwards only shown or hidden,
// so repeated calls don't pile up bars.
void MenuKit::Mark(Platform::Button& button, bool marked) {
    std::shared_ptr<GameObject> frame;
    for (const auto& child : button.GetTransform().Children()) {
        if (child->Name() == MarkName) frame = child;
    }
    if (!frame) {
        // Unmarking a button that was never marked creates nothing.
        if (!marked) return;
        frame = button.Object().CreateChild(MarkName);
        auto rect = frame->AddComponent<Platform::RectTransform>();
        rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect->SetSizeDelta({});
        // Four bars along the button's edges, just outside its picture.
        constexpr float Bar = 9.0f;
        // Each pair holds the two anchors of one edge, in the order top, bottom, left, right.
        const std::pair<Vec2, Vec2> edges[] = {{{0.0f, 1.0f}, {1.0f, 1.0f}}, {{0.0f, 0.0f}, {1.0f, 0.0f}},
                                               {{0.0f, 0.0f}, {0.0f, 1.0f}}, {{1.0f, 0.0f}, {1.0f, 1.0f}}};
        for (const auto& [from, to] : edges) {
            auto bar = frame->CreateChild("Bar");
            auto place = bar->AddComponent<Platform::RectTransform>();
            place->SetAnchors(from, to);
            const bool across = from.y == to.y;
            // The size delta adds to the stretched length, so a bar runs 18 units longer than its
            // edge and covers the corners: a button 300 wide gets a top bar 318 by 9.
            place->SetSizeDelta(across ? Vec2{2.0f * Bar, Bar} : Vec2{Bar, 2.0f * Bar});
            auto image = bar->AddComponent<Platform::Image>();
            image->SetColor(MarkGold);
            image->SetRaycastTarget(false);
        }
    }
    // An unchanged state is left alone, so SetActive runs only on a real switch.
    if (frame->ActiveSelf() != marked) frame->SetActive(marked);
}

// A missing frame and a hidden one both read as unmarked.
bool MenuKit::Marked(const Platform::Button& button) {
    for (const auto& child : button.GetTransform().Children()) {
        if (child->Name() == MarkName) return child->ActiveSelf();
    }
    return false;
}

// Returns the first direct child with a text label; caps, icons and the mark frame carry none, so
// they are passed over. The result is null when there is no label.
std::shared_ptr<Platform::TextLabel> MenuKit::ButtonLabel(const Platform::Button& button) {
    for (const auto& child : button.GetTransform().Children()) {
        if (auto label = child->GetComponent<Platform::TextLabel>()) return label;
    }
    return nullptr;
}

void MenuKit::Icon(Platform::Button& button, const char* picture) {
    auto sprite = Platform::Sprite::Load(picture);
    // Leaves before anything is touched, so without the picture the label keeps its full width.
    if (!sprite) return;
    constexpr float Size = 78.0f;
    auto icon = button.Object().CreateChild(IconName);
    auto rect = icon->AddComponent<Platform::RectTransform>();
    rect->SetAnchor({0.0f, 0.5f});
    rect->SetSizeDelta({Size, Size});
    // Half the size plus 18 puts the icon's centre 57 units in from the button's left edge, which
    // leaves an 18 unit margin beside it.
    rect->SetAnchoredPosition({Size * 0.5f + 18.0f, 0.0f});
    auto image = icon->AddComponent<Platform::Image>();
    image->SetSprite(std::move(sprite));
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    if (const auto label = ButtonLabel(button)) {
        // The label stretches with the button, so it stays beside the picture where the button's
        // size follows the window's shape.
        auto place = label->Object().GetComponent<Platform::RectTransform>();
        place->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        // On stretched anchors a negative delta shrinks: a button 400 wide leaves the label 302,
        // and the shift below moves it 39 to the right, away from the icon.
        place->SetSizeDelta({-LabelInset - Size, -LabelInset});
        place->SetAnchoredPosition({Size * 0.5f, 0.0f});
    }
}

std::shared_ptr<Platform::Image> MenuKit::Dimmer(const std::shared_ptr<GameObject>& parent, const std::string& name,
                                                 Color colour) {
    auto node = parent->CreateChild(name);
    auto rect = node->AddComponent<Platform::RectTransform>();
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({});
    rect->SetAnchoredPosition({});
    auto image = node->AddComponent<Platform::Image>();
    image->SetColor(colour);
    // The dimmer covers its whole parent and catches touches, so they don't reach what lies behind
    // it.
    image->SetRaycastTarget(true);
    return image;
}

// The panel is a child of the backdrop, so the first of the returned pair holds the whole dialog
// and the second is where its contents go.
std::pair<std::shared_ptr<GameObject>, std::shared_ptr<GameObject>> MenuKit::FramedPanel(
    const std::string& name, const std::shared_ptr<GameObject>& parent, const PanelLook& look) {
    auto backdrop = Dimmer(parent, name, look.backdrop)->Object().shared_from_this();
    auto panel = Rect("Panel", backdrop, look.anchor, look.size);
    panel->GetComponent<Platform::RectTransform>()->SetFitMargin(DialogMargin);
    // The dimmer takes the touches; the panel is only a picture under the dialog's contents.
    auto picture = panel->AddComponent<Platform::Image>();
    picture->SetRaycastTarget(false);
    if (auto sprite = Platform::Sprite::Load("Mendrel/Panel")) {
        picture->SetSprite(std::move(sprite));
        picture->SetType(Platform::ImageType::Sliced);
    } else {
        // The look's fallback colour is used only when the panel picture can't be loaded.
        picture->SetColor(look.fallback);
    }
    return {backdrop, panel};
}

}  // namespace Match3::UI
