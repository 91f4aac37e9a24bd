// The overlay's building, refresh, dialog states and purchase flows, and the shared button builder.
#include "UI/EconomyOverlay.h"

#include <cstdio>

#include "Core/TransitionManager.h"
#include "Data/AccountState.h"
#include "Data/GameSettings.h"
#include "Data/MendrelEconomy.h"
#include "GameLogic/BoardController.h"
#include "Platform/Diagnostics/Log.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Scene/Scene.h"
#include "Platform/System/Browser.h"
#include "Platform/System/PercentEncoding.h"
#include "Platform/Tween/TweenManager.h"
#include "Platform/UI/CanvasScaler.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/PointerEvents.h"
#include "Platform/UI/RectTransform.h"
#include "UI/ButtonFeel.h"
#include "UI/PurchaseButton.h"
#include "UI/ShapeLayout.h"
#include "UI/ShellLink.h"

namespace Match3::UI {

using Economy::Catalogue;
using Grid::CellType;
using Platform::Color;
using Platform::GameObject;
using Platform::Vec2;

namespace {

std::weak_ptr<EconomyOverlay>& CurrentSlot() {
    static std::weak_ptr<EconomyOverlay> current;
    return current;
}

// The button pictures, derived once from the packaged sheets and shared by every button built later.
// A sheet that is loaded anew (another resource folder) derives its picture again.
struct ButtonSprites {
    Platform::SpriteRef modernButton;
    Platform::SpriteRef buttonHalf;
};

ButtonSprites& Sprites() {
    static ButtonSprites sprites;
    return sprites;
}

Platform::SpriteRef ModernButton(const Platform::SpriteRef& sheet) {
    auto& cached = Sprites().modernButton;
    if (!cached || cached->GetTexture() != sheet->GetTexture()) {
        const Platform::PixelRect r = sheet->Rect();
        cached = Platform::Sprite::Create(sheet->GetTexture(),
                                          {r.x + 0.02f * r.width, r.y + 0.16f * r.height, 0.96f * r.width, 0.65f * r.height},
                                          {0.5f, 0.5f}, Platform::Sprite::DefaultPixelsPerUnit, {130.0f, 50.0f, 130.0f, 50.0f});
    }
    return cached;
}

Platform::SpriteRef ButtonHalf(const Platform::SpriteRef& sheet) {
    auto& cached = Sprites().buttonHalf;
    if (!cached || cached->GetTexture() != sheet->GetTexture()) {
        cached = Platform::Sprite::Create(sheet->GetTexture(), sheet->Rect(), {0.5f, 0.5f},
                                          Platform::Sprite::DefaultPixelsPerUnit, {66.0f, 40.0f, 9.0f, 40.0f});
    }
    return cached;
}

void AddCap(const std::shared_ptr<GameObject>& button, const Platform::SpriteRef& half, bool right) {
    auto cap = button->CreateChild("Cap");
    auto rect = cap->AddComponent<Platform::RectTransform>();
    rect->SetAnchors(right ? Vec2{0.5f, 0.0f} : Vec2{0.0f, 0.0f}, right ? Vec2{1.0f, 1.0f} : Vec2{0.5f, 1.0f});
    rect->SetSizeDelta({});
    if (right) cap->GetTransform().SetLocalScale({-1.0f, 1.0f, 1.0f});
    auto image = cap->AddComponent<Platform::Image>();
    image->SetSprite(half);
    image->SetType(Platform::ImageType::Sliced);
    image->SetRaycastTarget(false);
}

std::string TwoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// An icon at the left end of a built button, its label moved right to make room.
void AddIcon(Platform::Button& button, const char* picture) {
    auto sprite = Platform::Sprite::Load(picture);
    if (!sprite) return;
    constexpr float Size = 78.0f;
    auto icon = button.Object().CreateChild("Icon");
    auto rect = icon->AddComponent<Platform::RectTransform>();
    rect->SetAnchor({0.0f, 0.5f});
    rect->SetSizeDelta({Size, Size});
    rect->SetAnchoredPosition({Size * 0.5f + 18.0f, 0.0f});
    auto image = icon->AddComponent<Platform::Image>();
    image->SetSprite(std::move(sprite));
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    if (const auto label = EconomyOverlay::ButtonLabel(button)) {
        auto place = label->Object().GetComponent<Platform::RectTransform>();
        const Vec2 size = place->Placement().sizeDelta;
        place->SetSizeDelta({size.x - Size, size.y});
        place->SetAnchoredPosition({Size * 0.5f, 0.0f});
    }
}

void SetText(const std::weak_ptr<Platform::TextLabel>& label, const std::string& text) {
    if (auto l = label.lock()) l->SetText(text);
}

void SetShown(const std::weak_ptr<GameObject>& object, bool shown) {
    if (auto o = object.lock(); o && o->ActiveSelf() != shown) o->SetActive(shown);
}

}  // namespace

// --- Shared state ---

std::shared_ptr<EconomyOverlay> EconomyOverlay::Current() {
    auto overlay = CurrentSlot().lock();
    return overlay && overlay->IsAlive() ? overlay : nullptr;
}

bool EconomyOverlay::BlockBoard() {
    const auto overlay = Current();
    return (overlay && overlay->DialogOpen()) || ShellLink::Blocked() || Data::AccountState::Busy();
}

// --- Building blocks ---

std::shared_ptr<GameObject> EconomyOverlay::Rect(const std::string& name, const std::shared_ptr<GameObject>& parent,
                                                 Vec2 anchor, Vec2 size) {
    auto node = parent->CreateChild(name);
    auto rect = node->AddComponent<Platform::RectTransform>();
    rect->SetAnchor(anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition({});
    return node;
}

std::shared_ptr<Platform::TextLabel> EconomyOverlay::Label(const std::shared_ptr<GameObject>& parent,
                                                           const std::string& value, Vec2 anchor, Vec2 size, float font,
                                                           Color colour, bool bold) {
    auto label = Rect("Text", parent, anchor, size)->AddComponent<Platform::TextLabel>();
    label->SetStyle({.fontSize = font, .bold = bold, .color = colour});
    label->SetText(value);
    return label;
}

std::shared_ptr<Platform::Button> EconomyOverlay::Button(const std::shared_ptr<GameObject>& parent,
                                                         const std::string& value, Vec2 anchor, Vec2 size,
                                                         std::function<void()> action) {
    auto node = Rect("Button", parent, anchor, size);
    // The image is the touch target; the pictures lie on it.
    auto image = node->AddComponent<Platform::Image>();
    image->SetColor({0.0f, 0.0f, 0.0f, 0.0f});

    const auto plain = Platform::Sprite::Load("Mendrel/Button");
    const auto action_ = Platform::Sprite::Load("Mendrel/ActionButton");
    if (action_) {
        image->SetSprite(ModernButton(action_));
        image->SetColor(White);
    } else if (plain) {
        const auto half = ButtonHalf(plain);
        AddCap(node, half, false);
        AddCap(node, half, true);
    } else {
        image->SetColor(FallbackGreen);
    }

    auto button = node->AddComponent<Platform::Button>();
    button->SetColor({0.0f, 0.0f, 0.0f, 0.0f});  // the image draws the picture
    node->AddComponent<ButtonFeel>();
    button->AddClickListener([action = std::move(action), weak = std::weak_ptr(node)] {
        // A click while an account request is in flight is ignored, and a purchase's also while a
        // lost reply waits for its retry.
        const auto self = weak.lock();
        if (action && self && !Data::AccountState::Busy() && !PurchaseButton::Refuses(*self)) action();
    });

    Label(node, value, {0.5f, 0.5f}, {size.x - 20.0f, size.y - 20.0f}, size.y < 140.0f ? 30.0f : 38.0f,
          action_ ? White : FallbackLabel);
    return button;
}

std::shared_ptr<Platform::Button> EconomyOverlay::Button(const std::shared_ptr<GameObject>& parent,
                                                         const std::string& value, float x, float y, float width,
                                                         float height, std::function<void()> action) {
    return Button(parent, value, Vec2{x, y}, Vec2{width, height}, std::move(action));
}

void EconomyOverlay::Quiet(Platform::Button& button) {
    const auto image = button.Object().GetComponent<Platform::Image>();
    if (image && image->GetSprite()) image->SetColor(QuietTint);
}

void EconomyOverlay::Mark(Platform::Button& button, bool marked) {
    std::shared_ptr<GameObject> frame;
    for (const auto& child : button.GetTransform().Children()) {
        if (child->Name() == MarkName) frame = child;
    }
    if (!frame) {
        if (!marked) return;
        frame = button.Object().CreateChild(MarkName);
        auto rect = frame->AddComponent<Platform::RectTransform>();
        rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect->SetSizeDelta({});
        // Four bars along the button's edges, just outside its picture.
        constexpr float Bar = 9.0f;
        const std::pair<Vec2, Vec2> edges[] = {{{0.0f, 1.0f}, {1.0f, 1.0f}}, {{0.0f, 0.0f}, {1.0f, 0.0f}},
                                               {{0.0f, 0.0f}, {0.0f, 1.0f}}, {{1.0f, 0.0f}, {1.0f, 1.0f}}};
        for (const auto& [from, to] : edges) {
            auto bar = frame->CreateChild("Bar");
            auto place = bar->AddComponent<Platform::RectTransform>();
            place->SetAnchors(from, to);
            const bool across = from.y == to.y;
            place->SetSizeDelta(across ? Vec2{2.0f * Bar, Bar} : Vec2{Bar, 2.0f * Bar});
            auto image = bar->AddComponent<Platform::Image>();
            image->SetColor(MarkGold);
            image->SetRaycastTarget(false);
        }
    }
    if (frame->ActiveSelf() != marked) frame->SetActive(marked);
}

bool EconomyOverlay::Marked(const Platform::Button& button) {
    for (const auto& child : button.GetTransform().Children()) {
        if (child->Name() == MarkName) return child->ActiveSelf();
    }
    return false;
}

std::shared_ptr<Platform::Image> EconomyOverlay::Dimmer(const std::shared_ptr<GameObject>& parent,
                                                        const std::string& name, Color colour) {
    auto node = parent->CreateChild(name);
    auto rect = node->AddComponent<Platform::RectTransform>();
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({});
    rect->SetAnchoredPosition({});
    auto image = node->AddComponent<Platform::Image>();
    image->SetColor(colour);
    image->SetRaycastTarget(true);
    return image;
}

std::shared_ptr<Platform::TextLabel> EconomyOverlay::ButtonLabel(const Platform::Button& button) {
    for (const auto& child : button.GetTransform().Children()) {
        if (auto label = child->GetComponent<Platform::TextLabel>()) return label;
    }
    return nullptr;
}

std::string EconomyOverlay::Sku(CellType type) {
    return std::string(Catalogue::BoosterFor(type).sku);
}

int EconomyOverlay::Price(CellType type) {
    return Catalogue::BoosterFor(type).price;
}

std::string EconomyOverlay::ChatLink() {
    const auto address = Data::GameSettings::Text(Data::GameSettings::ChatAddressKey);
    const auto seller = Data::GameSettings::Text(Data::GameSettings::ChatSellerKey);
    if (!address || !seller || seller->empty() || seller->find_first_not_of("0123456789") != std::string::npos ||
        !Platform::Browser::IsWebAddress(*address)) {
        return {};
    }
    std::string link = *address;
    if (link.back() != '/') link += '/';
    return link + *seller + "?text=" + Platform::PercentEncode(ChatMessage);
}

std::string EconomyOverlay::LivesText(int count, int secondsToLife) {
    std::string text = "CAN " + std::to_string(count) + "/" + std::to_string(Catalogue::Capacity);
    if (secondsToLife > 0) text += "  " + TwoDigits(secondsToLife / 60) + ":" + TwoDigits(secondsToLife % 60);
    return text;
}

// --- Lifecycle and building ---

void EconomyOverlay::Awake() {
    CurrentSlot() = Handle<EconomyOverlay>();
    Core::BoosterPlacement::Register(Handle<EconomyOverlay>());
    Input::BoardInputGate::RegisterBlocker(blocker);
}

void EconomyOverlay::Start() {
    auto root = Object().CreateChild(RootName);
    built = root;
    auto surface = root->AddComponent<Platform::Canvas>();
    surface->SetSortOrder(SortOrder);
    auto scaler = root->AddComponent<Platform::CanvasScaler>();
    scaler->SetReferenceResolution(Platform::CanvasScaler::DefaultReference);
    scaler->SetMatchWidthOrHeight(0.5f);
    root->AddComponent<Platform::PointerEvents>();
    canvas = surface;

    BuildStatusBar(root);
    if (GetEngine().ActiveScene().Name() == Core::TransitionManager::LevelSceneName) BuildToolbar(root);
    BuildDialog(root);
    Refresh();
}

void EconomyOverlay::BuildStatusBar(const std::shared_ptr<GameObject>& root) {
    // A tall window: a band across the bottom. A wide window: a block at the bottom of the column right
    // of the board, the two buttons one above the other.
    auto bar = Rect("Status", root, {0.5f, 0.0f}, {0.0f, 125.0f});
    Platform::RectPlacement tall = PlaceAt({0.5f, 0.0f}, {0.0f, StatusCentreY}, {-2.0f * BandMargin, 125.0f});
    tall.anchorMin = {0.0f, 0.0f};
    tall.anchorMax = {1.0f, 0.0f};
    PlaceByShape(*bar, tall, PlaceAt({1.0f, 0.0f}, {-ShapeLayout::SideWidth * 0.5f, WideStatusCentreY}, {ShapeLayout::SideWidth - 2.0f * BandMargin, 250.0f}));
    bar->AddComponent<Platform::Image>()->SetColor({0.14f, 0.045f, 0.3f, 0.96f});
    statusBar = bar;
    auto livesButton = Button(bar, "CAN", {0.24f, 0.5f}, {460.0f, 110.0f}, Bound([](EconomyOverlay& o) {
        o.ShowShop(std::to_string(Catalogue::Capacity) + " canin var. Kaybetmek veya yarida cikmak 1 can harcar. Her " +
                   std::to_string(Catalogue::RefillSeconds / 60) + " dakikada 1 can yenilenir.");
    }));
    auto gemsButton = Button(bar, "ELMAS", {0.76f, 0.5f}, {460.0f, 110.0f}, Bound([](EconomyOverlay& o) {
        o.ShowShop("Elmasla +" + std::to_string(Catalogue::ContinueMoves) +
                   " hamle, can dolumu ve guclendirici alabilirsin. Bu surumde yalnizca deneme bakiyesi kullanilir.");
    }));
    AddIcon(*livesButton, HeartIcon);
    AddIcon(*gemsButton, DiamondIcon);
    PlaceByShape(livesButton->Object(), PlaceAt({0.24f, 0.5f}, {}, {460.0f, 110.0f}), PlaceAt({0.5f, 0.75f}, {}, {380.0f, 105.0f}));
    PlaceByShape(gemsButton->Object(), PlaceAt({0.76f, 0.5f}, {}, {460.0f, 110.0f}), PlaceAt({0.5f, 0.25f}, {}, {380.0f, 105.0f}));
    lives = ButtonLabel(*livesButton);
    balance = ButtonLabel(*gemsButton);
}

void EconomyOverlay::BuildToolbar(const std::shared_ptr<GameObject>& root) {
    // A tall window: a row above the status band. A wide window: a column at the top of the right side.
    auto bar = Rect("Booster toolbar", root, {0.5f, 0.0f}, {1040.0f, 130.0f});
    PlaceByShape(*bar, PlaceAt({0.5f, 0.0f}, {0.0f, ToolbarCentreY}, {1040.0f, 130.0f}),
                 PlaceAt({1.0f, 1.0f}, {-ShapeLayout::SideWidth * 0.5f, WideToolbarCentreY}, {ShapeLayout::SideWidth, 420.0f}));
    tools = bar;
    const Vec2 size{315.0f, 125.0f};
    const auto place = [size](Platform::GameObject& button, float along) {
        PlaceByShape(button, PlaceAt({along, 0.5f}, {}, size), PlaceAt({0.5f, 1.0f - along}, {}, size));
    };
    auto rocket = Button(bar, RocketLabel, {0.17f, 0.5f}, size, Bound([](EconomyOverlay& o) {
        o.Arm(CellType::HorizontalRocket, Price(CellType::HorizontalRocket));
    }));
    place(rocket->Object(), 0.17f);
    auto bomb = Button(bar, BombLabel, {0.5f, 0.5f}, size, Bound([](EconomyOverlay& o) {
        o.Arm(CellType::TNT, Price(CellType::TNT));
    }));
    place(bomb->Object(), 0.5f);
    PurchaseButton::Mark(rocket);
    PurchaseButton::Mark(bomb);
    rocketButton = rocket;
    bombButton = bomb;
    auto store = Button(bar, StoreLabel, {0.83f, 0.5f}, size, Bound([](EconomyOverlay& o) {
        o.ShowShop("Guclendiriciyi sec, sonra tahtadaki yerine dokun. Elmas ancak gecerli islemde harcanir.");
    }));
    place(store->Object(), 0.83f);
    // Over the toolbar in a tall window, under the board in a wide one.
    auto line = Label(root, DefaultGuidance, {0.5f, 0.0f}, {1000.0f, GuidanceHeight}, 29.0f, White);
    PlaceByShape(line->Object(), PlaceAt({0.5f, 0.0f}, {0.0f, GuidanceCentreY}, {1000.0f, GuidanceHeight}),
                 PlaceAt({0.5f, 0.0f}, {0.0f, WideGuidanceCentreY}, {1000.0f, GuidanceHeight}));
    toolMessage = line;
}

void EconomyOverlay::BuildDialog(const std::shared_ptr<GameObject>& root) {
    auto dimmer = Dimmer(root, "Store modal", {0.0f, 0.0f, 0.06f, 0.78f});
    auto dialog = dimmer->Object().shared_from_this();
    modal = dialog;

    auto box = Rect("Panel", dialog, {0.5f, 0.5f}, {940.0f, 1450.0f});
    box->GetComponent<Platform::RectTransform>()->SetFitMargin(DialogMargin);
    auto picture = box->AddComponent<Platform::Image>();
    if (auto sprite = Platform::Sprite::Load("Mendrel/Panel")) {
        picture->SetSprite(std::move(sprite));
        picture->SetType(Platform::ImageType::Sliced);
        picture->SetColor(White);
    } else {
        picture->SetColor({0.25f, 0.045f, 0.5f, 1.0f});
    }
    panel = box;

    auto heading = Label(box, ShopTitle, {0.5f, 0.91f}, {820.0f, 110.0f}, 64.0f, {1.0f, 0.88f, 0.35f, 1.0f}, true);
    Platform::TextStyle headingStyle = heading->Style();
    headingStyle.display = true;
    heading->SetStyle(headingStyle);
    heading->SetOutline({0.16f, 0.04f, 0.3f, 1.0f}, 0.15f);
    title = heading;
    description = Label(box, "", {0.5f, 0.8f}, {790.0f, 150.0f}, 32.0f, White);
    const Vec2 wide{780.0f, 105.0f};
    // Five more moves is the dialog's primary action, larger; the rest are quieter.
    for (const auto& [purchase, quiet] : {
             std::pair{Button(box, ContinueLabel, {0.5f, 0.67f}, {820.0f, 125.0f}, Bound(&EconomyOverlay::Continue)), false},
             std::pair{Button(box, RefillLabel, {0.5f, 0.56f}, wide, Bound(&EconomyOverlay::Refill)), true},
             std::pair{Button(box, LightningLabel, {0.5f, 0.45f}, wide,
                              Bound([](EconomyOverlay& o) { o.Arm(CellType::Lightning, Price(CellType::Lightning)); })),
                       true},
             std::pair{Button(box, LightBallLabel, {0.5f, 0.34f}, wide,
                              Bound([](EconomyOverlay& o) { o.Arm(CellType::LightBall, Price(CellType::LightBall)); })),
                       true},
             std::pair{Button(box, VerticalLabel, {0.5f, 0.23f}, wide,
                              Bound([](EconomyOverlay& o) { o.Arm(CellType::VerticalRocket, Price(CellType::VerticalRocket)); })),
                       true},
         }) {
        PurchaseButton::Mark(purchase);
        if (quiet) Quiet(*purchase);
    }
    Quiet(*Button(box, ChatLabel, {0.5f, 0.15f}, {780.0f, 90.0f}, Bound([](EconomyOverlay& o) { o.OpenChat(); })));
    // Between the chat and close buttons: a 28-unit line at 0.105 would run into the close button.
    notice = Label(box, "", {0.5f, 0.111f}, {790.0f, 26.0f}, 23.0f, {0.8f, 1.0f, 1.0f, 1.0f});
    auto close = Button(box, CloseLabel, {0.5f, 0.07f}, {780.0f, 90.0f}, Bound(&EconomyOverlay::Close));
    Quiet(*close);
    // In the failure dialog: a heart and "-1" at the close button's right end.
    auto cost = Rect("Leave cost", close->Object().shared_from_this(), {1.0f, 0.5f}, {130.0f, 70.0f});
    cost->GetComponent<Platform::RectTransform>()->SetAnchoredPosition({-80.0f, 0.0f});
    if (auto heart = Platform::Sprite::Load(HeartIcon)) {
        auto icon = Rect("Icon", cost, {0.3f, 0.5f}, {62.0f, 62.0f})->AddComponent<Platform::Image>();
        icon->SetSprite(std::move(heart));
        icon->SetPreserveAspect(true);
        icon->SetRaycastTarget(false);
    }
    auto minus = Label(cost, "-1", {0.75f, 0.5f}, {70.0f, 60.0f}, 34.0f, White, true);
    minus->SetOutline({0.3f, 0.02f, 0.08f, 1.0f}, 0.2f);
    cost->SetActive(false);
    leaveCost = cost;

    dialog->SetActive(false);
}

std::function<void()> EconomyOverlay::Bound(void (EconomyOverlay::*method)()) {
    return Bound([method](EconomyOverlay& o) { (o.*method)(); });
}

std::function<void()> EconomyOverlay::Bound(std::function<void(EconomyOverlay&)> action) {
    return [self = Handle<EconomyOverlay>(), action = std::move(action)] {
        if (const auto overlay = self.lock(); overlay && overlay->IsAlive()) action(*overlay);
    };
}

void EconomyOverlay::Update() {
    const bool shellBlocked = ShellLink::Blocked();
    const bool visible = !shellBlocked && !DialogOpen();
    SetShown(statusBar, visible);
    SetShown(tools, visible);
    if (auto line = toolMessage.lock()) SetShown(line->Object().weak_from_this(), visible);
    // A shell screen cancels an armed booster, and the guidance line says no more that one is armed.
    if (shellBlocked && pendingBooster) {
        pendingBooster.reset();
        Guide(DefaultGuidance);
    }
    // The armed toolbar booster is framed in gold.
    for (const auto& [weak, type] : {std::pair{rocketButton, CellType::HorizontalRocket}, std::pair{bombButton, CellType::TNT}}) {
        if (const auto button = weak.lock()) Mark(*button, pendingBooster == type);
    }
    const double now = GetEngine().GetTime().RealTime();
    if (now >= nextUpdate) {
        nextUpdate = now + RefreshSeconds;
        Refresh();
    }
}

void EconomyOverlay::OnDestroy() {
    if (CurrentSlot().lock().get() == this) CurrentSlot().reset();
    // What it built goes with it.
    if (auto root = built.lock()) root->Destroy();
}

// --- Status and dialog ---

void EconomyOverlay::Refresh() {
    if (lives.expired()) return;
    SetText(lives, LivesText(Data::MendrelEconomy::Lives(), Data::MendrelEconomy::SecondsToLife()));
    const std::string gems = std::to_string(Data::MendrelEconomy::Diamonds());
    SetText(balance, Data::AccountState::LoggedIn() ? "ELMAS " + gems : "DENEME ELMAS " + gems);
}

void EconomyOverlay::Message(const std::string& text) {
    SetText(notice, text);
    Refresh();
}

void EconomyOverlay::Guide(const std::string& text) { SetText(toolMessage, text); }

bool EconomyOverlay::DialogOpen() const {
    const auto dialog = modal.lock();
    return dialog && dialog->ActiveSelf();
}

void EconomyOverlay::OpenDialog() {
    const bool opening = !DialogOpen();
    SetShown(modal, true);
    SetShown(leaveCost, failure);
    if (opening) PopIn();
}

void EconomyOverlay::CloseDialog() { SetShown(modal, false); }

void EconomyOverlay::ShowShop(const std::string& text) {
    if (modal.expired()) return;
    failure = false;
    SetText(title, ShopTitle);
    SetText(description, text);
    SetText(notice, Data::AccountState::LoggedIn() ? "Hesap bakiyesi sunucudan dogrulanir. Gercek odeme alinmaz."
                                                   : "Misafir deneme bakiyesi - Gercek odeme alinmaz");
    OpenDialog();
}

void EconomyOverlay::ShowFailure() {
    if (modal.expired()) return;
    failure = true;
    // An armed booster stays armed: after five more moves the next tap on a cube places it.
    SetText(title, FailureTitle);
    SetText(description,
            "Tahtan korunuyor. " + std::to_string(Catalogue::ContinuePrice) + " deneme elmasiyla +" +
                std::to_string(Catalogue::ContinueMoves) + " hamle al veya ana menuye don. Ayrilirsan 1 can gider.");
    SetText(notice, "Can: " + std::to_string(Data::MendrelEconomy::Lives()) + "/" + std::to_string(Catalogue::Capacity) +
                        "  |  Deneme elmasi: " + std::to_string(Data::MendrelEconomy::Diamonds()));
    OpenDialog();
}

void EconomyOverlay::PopIn() {
    const auto box = panel.lock();
    if (!box) return;
    // Real time: the dialog may open over a paused game.
    GetEngine().Tweens().Kill(static_cast<const void*>(box.get()));
    box->GetTransform().SetLocalScale({OpenScale, OpenScale, 1.0f});
    GetEngine().Tweens().Scale(box->weak_from_this(), 1.0f, OpenSeconds)->SetEase(Platform::Ease::OutBack).SetUnscaled();
}

void EconomyOverlay::Close() {
    if (failure) {
        // Leaving the lost level costs the attempt's life (once: the ledger settles an attempt once).
        Data::MendrelEconomy::Lose();
        Core::TransitionManager::LoadMainScene(GetEngine());
        return;
    }
    // In the store KAPAT only closes the dialog: an armed booster stays armed.
    CloseDialog();
}

bool EconomyOverlay::OpenChat(const Platform::Browser& opener) {
    const std::string link = ChatLink();
    if (link.empty()) {
        Platform::Log::Warning("[EconomyOverlay] The chat link is not set up in the settings.");
        return false;
    }
    return opener.Open(link);
}

// --- Boosters ---

std::shared_ptr<GameLogic::BoardController> EconomyOverlay::Board() const {
    auto board = GetEngine().FindFirst<GameLogic::BoardController>();
    return board && board->IsAlive() ? board : nullptr;
}

void EconomyOverlay::Arm(CellType type, int price) {
    if (toolMessage.expired() || failure) {
        Message("Once bolume gir veya ek hamle al.");
        return;
    }
    if (pendingBooster == type) {
        pendingBooster.reset();
        Guide("Secim iptal edildi.");
        return;
    }
    const bool owned = Data::AccountState::LoggedIn() && Data::AccountState::Owned().Count(Sku(type)) >= 1;
    if (!owned && Data::MendrelEconomy::Diamonds() < price) {
        Guide("Yeterli elmas yok.");
        return;
    }
    CloseDialog();
    pendingPrice = price;
    pendingBooster = type;
    Guide(ArmedGuidance);
}

void EconomyOverlay::PlacePurchased(Grid::CellPos position) {
    if (!pendingBooster) return;
    const CellType type = *pendingBooster;
    const auto board = Board();
    if (!board || !board->CanPlaceAt(position)) {
        Guide("Renkli tas sec. Animasyonun bitmesini bekle.");
        return;
    }
    if (Data::AccountState::LoggedIn()) {
        Data::AccountState::UseBooster(Sku(type), [self = Handle<EconomyOverlay>(), position, type](bool ok) {
            if (const auto overlay = self.lock(); overlay && overlay->IsAlive()) overlay->Placed(position, type, ok);
        });
        return;
    }
    if (Data::MendrelEconomy::Diamonds() < pendingPrice) {
        pendingBooster.reset();
        Guide("Elmas yetersiz.");
        return;
    }
    if (board->PlacePowerUpAt(position, type)) {
        Data::MendrelEconomy::Spend(pendingPrice);
        pendingBooster.reset();
        Guide("Guclendirici hazir. Dokun veya baska guclendiriciyle birlestir.");
        Refresh();
        return;
    }
    Guide("Bos/engelli hucre yerine renkli tas sec. Animasyonun bitmesini bekle.");
}

void EconomyOverlay::Placed(Grid::CellPos position, CellType type, bool success) {
    if (!success) {
        Guide(Data::AccountState::Status());
        return;
    }
    if (const auto board = Board()) board->PlacePowerUpAt(position, type);
    pendingBooster.reset();
    Guide("Guclendirici yerlestirildi. Hamle harcanmadi.");
    Refresh();
}

// --- Five more moves and lives ---

void EconomyOverlay::Continue() {
    const auto board = Board();
    if (!board || (!failure && !board->CanSpendNow())) {
        Message("Animasyonun bitmesini bekle.");
        return;
    }
    if (Data::AccountState::LoggedIn()) {
        Data::AccountState::Action(Catalogue::BuyAction, Catalogue::ContinueSku, [self = Handle<EconomyOverlay>()](bool ok) {
            const auto overlay = self.lock();
            if (!overlay || !overlay->IsAlive()) return;
            if (!ok) {
                overlay->Message(Data::AccountState::Status());
                return;
            }
            if (const auto b = overlay->Board()) b->ContinueWithMoves(ContinueMoves);
            overlay->failure = false;
            overlay->CloseDialog();
            overlay->Refresh();
        });
        return;
    }
    if (!Data::MendrelEconomy::Spend(Data::MendrelEconomy::ContinuePrice)) {
        Message("Deneme elmasi yetersiz.");
        return;
    }
    board->ContinueWithMoves(ContinueMoves);
    failure = false;
    CloseDialog();
    Refresh();
}

void EconomyOverlay::Refill() {
    if (Data::AccountState::LoggedIn()) {
        Data::AccountState::Action(Catalogue::BuyAction, Catalogue::RefillSku, [self = Handle<EconomyOverlay>()](bool ok) {
            const auto overlay = self.lock();
            if (!overlay || !overlay->IsAlive()) return;
            overlay->Message(ok ? "Canlar doldu." : Data::AccountState::Status());
        });
        return;
    }
    Message(Data::MendrelEconomy::Refill() ? "Canlar doldu." : "Canlar zaten dolu veya elmas yetersiz.");
}

}  // namespace Match3::UI
