// The overlay's building, refresh, dialog states and purchase flows; its building blocks forward to the
// menu kit.
#include "UI/EconomyOverlay.h"

#include <cstdio>

#include "Core/TransitionManager.h"
#include "Core/WeakSlot.h"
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
#include "UI/Kit/MenuKit.h"
#include "UI/PurchaseButton.h"
#include "UI/ShapeLayout.h"
#include "UI/ShellLink.h"
#include "Wallet/Wallet.h"

namespace Match3::UI {

using Economy::Catalogue;
using Grid::CellType;
using Platform::Color;
using Platform::GameObject;
using Platform::Vec2;

namespace {

using CurrentSlot = Core::WeakSlot<EconomyOverlay>;

// Pads with a zero, so 5 becomes "05"; a larger number keeps all its digits.
std::string TwoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// Does nothing when the label was not built or is already gone, so callers can write to parts that
// exist in some scenes only.
void SetText(const std::weak_ptr<Platform::TextLabel>& label, const std::string& text) {
    if (auto l = label.lock()) l->SetText(text);
}

// Acts on a real change alone, which lets Update call it on each frame without switching objects
// again and again.
void SetShown(const std::weak_ptr<GameObject>& object, bool shown) {
    if (auto o = object.lock(); o && o->ActiveSelf() != shown) o->SetActive(shown);
}

}  // namespace

// --- Shared state ---

std::shared_ptr<EconomyOverlay> EconomyOverlay::Current() {
    // The slot may still hold an overlay that is being destroyed, so being registered is not
    // enough to be handed out.
    auto overlay = CurrentSlot::Current();
    return overlay && overlay->IsAlive() ? overlay : nullptr;
}

// The shell and a busy account block the board even in a scene that has no overlay; the dialog
// counts only when there is one.
bool EconomyOverlay::BlockBoard() {
    const auto overlay = Current();
    return (overlay && overlay->DialogOpen()) || ShellLink::Blocked() || Data::AccountState::Busy();
}

// --- Building blocks (the menu kit's) ---

std::shared_ptr<GameObject> EconomyOverlay::Rect(const std::string& name, const std::shared_ptr<GameObject>& parent,
                                                 Vec2 anchor, Vec2 size) {
    return MenuKit::Rect(name, parent, anchor, size);
}

std::shared_ptr<Platform::TextLabel> EconomyOverlay::Label(const std::shared_ptr<GameObject>& parent,
                                                           const std::string& value, Vec2 anchor, Vec2 size, float font,
                                                           Color colour, bool bold) {
    return MenuKit::Label(parent, value, anchor, size, font, colour, bold);
}

std::shared_ptr<Platform::Button> EconomyOverlay::Button(const std::shared_ptr<GameObject>& parent,
                                                         const std::string& value, Vec2 anchor, Vec2 size,
                                                         std::function<void()> action) {
    return MenuKit::Button(parent, value, anchor, size, std::move(action));
}

std::shared_ptr<Platform::Button> EconomyOverlay::Button(const std::shared_ptr<GameObject>& parent,
                                                         const std::string& value, float x, float y, float width,
                                                         float height, std::function<void()> action) {
    return MenuKit::Button(parent, value, x, y, width, height, std::move(action));
}

void EconomyOverlay::Quiet(Platform::Button& button) { MenuKit::Quiet(button); }

void EconomyOverlay::Mark(Platform::Button& button, bool marked) { MenuKit::Mark(button, marked); }

bool EconomyOverlay::Marked(const Platform::Button& button) { return MenuKit::Marked(button); }

std::shared_ptr<Platform::Image> EconomyOverlay::Dimmer(const std::shared_ptr<GameObject>& parent,
                                                        const std::string& name, Color colour) {
    return MenuKit::Dimmer(parent, name, colour);
}

std::shared_ptr<Platform::TextLabel> EconomyOverlay::ButtonLabel(const Platform::Button& button) {
    return MenuKit::ButtonLabel(button);
}

// Sku and Price read the same catalogue entry, so the name and the price sent to the wallet belong
// together.
std::string EconomyOverlay::Sku(CellType type) {
    return std::string(Catalogue::BoosterFor(type).sku);
}

int EconomyOverlay::Price(CellType type) {
    return Catalogue::BoosterFor(type).price;
}

// Builds the link from two settings and returns an empty string when either is absent or
// malformed; OpenChat takes the empty string as "not set up".
std::string EconomyOverlay::ChatLink() {
    const auto address = Data::GameSettings::Text(Data::GameSettings::ChatAddressKey);
    const auto seller = Data::GameSettings::Text(Data::GameSettings::ChatSellerKey);
    // The seller must be digits alone. The empty text needs its own test, because a search for a
    // non-digit finds nothing in it and would let it pass.
    if (!address || !seller || seller->empty() || seller->find_first_not_of("0123456789") != std::string::npos ||
        !Platform::Browser::IsWebAddress(*address)) {
        return {};
    }
    std::string link = *address;
    if (link.back() != '/') link += '/';
    // The message becomes a query value, so it is encoded: a raw space or "&" would break the link
    // or cut the text short.
    return link + *seller + "?text=" + Platform::PercentEncode(ChatMessage);
}

// With 125 seconds to go the countdown reads "02:05". Minutes are not turned into hours, so 3700
// seconds read "61:40", and at zero or less the countdown is left out.
std::string EconomyOverlay::LivesText(int count, int secondsToLife) {
    std::string text = "CAN " + std::to_string(count) + "/" + std::to_string(Catalogue::Capacity);
    if (secondsToLife > 0) text += "  " + TwoDigits(secondsToLife / 60) + ":" + TwoDigits(secondsToLife % 60);
    return text;
}

// --- Lifecycle and building ---

void EconomyOverlay::Awake() {
    // Registration happens in Awake, before Start builds anything, so code that finds the overlay
    // through these slots may meet it without its labels and dialog. That is why the methods below
    // test their weak handles first.
    CurrentSlot::Register(Handle<EconomyOverlay>());
    Core::BoosterPlacement::Register(Handle<EconomyOverlay>());
    Input::BoardInputGate::RegisterBlocker(blocker);
}

// Builds the whole canvas under one child object, which OnDestroy later removes in one go. Refresh
// comes last because it writes into labels the builders have just stored.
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
    // Outside the level scene there is no toolbar and no guidance line, so toolMessage stays
    // empty; Arm relies on that to refuse a booster.
    if (GetEngine().ActiveScene().Name() == Core::TransitionManager::LevelSceneName) BuildToolbar(root);
    BuildDialog(root);
    Refresh();
}

void EconomyOverlay::BuildStatusBar(const std::shared_ptr<GameObject>& root) {
    // A tall window: a band across the bottom. A wide window: a block at the bottom of the column right
    // of the board, the two buttons one above the other.
    Platform::RectPlacement tall = PlaceAt({0.5f, 0.0f}, {0.0f, StatusCentreY}, {-2.0f * BandMargin, 125.0f});
    // With the anchors at the two bottom corners the width is relative to the parent, so the size
    // of -2 * BandMargin above leaves one margin free at each side.
    tall.anchorMin = {0.0f, 0.0f};
    tall.anchorMax = {1.0f, 0.0f};
    auto bar = MenuKit::Shaped("Status", root, tall,
                               PlaceAt({1.0f, 0.0f}, {-ShapeLayout::SideWidth * 0.5f, WideStatusCentreY},
                                       {ShapeLayout::SideWidth - 2.0f * BandMargin, 250.0f}));
    bar->AddComponent<Platform::Image>()->SetColor({0.14f, 0.045f, 0.3f, 0.96f});
    statusBar = bar;
    // Side by side in a tall window, one above the other in a wide one.
    const auto place = [](float x, float y) {
        // The first placement varies along x and the second along y. Lives get 0.24 and 0.75, the
        // left place in the row and the upper one in the block; diamonds get 0.76 and 0.25, the
        // right and the lower.
        return std::pair{PlaceAt({x, 0.5f}, {}, {460.0f, 110.0f}), PlaceAt({0.5f, y}, {}, {380.0f, 105.0f})};
    };
    const auto [livesTall, livesWide] = place(0.24f, 0.75f);
    const auto [gemsTall, gemsWide] = place(0.76f, 0.25f);
    auto livesButton = MenuKit::ShapedButton(bar, "CAN", livesTall, livesWide, Bound([](EconomyOverlay& o) {
        // The figures come from the catalogue, so the text follows a change there. The minutes are
        // a whole-number division: a refill time that is not a multiple of 60 seconds is shown
        // rounded down.
        o.ShowShop(std::to_string(Catalogue::Capacity) + " canin var. Kaybetmek veya yarida cikmak 1 can harcar. Her " +
                   std::to_string(Catalogue::RefillSeconds / 60) + " dakikada 1 can yenilenir.");
    }));
    auto gemsButton = MenuKit::ShapedButton(bar, "ELMAS", gemsTall, gemsWide, Bound([](EconomyOverlay& o) {
        o.ShowShop("Elmasla +" + std::to_string(Catalogue::ContinueMoves) +
                   " hamle, can dolumu ve guclendirici alabilirsin. Bu surumde yalnizca deneme bakiyesi kullanilir.");
    }));
    MenuKit::Icon(*livesButton, HeartIcon);
    MenuKit::Icon(*gemsButton, DiamondIcon);
    // The captions given above last only until the Refresh at the end of Start, which writes the
    // counts into these same labels.
    lives = ButtonLabel(*livesButton);
    balance = ButtonLabel(*gemsButton);
}

void EconomyOverlay::BuildToolbar(const std::shared_ptr<GameObject>& root) {
    // A tall window: a row above the status band. A wide window: a column at the top of the right side.
    auto bar = MenuKit::Shaped("Booster toolbar", root, PlaceAt({0.5f, 0.0f}, {0.0f, ToolbarCentreY}, {1040.0f, 130.0f}),
                               PlaceAt({1.0f, 1.0f}, {-ShapeLayout::SideWidth * 0.5f, WideToolbarCentreY},
                                       {ShapeLayout::SideWidth, 420.0f}));
    tools = bar;
    // Along the row in a tall window, down the column in a wide one.
    const auto button = [&bar](const std::string& label, float along, std::function<void()> action) {
        const Vec2 size{315.0f, 125.0f};
        // Anchors count upwards, so the column uses 1 - along to keep the order of the row: the
        // rocket at 0.17 is leftmost in the row and at 0.83, the top, in the column.
        return MenuKit::ShapedButton(bar, label, PlaceAt({along, 0.5f}, {}, size),
                                     PlaceAt({0.5f, 1.0f - along}, {}, size), std::move(action));
    };
    auto rocket = button(RocketLabel, 0.17f, Bound([](EconomyOverlay& o) {
        o.Arm(CellType::HorizontalRocket, Price(CellType::HorizontalRocket));
    }));
    auto bomb = button(BombLabel, 0.5f, Bound([](EconomyOverlay& o) { o.Arm(CellType::TNT, Price(CellType::TNT)); }));
    // The two boosters are marked as purchases; the store button merely opens the dialog and is
    // not.
    PurchaseButton::Mark(rocket);
    PurchaseButton::Mark(bomb);
    // Kept so that Update can frame whichever of the two is armed.
    rocketButton = rocket;
    bombButton = bomb;
    button(StoreLabel, 0.83f, Bound([](EconomyOverlay& o) {
        o.ShowShop("Guclendiriciyi sec, sonra tahtadaki yerine dokun. Elmas ancak gecerli islemde harcanir.");
    }));
    // Over the toolbar in a tall window, under the board in a wide one.
    auto line = Label(root, DefaultGuidance, {0.5f, 0.0f}, {1000.0f, GuidanceHeight}, 29.0f, White);
    // The label was created with a single placement; this replaces it with one for each window
    // shape.
    PlaceByShape(line->Object(), PlaceAt({0.5f, 0.0f}, {0.0f, GuidanceCentreY}, {1000.0f, GuidanceHeight}),
                 PlaceAt({0.5f, 0.0f}, {0.0f, WideGuidanceCentreY}, {1000.0f, GuidanceHeight}));
    // The guidance line hangs on the root, not on the toolbar, so Update has to show and hide it
    // separately.
    toolMessage = line;
}

// Builds one dialog that serves as both the store and the failure screen. ShowShop and ShowFailure
// change its texts and the failure flag, while the buttons stay the same and read the flag when
// pressed.
void EconomyOverlay::BuildDialog(const std::shared_ptr<GameObject>& root) {
    constexpr Vec2 PanelSize{940.0f, 1450.0f};
    auto [dialog, box] = MenuKit::FramedPanel(
        "Store modal", root, {{0.0f, 0.0f, 0.06f, 0.78f}, {0.5f, 0.5f}, PanelSize, {0.25f, 0.045f, 0.5f, 1.0f}});
    // The two handles have separate uses: the outer object is switched on and off and tells
    // whether the dialog is open, the inner box is what PopIn scales.
    modal = dialog;
    panel = box;

    auto heading = Label(box, ShopTitle, {0.5f, 0.91f}, {820.0f, 110.0f}, 64.0f, {1.0f, 0.88f, 0.35f, 1.0f}, true);
    Platform::TextStyle headingStyle = heading->Style();
    headingStyle.display = true;
    heading->SetStyle(headingStyle);
    heading->SetOutline({0.16f, 0.04f, 0.3f, 1.0f}, 0.15f);
    title = heading;
    description = Label(box, "", {0.5f, 0.8f}, {790.0f, 150.0f}, 32.0f, White);

    // The buttons and the notice line stack down from under the description with even gaps, the
    // notice between the chat and close buttons with room on both sides, the last button clear of
    // the panel's bottom rim. `top` runs down from the panel's top edge in reference units.
    constexpr float ButtonGap = 28.0f;
    constexpr float NoticeGap = 20.0f;
    constexpr float NoticeHeight = 34.0f;
    float top = 385.0f;
    // Returns the anchor of the next item's centre and moves `top` past it, so calls must follow
    // the order on screen. The first button, 125 high from 385, has its centre at 447.5, which
    // gives 1 - 447.5 / 1450, about 0.69; `top` is then 385 + 125 + 28 = 538.
    const auto next = [&top](float height, float gapAfter) {
        const Vec2 anchor{0.5f, 1.0f - (top + height * 0.5f) / PanelSize.y};
        top += height + gapAfter;
        return anchor;
    };
    const Vec2 wide{780.0f, 105.0f};
    // Five more moves is the dialog's primary action, larger; the rest are quieter.
    const Vec2 continueAt = next(125.0f, ButtonGap);
    // Four buttons of 105 with gaps of 28 take `top` from 538 to 1070.
    const Vec2 refillAt = next(wide.y, ButtonGap);
    const Vec2 lightningAt = next(wide.y, ButtonGap);
    const Vec2 lightBallAt = next(wide.y, ButtonGap);
    const Vec2 verticalAt = next(wide.y, ButtonGap);
    for (const auto& [purchase, quiet] : {
             std::pair{Button(box, ContinueLabel, continueAt, {800.0f, 125.0f}, Bound(&EconomyOverlay::Continue)), false},
             std::pair{Button(box, RefillLabel, refillAt, wide, Bound(&EconomyOverlay::Refill)), true},
             std::pair{Button(box, LightningLabel, lightningAt, wide,
                              Bound([](EconomyOverlay& o) { o.Arm(CellType::Lightning, Price(CellType::Lightning)); })),
                       true},
             std::pair{Button(box, LightBallLabel, lightBallAt, wide,
                              Bound([](EconomyOverlay& o) { o.Arm(CellType::LightBall, Price(CellType::LightBall)); })),
                       true},
             std::pair{Button(box, VerticalLabel, verticalAt, wide,
                              Bound([](EconomyOverlay& o) { o.Arm(CellType::VerticalRocket, Price(CellType::VerticalRocket)); })),
                       true},
         }) {
        // All five are marked as purchases; the flag beside each button decides only whether it is
        // drawn quieter.
        PurchaseButton::Mark(purchase);
        if (quiet) Quiet(*purchase);
    }
    // From 1070 the chat button, the notice and the close button bring `top` to 1180, 1234 and
    // 1324, leaving 126 units to the panel's bottom edge. One more button of 105 with its gap
    // needs 133, so it would not fit without changing the sizes or the panel.
    const Vec2 chatAt = next(90.0f, NoticeGap);
    // OpenChat has a parameter and returns a bool, so it cannot be passed as a plain void method
    // and is wrapped in a lambda.
    Quiet(*Button(box, ChatLabel, chatAt, {780.0f, 90.0f}, Bound([](EconomyOverlay& o) { o.OpenChat(); })));
    // Keep to one call of next in each statement: the arguments of a single call may be evaluated
    // in any order, which could swap the places.
    notice = Label(box, "", next(NoticeHeight, NoticeGap), {790.0f, NoticeHeight}, 23.0f, {0.8f, 1.0f, 1.0f, 1.0f});
    auto close = Button(box, CloseLabel, next(90.0f, 0.0f), {780.0f, 90.0f}, Bound(&EconomyOverlay::Close));
    Quiet(*close);
    // In the failure dialog: a heart and "-1" at the close button's right end.
    auto cost = Rect("Leave cost", close->Object().shared_from_this(), {1.0f, 0.5f}, {130.0f, 70.0f});
    cost->GetComponent<Platform::RectTransform>()->SetAnchoredPosition({-80.0f, 0.0f});
    // When the heart picture cannot be loaded, "-1" stands alone.
    if (auto heart = Platform::Sprite::Load(HeartIcon)) {
        auto icon = Rect("Icon", cost, {0.3f, 0.5f}, {62.0f, 62.0f})->AddComponent<Platform::Image>();
        icon->SetSprite(std::move(heart));
        icon->SetPreserveAspect(true);
        // The icon lies on the close button and must not take the press meant for it.
        icon->SetRaycastTarget(false);
    }
    auto minus = Label(cost, "-1", {0.75f, 0.5f}, {70.0f, 60.0f}, 34.0f, White, true);
    minus->SetOutline({0.3f, 0.02f, 0.08f, 1.0f}, 0.2f);
    // OpenDialog shows this again when the failure flag is set.
    cost->SetActive(false);
    leaveCost = cost;

    dialog->SetActive(false);
}

// Adapts a method without arguments to the overload below, which adds the check that the overlay
// still lives.
std::function<void()> EconomyOverlay::Bound(void (EconomyOverlay::*method)()) {
    return Bound([method](EconomyOverlay& o) { (o.*method)(); });
}

// The callback holds a weak handle: it neither keeps the overlay alive nor touches one that is
// gone, so a late press has no effect.
std::function<void()> EconomyOverlay::Bound(std::function<void(EconomyOverlay&)> action) {
    return [self = Handle<EconomyOverlay>(), action = std::move(action)] {
        if (const auto overlay = self.lock(); overlay && overlay->IsAlive()) action(*overlay);
    };
}

// The same guard for the wallet's answers, which can arrive frames after the request. If the
// overlay has gone in the meantime, the answer is dropped.
Wallet::Done EconomyOverlay::Bound(std::function<void(EconomyOverlay&, const Wallet::Outcome&)> answer) {
    return [self = Handle<EconomyOverlay>(), answer = std::move(answer)](const Wallet::Outcome& outcome) {
        if (const auto overlay = self.lock(); overlay && overlay->IsAlive()) answer(*overlay, outcome);
    };
}

void EconomyOverlay::Update() {
    const bool shellBlocked = ShellLink::Blocked();
    // The status band, the toolbar and the guidance line give way to a shell screen as well as to
    // the overlay's own dialog.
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
        // An empty pendingBooster equals no type, so cancelling or placing a booster also clears
        // the frame. The boosters armed from the store have no toolbar button and frame neither.
        if (const auto button = weak.lock()) Mark(*button, pendingBooster == type);
    }
    const double now = GetEngine().GetTime().RealTime();
    if (now >= nextUpdate) {
        // The next refresh is counted from now, not from the time it was due, so a long frame is
        // not followed by a burst of refreshes. The regular refresh is what keeps the life
        // countdown moving.
        nextUpdate = now + RefreshSeconds;
        Refresh();
    }
}

void EconomyOverlay::OnDestroy() {
    // Clears the slot only while it still names this overlay; a newer one may have registered
    // already and must stay current.
    if (CurrentSlot::Current().get() == this) CurrentSlot::Register({});
    // What it built goes with it.
    if (auto root = built.lock()) root->Destroy();
}

// --- Status and dialog ---

void EconomyOverlay::Refresh() {
    // Without the lives label the status band is not built yet or is gone, and there is nothing to
    // write.
    if (lives.expired()) return;
    SetText(lives, LivesText(Data::MendrelEconomy::Lives(), Data::MendrelEconomy::SecondsToLife()));
    SetText(balance, Wallet::Current().BalanceText(Data::MendrelEconomy::Diamonds()));
}

// Writes to the notice line inside the dialog, whereas Guide writes to the line by the board. It
// refreshes the counts too, because a purchase's answer often comes with a changed balance.
void EconomyOverlay::Message(const std::string& text) {
    SetText(notice, text);
    Refresh();
}

void EconomyOverlay::Guide(const std::string& text) { SetText(toolMessage, text); }

// Also false before Start has built the dialog and after it has been destroyed.
bool EconomyOverlay::DialogOpen() const {
    const auto dialog = modal.lock();
    return dialog && dialog->ActiveSelf();
}

void EconomyOverlay::OpenDialog() {
    // Must be read before the dialog is shown, since afterwards it would be false in every case.
    // New texts in a dialog that is already open thus do not replay the opening animation.
    const bool opening = !DialogOpen();
    SetShown(modal, true);
    // Callers set the failure flag before opening, because the cost on the close button follows it
    // here.
    SetShown(leaveCost, failure);
    if (opening) PopIn();
}

// Leaves the failure flag as it is; Continue clears it itself, and ShowShop on the next opening.
void EconomyOverlay::CloseDialog() { SetShown(modal, false); }

void EconomyOverlay::ShowShop(const std::string& text) {
    // Returns before touching the flag, so a missing dialog cannot leave the overlay in a state
    // nobody sees.
    if (modal.expired()) return;
    failure = false;
    SetText(title, ShopTitle);
    SetText(description, text);
    SetText(notice, Wallet::Current().StoreNotice());
    OpenDialog();
}

void EconomyOverlay::ShowFailure() {
    if (modal.expired()) return;
    // While this is set, Close leaves the level, Arm refuses boosters, and Continue does not ask
    // the board whether it can spend now.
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
    // The earlier animation has to be stopped before the scale is set back, or an opening soon
    // after another would have two tweens writing the same scale.
    box->GetTransform().SetLocalScale({OpenScale, OpenScale, 1.0f});
    GetEngine().Tweens().Scale(box->weak_from_this(), 1.0f, OpenSeconds)->SetEase(Platform::Ease::OutBack).SetUnscaled();
}

void EconomyOverlay::Close() {
    if (failure) {
        // Leaving the lost level costs the attempt's life (once: the ledger settles an attempt once).
        Wallet::Current().SettleLoss();
        // The dialog is left open and the flag set while the main scene loads, so BlockBoard keeps
        // the lost board closed to input.
        Core::TransitionManager::LoadMainScene(GetEngine());
        return;
    }
    // In the store KAPAT only closes the dialog: an armed booster stays armed.
    CloseDialog();
}

// Returns false when no link can be built, otherwise whatever the opener reports.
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
    // Looked up on each call instead of being stored, so a board that has been replaced or
    // destroyed is not used by mistake.
    auto board = GetEngine().FindFirst<GameLogic::BoardController>();
    return board && board->IsAlive() ? board : nullptr;
}

// Selects a booster for the next tap on the board. The same type again cancels it, and another
// type takes its place; payment waits until PlacePurchased.
void EconomyOverlay::Arm(CellType type, int price) {
    if (toolMessage.expired() || failure) {
        // The answer goes to the dialog's notice, since in this case the guidance line is either
        // not there or hidden behind the failure dialog.
        Message("Once bolume gir veya ek hamle al.");
        return;
    }
    // Comes before the wallet's check, so a booster can be cancelled even when the balance no
    // longer covers it.
    if (pendingBooster == type) {
        pendingBooster.reset();
        Guide("Secim iptal edildi.");
        return;
    }
    if (!Wallet::Current().CanArm(Sku(type), price)) {
        Guide("Yeterli elmas yok.");
        return;
    }
    // An open dialog blocks the board, so it has to close before the player can tap a cell.
    CloseDialog();
    // PlacePurchased reads the price only after finding a pending booster, so cancelling need not
    // clear it.
    pendingPrice = price;
    pendingBooster = type;
    Guide(ArmedGuidance);
}

void EconomyOverlay::PlacePurchased(Grid::CellPos position) {
    if (!pendingBooster) return;
    // A copy, because pendingBooster can change before the wallet answers.
    const CellType type = *pendingBooster;
    const auto board = Board();
    // A cell that cannot take the booster is refused before the wallet is involved, and the
    // booster stays armed for another tap.
    if (!board || !board->CanPlaceAt(position)) {
        Guide("Renkli tas sec. Animasyonun bitmesini bekle.");
        return;
    }
    // The board is found again when the booster goes on it: an account's reply comes frames later.
    const auto place = [self = Handle<EconomyOverlay>(), position, type] {
        const auto overlay = self.lock();
        const auto live = overlay && overlay->IsAlive() ? overlay->Board() : nullptr;
        // False when the overlay or the board is gone or the cell no longer accepts the booster,
        // so the wallet learns whether it was really placed.
        return live && live->PlacePowerUpAt(position, type);
    };
    Wallet::Current().UseBooster(Sku(type), pendingPrice, place,
                                 Bound([](EconomyOverlay& overlay, const Wallet::Outcome& outcome) {
                                     // A failed attempt keeps the booster armed when the wallet
                                     // asks for it, so the player can try again without choosing
                                     // it anew.
                                     if (outcome.ok || !outcome.keepArmed) overlay.pendingBooster.reset();
                                     overlay.Guide(outcome.message);
                                     if (outcome.ok) overlay.Refresh();
                                 }));
}

// --- Five more moves and lives ---

void EconomyOverlay::Continue() {
    const auto board = Board();
    // From the store the board must be ready to spend at this moment; after a failure that
    // question is skipped.
    if (!board || (!failure && !board->CanSpendNow())) {
        Message("Animasyonun bitmesini bekle.");
        return;
    }
    // The moves are granted in the answer, not here, so a refused purchase changes nothing but the
    // notice and leaves the dialog open.
    Wallet::Current().Buy(Catalogue::ContinueSku, Bound([](EconomyOverlay& overlay, const Wallet::Outcome& outcome) {
        if (!outcome.ok) {
            overlay.Message(outcome.message);
            return;
        }
        // The board is looked up again, since the one found above may be gone by the time the
        // answer comes.
        if (const auto b = overlay.Board()) b->ContinueWithMoves(ContinueMoves);
        // Cleared together with closing the dialog, so that boosters can be armed again in the
        // continued level.
        overlay.failure = false;
        overlay.CloseDialog();
        overlay.Refresh();
    }));
}

void EconomyOverlay::Refill() {
    // Lives do not depend on a board, so none is looked for. The dialog stays open, and Message
    // shows the result and updates the life count.
    Wallet::Current().Buy(Catalogue::RefillSku, Bound([](EconomyOverlay& overlay, const Wallet::Outcome& outcome) {
        overlay.Message(outcome.ok ? "Canlar doldu." : outcome.message);
    }));
}

}  // namespace Match3::UI
