// The bar's layout and its texts.
#include "UI/ModernHud.h"

#include "Core/EventBus.h"
#include "Core/LevelSceneCoordinator.h"
#include "Core/ServiceLocator.h"
#include "Core/TransitionManager.h"
#include "Data/SaveSystem.h"
#include "GameLogic/MoveCounter.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Scene/Scene.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasScaler.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "UI/Kit/MenuKit.h"
#include "UI/ShapeLayout.h"

namespace Match3::UI {

using Platform::Color;
using Platform::GameObject;
using Platform::Vec2;

namespace {

constexpr Color Outline{0.02f, 0.05f, 0.12f, 1.0f};
// The moves left stand out: the largest text of the bar.
constexpr float MovesFont = 70.0f;
// Shared by the tall and the wide placement, so the moves text keeps its box when the window
// changes shape.
constexpr Vec2 MovesSize{300.0f, 200.0f};
constexpr float LevelFont = 38.0f;

// An element's place: an anchor, and an offset from it in reference units.
struct Place {
    Vec2 anchor;
    Vec2 offset{};
};

std::shared_ptr<GameObject> Element(const std::shared_ptr<GameObject>& parent, Place place, Vec2 size) {
    auto node = parent->CreateChild(ModernHud::ElementName);
    auto rect = node->AddComponent<Platform::RectTransform>();
    rect->SetAnchor(place.anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(place.offset);
    return node;
}

std::shared_ptr<Platform::Image> Bar(const std::shared_ptr<GameObject>& parent, Vec2 anchor, Vec2 size, Color colour) {
    auto image = Element(parent, {anchor}, size)->AddComponent<Platform::Image>();
    image->SetColor(colour);
    // The bar is only a backdrop, so it must not catch touches meant for something else.
    image->SetRaycastTarget(false);
    return image;
}

std::shared_ptr<Platform::TextLabel> Text(const std::shared_ptr<GameObject>& parent, Place place, Vec2 size, float font,
                                          Color colour) {
    auto label = Element(parent, place, size)->AddComponent<Platform::TextLabel>();
    label->SetStyle({.fontSize = font, .bold = true, .display = true, .color = colour});
    label->SetOutline(Outline, 0.12f);
    return label;
}

}  // namespace

std::string ModernHud::LevelText(int number) {
    std::string text = "BOLUM " + std::to_string(number);
    if (number % 5 == 0) text += "  \u00B7  ZOR";
    return text;
}

std::shared_ptr<Platform::Button> ModernHud::PauseButton(const std::shared_ptr<GameObject>& parent,
                                                         std::function<void()> action) {
    auto button = MenuKit::RoundButton(parent, PauseLabel, PausePicture, {0.5f, 1.0f}, PauseDiameter, std::move(action));
    // The box is higher than it is wide, to make room for the caption under the round picture.
    // Both placements use it, so a change of shape moves the button without resizing it.
    const Vec2 size{PauseDiameter, PauseDiameter + MenuKit::CaptionHeight};
    // No wide scale is passed, so the layout leaves the button's own scale alone. In a wide window
    // the centre lies at 220, half of the 440 unit column.
    PlaceByShape(button->Object(), PlaceAt({0.5f, 1.0f}, {PauseX, PauseY}, size),
                 PlaceAt({0.0f, 1.0f}, {ShapeLayout::SideWidth * 0.5f, WidePauseY}, size));
    return button;
}

void ModernHud::OnEnable() {
    // This can run again when the component is re-enabled, and the subscription is kept until
    // OnDestroy. Without the check a second one would be added and each change of moves handled
    // twice.
    if (!subscriptions.Empty()) return;
    subscriptions.Add(Core::EventBus::Subscribe(this, &ModernHud::Moves));
}

void ModernHud::OnDestroy() {
    // The bar is a separate child object, so it has to be destroyed explicitly when only this
    // component is removed.
    if (auto bar = root.lock()) bar->Destroy();
    subscriptions.Reset();
}

void ModernHud::Start() {
    // The component is attached in other scenes too. There it stays without a bar, and the empty
    // label pointer makes ShowMoves do nothing.
    if (GetEngine().ActiveScene().Name() != Core::TransitionManager::LevelSceneName) return;
    Build();
}

void ModernHud::Build() {
    auto bar = Object().CreateChild(RootName);
    bar->AddComponent<Platform::Canvas>()->SetSortOrder(SortOrder);
    auto scaler = bar->AddComponent<Platform::CanvasScaler>();
    scaler->SetReferenceResolution(Platform::CanvasScaler::DefaultReference);
    scaler->SetMatchWidthOrHeight(0.5f);
    root = bar;

    // A tall window: the bar spans the top, its texts keep their places from the top centre. A wide
    // window: the bar is the column left of the board, its texts stacked down it.
    auto top = Bar(bar, {0.5f, 1.0f}, {0.0f, BarHeight}, {0.045f, 0.11f, 0.22f, 1.0f});
    // The anchors below stretch from the left edge to the right, so a width of 0 means the full
    // width of the canvas. The pivot on the top edge makes all 310 units hang downwards; a centred
    // pivot would push half of them off the screen.
    Platform::RectPlacement tallBar = PlaceAt({0.5f, 1.0f}, {}, {0.0f, BarHeight});
    tallBar.anchorMin = {0.0f, 1.0f};
    tallBar.anchorMax = {1.0f, 1.0f};
    tallBar.pivot = {0.5f, 1.0f};
    // The same idea turned on its side: the height of 0 stretches with the anchors, and the pivot
    // on the left edge keeps the whole column inside the window.
    Platform::RectPlacement wideBar = PlaceAt({0.0f, 0.5f}, {}, {ShapeLayout::SideWidth, 0.0f});
    wideBar.anchorMin = {0.0f, 0.0f};
    wideBar.anchorMax = {0.0f, 1.0f};
    wideBar.pivot = {0.0f, 0.5f};
    PlaceByShape(top->Object(), tallBar, wideBar);
    // The rule is a child of the bar, so its anchors refer to the bar's edges and it follows the
    // bar into either shape.
    auto rule = Bar(top->Object().shared_from_this(), {0.5f, 0.0f}, {0.0f, RuleHeight}, {0.94f, 0.74f, 0.32f, 1.0f});
    Platform::RectPlacement tallRule = PlaceAt({0.5f, 0.0f}, {}, {0.0f, RuleHeight});
    tallRule.anchorMin = {0.0f, 0.0f};
    tallRule.anchorMax = {1.0f, 0.0f};
    // In the column the rule moves to the right edge, the side facing the board, and RuleHeight
    // becomes its width.
    Platform::RectPlacement wideRule = PlaceAt({1.0f, 0.5f}, {}, {RuleHeight, 0.0f});
    wideRule.anchorMin = {1.0f, 0.0f};
    wideRule.anchorMax = {1.0f, 1.0f};
    PlaceByShape(rule->Object(), tallRule, wideRule);

    // Text takes one anchor point, so anchorMin alone is enough only while the tall placement
    // comes from PlaceAt, which sets both corners alike. PlaceByShape then corrects the place at
    // once if the window is wide.
    const auto text = [&bar](Platform::RectPlacement tall, Platform::RectPlacement wide, float font, Color colour) {
        auto label = Text(bar, {tall.anchorMin, tall.anchoredPosition}, tall.sizeDelta, font, colour);
        PlaceByShape(label->Object(), tall, wide);
        return label;
    };
    const float side = ShapeLayout::SideWidth * 0.5f;
    // In a tall window the boxes sit side by side, measured from the top centre: the level line
    // spans -520 to -120, the moves -110 to 190 and the pause button 345 to 495. Only 10 units
    // separate the first two, so a wider box or a shifted centre can make them overlap.
    auto levelLabel = text(PlaceAt({0.5f, 1.0f}, {LevelX, MovesY}, {400.0f, 110.0f}),
                           PlaceAt({0.0f, 1.0f}, {side, WideLevelY}, {ShapeLayout::SideWidth - 20.0f, 85.0f}), LevelFont,
                           {1.0f, 0.86f, 0.43f, 1.0f});
    moves = text(PlaceAt({0.5f, 1.0f}, {MovesX, MovesY}, MovesSize),
                 PlaceAt({0.0f, 0.5f}, {side, WideMovesY}, MovesSize), MovesFont, {1.0f, 1.0f, 1.0f, 1.0f});
    levelLabel->SetText(LevelText(Core::LevelSceneCoordinator::PlayedLevel(GetEngine())));
    level = levelLabel;

    std::shared_ptr<GameLogic::MoveCounter> counter;
    // A change sent before the labels existed was dropped by ShowMoves, so the current count is
    // fetched once here. With no counter registered yet, the text stays empty until the next
    // MovesChangedEvent.
    if (Core::ServiceLocator::TryGet(counter) && counter) ShowMoves(counter->MovesRemaining());
}

void ModernHud::ShowMoves(std::int32_t remaining) {
    // The subscription starts in OnEnable, but the label is made in Build, so an event may find no
    // label yet.
    if (auto label = moves.lock()) label->SetText("HAMLE\n" + std::to_string(remaining));
}

void ModernHud::Moves(const Core::MovesChangedEvent& e) { ShowMoves(e.Remaining); }

}  // namespace Match3::UI
