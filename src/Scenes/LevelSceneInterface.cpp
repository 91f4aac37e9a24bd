// The level scene's goal strip and popups.
#include "Scenes/LevelSceneInterface.h"

#include <memory>
#include <string>
#include <vector>

#include "Platform/Render/Sprite.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Text/TextLabel.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasScaler.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/PointerEvents.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/RowLayout.h"
#include "UI/EconomyOverlay.h"
#include "UI/GoalEntryUI.h"
#include "UI/Kit/MenuKit.h"
#include "UI/LevelUIController.h"
#include "UI/ShapeLayout.h"

namespace Match3::Scenes {
namespace {

using Platform::Color;
using Platform::GameObject;
using Platform::Vec2;
using UI::EconomyOverlay;

constexpr Color Gold{1.0f, 0.88f, 0.35f, 1.0f};
constexpr Color White{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color Outline{0.22f, 0.1f, 0.36f, 1.0f};

// Builds the root object of one interface layer; a higher order draws over a lower one, so the
// popups at 110 cover the goal strip at 76.
std::shared_ptr<GameObject> MakeCanvas(Platform::Scene& scene, const std::string& name, int order, bool touches) {
    auto root = scene.CreateObject(name);
    root->AddComponent<Platform::Canvas>()->SetSortOrder(order);
    auto scaler = root->AddComponent<Platform::CanvasScaler>();
    scaler->SetReferenceResolution(Platform::CanvasScaler::DefaultReference);
    // LevelInterfaceInsets computes its scale from the same default reference and the same 0.5.
    // Change one without the other and the space reserved for the board no longer agrees with the
    // strip drawn here.
    scaler->SetMatchWidthOrHeight(0.5f);
    // Only the popup canvas asks for this; the goal strip has nothing to press.
    if (touches) root->AddComponent<Platform::PointerEvents>();
    return root;
}

std::shared_ptr<Platform::Image> Picture(const std::shared_ptr<GameObject>& parent, const std::string& name,
                                         Vec2 anchor, Vec2 size, const std::string& sprite) {
    auto image = EconomyOverlay::Rect(name, parent, anchor, size)->AddComponent<Platform::Image>();
    image->SetSprite(Platform::Sprite::Load(sprite));
    image->SetPreserveAspect(true);
    // Pictures are decoration, so they must not catch a touch meant for what lies behind them.
    image->SetRaycastTarget(false);
    return image;
}

std::shared_ptr<Platform::TextLabel> Heading(const std::shared_ptr<GameObject>& parent, const std::string& text,
                                             Vec2 anchor, Vec2 size, float font, Color colour) {
    auto label = EconomyOverlay::Label(parent, text, anchor, size, font, colour);
    // The style is a copy taken from the label, so the font settings already made stay, and the
    // two changed flags count only once SetStyle hands the copy back.
    Platform::TextStyle style = label->Style();
    style.bold = true;
    style.display = true;
    label->SetStyle(style);
    label->SetOutline(Outline, 0.17f);
    return label;
}

std::shared_ptr<UI::GoalEntryUI> MakeGoalEntry(const std::shared_ptr<GameObject>& parent) {
    // The icon, and beside it the count (or the checkmark) over the goal's name in small type.
    auto node = EconomyOverlay::Rect("Goal entry", parent, {0.5f, 0.5f}, {210.0f, 110.0f});
    auto entry = node->AddComponent<UI::GoalEntryUI>();
    // The box picture and the empty texts are only starting values; SetParts below hands all four
    // parts to the entry.
    auto icon = Picture(node, "Icon", {0.27f, 0.5f}, {96.0f, 96.0f}, "Mendrel/Obstacles/Box");
    auto count = Heading(node, "", {0.74f, 0.64f}, {110.0f, 66.0f}, 46.0f, White);
    // The checkmark has the count's anchor, 0.74 of 210 or about 155 units across, so the two
    // overlap and only one of them should show at a time.
    auto check = Picture(node, "Checkmark", {0.74f, 0.64f}, {62.0f, 62.0f}, "Mendrel/Check");
    constexpr Color NameColour{0.72f, 0.84f, 0.96f, 1.0f};
    auto name = EconomyOverlay::Label(node, "", {0.74f, 0.2f}, {120.0f, 32.0f}, 24.0f, NameColour, true);
    entry->SetParts(icon, count, check, name);
    return entry;
}

void AddGoalStrip(Platform::Scene& scene, UI::LevelUIController& controller) {
    auto root = MakeCanvas(scene, "Level goals", GoalStripSortOrder, false);
    auto strip = root->CreateChild("Goal strip");
    strip->AddComponent<Platform::RectTransform>();
    // A tall window: across the window under the HUD bar. A wide window: over the board, between the
    // side columns, a little smaller.
    Platform::RectPlacement tall = UI::PlaceAt({0.5f, 1.0f}, {0.0f, -GoalStripTop}, {0.0f, GoalStripHeight});
    // The anchors span the whole window, so the width of 0 in the placement means no difference
    // from the window's width. With the pivot on the top edge the offset measures to that edge:
    // the strip runs from 318 to 438 units below the top.
    tall.anchorMin = {0.0f, 1.0f};
    tall.anchorMax = {1.0f, 1.0f};
    tall.pivot = {0.5f, 1.0f};
    Platform::RectPlacement wide = UI::PlaceAt({0.5f, 1.0f}, {0.0f, -WideGoalStripTop}, {WideGoalStripWidth, GoalStripHeight});
    wide.pivot = {0.5f, 1.0f};
    // Scaled by 0.75, the wide strip measures 720 by 90 units. Its pivot is on the top edge, so
    // that edge stays 12 units down and the lower one lies at 102, the sum LevelInterfaceInsets
    // repeats.
    UI::PlaceByShape(*strip, tall, wide, WideGoalStripScale);
    auto band = strip->AddComponent<Platform::Image>();
    band->SetColor({0.045f, 0.11f, 0.22f, 0.72f});
    band->SetRaycastTarget(false);

    // Four entries of 210 units take 840 of these 900, before any spacing the row adds.
    auto container = EconomyOverlay::Rect("Goal container", strip, {0.5f, 0.5f}, {900.0f, GoalStripHeight});
    container->AddComponent<Platform::RowLayout>();
    controller.SetGoalContainer(container);
    // The function itself is passed and no entry is built here, so the controller can make one for
    // each goal under the parent it chooses.
    controller.SetGoalEntryTemplate(MakeGoalEntry);
    // The icons go by position: box, stone, vase, ice. All four have the same type, so a swapped
    // pair would still compile and show the wrong picture.
    controller.SetIcons(Platform::Sprite::Load("Mendrel/Obstacles/Box"), Platform::Sprite::Load("Mendrel/Obstacles/Stone"),
                        Platform::Sprite::Load("Mendrel/Obstacles/Vase1"), Platform::Sprite::Load("Mendrel/Icons/Ice"));
}

// A dimmed full-screen popup with a panel; returns the popup object and its panel.
std::pair<std::shared_ptr<GameObject>, std::shared_ptr<GameObject>> MakePopup(const std::shared_ptr<GameObject>& root,
                                                                             const std::string& name) {
    return UI::MenuKit::FramedPanel(name, root,
                                    {{0.0f, 0.0f, 0.06f, 0.72f}, {0.5f, 0.52f}, {900.0f, 980.0f}, {0.25f, 0.045f, 0.5f, 1.0f}});
}

void AddPopups(Platform::Scene& scene, UI::LevelUIController& controller) {
    auto root = MakeCanvas(scene, "Level popups", PopupSortOrder, true);
    // The buttons hold the controller weakly, so a popup never keeps it alive.
    const auto self = controller.Handle<UI::LevelUIController>();
    // Turns a controller method into a button callback. The inner lambda copies the handle and the
    // method pointer, because clicks come long after this function has returned; a click does
    // nothing once the controller is gone or no longer alive.
    const auto call = [self](void (UI::LevelUIController::*method)()) {
        return [self, method] {
            if (const auto c = self.lock(); c && c->IsAlive()) ((*c).*method)();
        };
    };

    auto [win, winPanel] = MakePopup(root, "Win popup");
    Heading(winPanel, "TEBRIKLER!", {0.5f, 0.86f}, {820.0f, 130.0f}, 72.0f, Gold);
    std::vector<std::weak_ptr<GameObject>> stars;
    const Vec2 starPlaces[] = {{0.24f, 0.6f}, {0.5f, 0.65f}, {0.76f, 0.6f}};
    for (const Vec2 place : starPlaces) {
        // The exact comparison is sound here because both sides come from the same literal, 0.5f;
        // the middle star gets 250 units and its neighbours 200.
        const float size = place.x == 0.5f ? 250.0f : 200.0f;
        // Picture returns the image component, so the step through Object() reaches the game
        // object that carries it. The list runs from left to right and holds weak references,
        // leaving ownership with the scene.
        stars.push_back(Picture(winPanel, "Star", place, {size, size}, "Mendrel/Star")->Object().shared_from_this());
    }
    Heading(winPanel, "Bolum tamamlandi: 1 yildiz + 5 elmas", {0.5f, 0.44f}, {800.0f, 90.0f}, 36.0f, White);
    auto next = EconomyOverlay::Button(winPanel, "SIRADAKI BOLUM", {0.5f, 0.29f}, {720.0f, 140.0f},
                                       call(&UI::LevelUIController::OnNextLevelClicked));
    // The way home is quieter than the popup's one primary action.
    EconomyOverlay::Quiet(*EconomyOverlay::Button(winPanel, "ANA MENU", {0.5f, 0.15f}, {720.0f, 110.0f},
                                                  call(&UI::LevelUIController::OnHomeClicked)));
    // The list of stars is moved out here and must not be read afterwards. Only the next-level
    // button is handed over; the home button needs nothing beyond its callback.
    controller.SetWinPopup(win, std::move(stars), next);

    auto [lose, losePanel] = MakePopup(root, "Lose popup");
    Heading(losePanel, "HAMLE KALMADI", {0.5f, 0.84f}, {820.0f, 130.0f}, 68.0f, Gold);
    // The text and the two buttons with even gaps under the title, the last one clear of the rim.
    Heading(losePanel, "Hedefler tamamlanmadi. Yeniden denemek 1 can harcar.", {0.5f, 0.64f}, {780.0f, 200.0f}, 38.0f,
            White);
    auto retry = EconomyOverlay::Button(losePanel, "YENIDEN DENE", {0.5f, 0.4f}, {720.0f, 140.0f},
                                        call(&UI::LevelUIController::OnRetryClicked));
    EconomyOverlay::Quiet(*EconomyOverlay::Button(losePanel, "ANA MENU", {0.5f, 0.22f}, {720.0f, 110.0f},
                                                  call(&UI::LevelUIController::OnHomeClicked)));
    // As with the win popup, the controller gets the popup's root rather than the panel, so
    // switching it also switches the dimmed background.
    controller.SetLosePopup(lose, retry);
    // Built hidden: the popups show only when a level ends, never in the scene's first frames.
    win->SetActive(false);
    lose->SetActive(false);
}

}  // namespace

Grid::GridView::ScreenInsets LevelInterfaceInsets(Platform::Vec2 screen) {
    constexpr float Gap = 10.0f;
    // Pixels per reference unit on this screen; the sums below are in reference units and become
    // pixels through it.
    const float s = Platform::ScreenMatchScale(screen, Platform::CanvasScaler::DefaultReference, 0.5f);
    Grid::GridView::ScreenInsets insets;
    if (UI::ShapeLayout::Beside(screen)) {
        insets.left = (UI::ShapeLayout::SideWidth + Gap) * s;
        insets.right = (UI::ShapeLayout::SideWidth + Gap) * s;
        // The strip's height counts at its reduced scale: 12 + 120 × 0.75 + 10 gives 112 units.
        insets.top = (WideGoalStripTop + GoalStripHeight * WideGoalStripScale + Gap) * s;
        // The guidance line is known by its centre, so half its height is added to reach its upper
        // edge.
        insets.bottom = (EconomyOverlay::WideGuidanceCentreY + EconomyOverlay::GuidanceHeight * 0.5f + Gap) * s;
        return insets;
    }
    // At a scale of 1 this is 318 + 120 + 10 = 448 pixels. The sides are left at the struct's
    // defaults, since a tall window has no side columns.
    insets.top = (GoalStripTop + GoalStripHeight + Gap) * s;
    insets.bottom = (EconomyOverlay::GuidanceCentreY + EconomyOverlay::GuidanceHeight * 0.5f + Gap) * s;
    return insets;
}

void AddLevelInterface(Platform::Scene& scene) {
    auto object = scene.CreateObject("Level UI");
    // The controller has to exist first, because both calls below store their parts in it.
    auto controller = object->AddComponent<UI::LevelUIController>();
    AddGoalStrip(scene, *controller);
    AddPopups(scene, *controller);
}

}  // namespace Match3::Scenes
