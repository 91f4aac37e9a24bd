// The shell's frame: its canvases, pause and resume, the victory, connection and generic dialogs, and
// the entry points of the screen families it owns.
#include "UI/Shell/GameShell.h"

#include "Core/EventBus.h"
#include "Core/TransitionManager.h"
#include "Core/WeakSlot.h"
#include "Data/AccountClient.h"
#include "Data/AccountState.h"
#include "Data/HomeNotice.h"
#include "Data/MendrelRewards.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Text/TextLabel.h"
#include "Platform/Tween/TweenManager.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasScaler.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/PointerEvents.h"
#include "Platform/UI/RectTransform.h"
#include "UI/EconomyOverlay.h"
#include "UI/EstateArt.h"
#include "UI/Kit/Entrance.h"
#include "UI/Kit/MenuKit.h"
#include "UI/ModernHud.h"
#include "UI/Shell/AccountScreen.h"
#include "UI/Shell/HomeScreen.h"
#include "UI/Shell/RewardScreens.h"
#include "UI/Shell/SettingsScreen.h"
#include "UI/Shell/SocialHub.h"
#include "UI/Shell/VictoryScreen.h"
#include "UI/ShellLink.h"

namespace Match3::UI {
namespace {

using Platform::Color;
using Platform::GameObject;

using CurrentSlot = Core::WeakSlot<GameShell>;

// A screen-overlay canvas under `owner` with the 1080 x 1920 scaler that takes touches.
std::shared_ptr<GameObject> ScreenCanvas(GameObject& owner, const char* name, int order) {
    auto root = owner.CreateChild(name);
    root->AddComponent<Platform::Canvas>()->SetSortOrder(order);
    auto scaler = root->AddComponent<Platform::CanvasScaler>();
    scaler->SetReferenceResolution(Platform::CanvasScaler::DefaultReference);
    // At 0.5 the scale takes the window's width and height equally into account, so neither alone
    // decides how large the interface is.
    scaler->SetMatchWidthOrHeight(0.5f);
    root->AddComponent<Platform::PointerEvents>();
    return root;
}

// One flag for the whole process, not one per shell. EnsureBuilt sets it in the main scene, Pause
// and Victory set it in a level, and Resume and OnDestroy clear it. The connection dialog is
// deliberately not recorded here; Blocked() looks for it separately.
bool& BlockedFlag() {
    static bool blocked = false;
    return blocked;
}

}  // namespace

// What the level interface sees of the shell (its victory and connection dialogs, whether it blocks).
class GameShell::Link : public IGameShell {
public:
    // The link holds the shell weakly because the shell owns the link; a strong pointer back would
    // be a cycle that keeps both in memory.
    explicit Link(std::weak_ptr<GameShell> shell) : _shell(std::move(shell)) {}
    bool Blocked() const override { return GameShell::Blocked(); }
    void Victory(int completed) override {
        if (const auto shell = Live()) shell->Victory(completed);
    }
    void NetworkFailure(const std::string& text, std::function<void()> retry) override {
        if (const auto shell = Live()) shell->NetworkFailure(text, std::move(retry));
    }

private:
    // A destroyed shell can still be held by someone's shared pointer, so locking alone is not
    // enough and IsAlive is asked too. When this returns null the call is dropped, and for a
    // network failure the retry action is dropped with it.
    std::shared_ptr<GameShell> Live() const {
        auto shell = _shell.lock();
        return shell && shell->IsAlive() ? shell : nullptr;
    }
    std::weak_ptr<GameShell> _shell;
};

std::shared_ptr<GameShell> GameShell::Current() {
    auto shell = CurrentSlot::Current();
    return shell && shell->IsAlive() ? shell : nullptr;
}

// The connection dialog counts only while it is open, so closing it brings back whatever the flag
// said before: a running level takes input again, a paused one stays blocked.
bool GameShell::Blocked() {
    if (BlockedFlag()) return true;
    const auto shell = Current();
    return shell && shell->ConnectionDialog() != nullptr;
}

// --- Layout helpers ---

std::shared_ptr<GameObject> GameShell::Full(const std::string& name, const std::shared_ptr<GameObject>& parent,
                                            Color colour) {
    auto node = parent->CreateChild(name);
    auto rect = node->AddComponent<Platform::RectTransform>();
    // With the anchors on opposite corners the size delta is added to the parent's size, so zero
    // keeps the element exactly as large as its parent, also when that changes.
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    node->AddComponent<Platform::Image>()->SetColor(colour);
    return node;
}

std::shared_ptr<GameObject> GameShell::Rect(const std::shared_ptr<GameObject>& parent, float y, float w, float h) {
    return MenuKit::Rect("UI", parent, {0.5f, y}, {w, h});
}

std::shared_ptr<Platform::TextLabel> GameShell::Text(const std::shared_ptr<GameObject>& parent,
                                                     const std::string& text, float y, float font, Color colour,
                                                     float h) {
    auto label = MenuKit::Label(parent, text, {0.5f, y}, {1000.0f, h}, font, colour, true);
    label->SetOutline(OutlineColour, OutlineWidth);
    // The limit is inclusive. The dialog titles at 65 get the display face, a body text at 36 does
    // not.
    if (font >= TitleFont) {
        // Titles in the display face.
        Platform::TextStyle style = label->Style();
        // Only this one setting changes in the copied style, so the size, colour and alignment
        // chosen by MenuKit::Label survive when it is set again.
        style.display = true;
        label->SetStyle(style);
    }
    return label;
}

std::shared_ptr<Platform::Button> GameShell::Btn(const std::shared_ptr<GameObject>& parent, const std::string& title,
                                                 float y, std::function<void()> action, float width, float height) {
    return MenuKit::Button(parent, title, 0.5f, y, width, height, std::move(action));
}

// The returned action holds the shell weakly, so a button or a pending request does not keep it in
// memory. While the action runs, the locked pointer holds the shell until `call` returns. The
// shell is passed in as an argument, so the callback need not capture a raw pointer to it.
std::function<void()> GameShell::Guard(std::function<void(GameShell&)> call) {
    return [self = Handle<GameShell>(), call = std::move(call)] {
        if (const auto shell = self.lock(); shell && shell->IsAlive()) call(*shell);
    };
}

// --- Lifecycle ---

GameShell::GameShell()
    : home(std::make_unique<HomeScreen>(*this)),
      account(std::make_unique<AccountScreen>(*this)),
      rewards(std::make_unique<RewardScreens>(*this)),
      settings(std::make_unique<SettingsScreen>(*this)),
      social(std::make_unique<SocialHub>(*this)),
      victory(std::make_unique<VictoryScreen>(*this)) {}

// Defined here because the header only forward-declares the screen classes, and unique_ptr needs
// the complete types to delete them.
GameShell::~GameShell() = default;

void GameShell::Awake() {
    CurrentSlot::Register(Handle<GameShell>());
    subscriptions.Add(Core::EventBus::Subscribe(this, &GameShell::AttemptRefused));
    subscriptions.Add(Core::EventBus::Subscribe(this, &GameShell::SignedOut));
    // Kept as a member so that OnDestroy can tell whether the registered link is still this
    // shell's own.
    link = std::make_shared<Link>(Handle<GameShell>());
    ShellLink::Register(link);
}

void GameShell::Start() {
    // This must come first: inLevel is false until the shell is built, so the test below would
    // take a level for the main scene.
    EnsureBuilt();
    // What the player must know from before the home screen came up (a refused start, an ended session).
    if (!inLevel) {
        // Open hides the home screen behind the notice; its back button brings the home screen up.
        // In a level the notice is not taken at all.
        if (const std::string notice = Data::HomeNotice::Take(); !notice.empty()) Open("HESAP", notice);
    }
}

void GameShell::EnsureBuilt() {
    // A dialog asked for before the first frame (an early account reply) builds the shell first.
    if (built) return;
    // Set before the work starts, so an entry point reached during the building returns at once
    // instead of building a second set of canvases.
    built = true;
    inLevel = GetEngine().ActiveScene().Name() == Core::TransitionManager::LevelSceneName;

    // The scene comes in from the dimmed backdrop, over every canvas of the scene.
    veil = Entrance::Scene(Object(), DialogBackdrop, VeilSortOrder);
    // The layers are stacked by sort order: this canvas at 80 carries the home screen and the
    // dialogs, the connection canvas lies at 1000, and the veil at 2000 covers both.
    auto root = ScreenCanvas(Object(), CanvasName, SortOrder);
    canvas = root;
    auto top = ScreenCanvas(Object(), ConnectionCanvasName, ConnectionSortOrder);
    connectionCanvas = top;
    auto sign = Rect(top, 0.87f, 640.0f, 80.0f);
    sign->AddComponent<Platform::Image>()->SetColor({0.02f, 0.05f, 0.14f, 0.85f});
    // The sign only informs, so touches pass through it to what lies below.
    sign->GetComponent<Platform::Image>()->SetRaycastTarget(false);
    busyText = MenuKit::Label(sign, Data::AccountClient::Connecting, {0.5f, 0.5f}, {620.0f, 70.0f}, 30.0f, White);
    sign->SetActive(false);
    busySign = sign;

    home->Build(root, inLevel);

    if (inLevel) {
        // A level starts with the board in play: the home screen is built but hidden until Pause
        // shows it, and the blocked flag is left alone.
        ShowHome(false);
        auto pause = ModernHud::PauseButton(root, Guard([](GameShell& shell) { shell.Pause(); }));
        pauseButton = pause->Object().weak_from_this();
    } else {
        // In the main scene the home screen is up from the start, so the flag stays set for as
        // long as this shell lives, unless Resume is called.
        BlockedFlag() = true;
    }
}

const char* GameShell::HomeSubtitle(int renovations) {
    return EstateArt::Harbor(renovations) ? "TURKUAZ LIMAN" : "AKDENIZ KONAGI";
}

void GameShell::Update() {
    if (const auto sign = busySign.lock()) {
        // The connection dialog already tells the player what is wrong, so the sign gives way to
        // it even while a request is running.
        const bool busy = Data::AccountState::Busy() && !connection.lock();
        if (sign->ActiveSelf() != busy) sign->SetActive(busy);
        if (busy) {
            const std::string text = Data::AccountState::Status();
            // An empty status leaves the last text standing, and an unchanged one is not set again
            // each frame.
            if (const auto label = busyText.lock(); label && !text.empty() && label->Text() != text) label->SetText(text);
        }
    }
    home->Refresh();
    const Platform::Input& input = GetEngine().GetInput();
    // Under the connection dialog the back key waits too: only its own buttons answer.
    if (inLevel && !connection.lock() && input.EscapePressedThisFrame()) {
        // From here on the player decides: a pause made or ended with the back key must not be
        // undone by a later return from the background.
        pausedForBackground = false;
        // In a level the home screen is the pause menu, so its visibility tells which way to
        // switch. Under the victory screen or a dialog made by Open it is hidden, and the call
        // goes to Pause, which does nothing because the shell is blocked.
        if (HomeShown()) {
            Resume();
        } else {
            Pause();
        }
    }
    // Sent to the background the level pauses as with the back key (which also waits under the
    // connection dialog), and picks up again on return unless the player had paused it already.
    if (inLevel && !connection.lock() && input.WentToBackgroundThisFrame() && !HomeShown()) {
        Pause();
        // Pause can refuse, for example under the victory screen, so the flag records whether the
        // pause menu really came up. Without that, the return would try to resume a level that was
        // never paused here.
        pausedForBackground = HomeShown();
    } else if (pausedForBackground && input.FocusGainedThisFrame()) {
        pausedForBackground = false;
        if (inLevel && HomeShown()) Resume();
    }
}

void GameShell::OnDestroy() {
    // What the shell built goes with it (its scene may live on without it).
    if (const auto root = canvas.lock()) root->Destroy();
    // The connection dialog and the busy sign hang on this second canvas, so it has to be
    // destroyed separately from the first.
    if (const auto top = connectionCanvas.lock()) top->Destroy();
    // The veil may already have been destroyed on its own while something still holds it, hence
    // the extra check.
    if (const auto cover = veil.lock(); cover && cover->IsAlive()) cover->Destroy();
    // HomeScreen::Build put this component on the shell's own object, not under the canvas, so
    // destroying the canvas does not remove it.
    if (const auto estate = Object().GetComponent<EstateArt>()) estate->Destroy();
    // Leaving a scene while paused must not freeze the next one.
    GetEngine().GetTime().SetTimeScale(1.0f);
    // The flag is static and outlives the shell; left set, it would block the board of the next
    // level.
    BlockedFlag() = false;
    // Cleared only while it still names this shell. If another shell has registered in the
    // meantime, its entry must stay; the link below is treated the same way.
    if (CurrentSlot::Current().get() == this) CurrentSlot::Register({});
    if (ShellLink::Current() == link) ShellLink::Register({});
    link.reset();
    subscriptions.Reset();
}

void GameShell::AttemptRefused(const Data::AttemptRefusedEvent&) { Core::TransitionManager::LoadMainScene(GetEngine()); }

void GameShell::SignedOut(const Data::SignedOutEvent&) { Core::TransitionManager::LoadMainScene(GetEngine()); }

// --- Home, pause ---

bool GameShell::HomeShown() const { return home->Shown(); }

void GameShell::ShowHome(bool shown) { home->Show(shown); }

void GameShell::Pause() {
    EnsureBuilt();
    // This also guards the saved time scale. Starting from 1, the first pause saves 1 and sets 0;
    // a second one would save that 0, and Resume would then leave the game frozen.
    if (Blocked()) return;
    Platform::Time& time = GetEngine().GetTime();
    oldScale = time.TimeScale();
    time.SetTimeScale(0.0f);
    // Set after the check above, which would otherwise refuse this very pause.
    BlockedFlag() = true;
    ShowHome(true);
    if (const auto button = pauseButton.lock()) button->SetActive(false);
    // The pause menu comes in over the board as a scene does.
    veil = Entrance::Scene(Object(), DialogBackdrop, VeilSortOrder);
}

void GameShell::Resume() {
    EnsureBuilt();
    // A dialog opened from the pause menu may still be showing; it goes before the game runs on.
    CloseDialog();
    ShowHome(false);
    if (const auto button = pauseButton.lock()) button->SetActive(true);
    BlockedFlag() = false;
    // Restores the scale from before the pause, so a level running at another speed than 1 keeps
    // it.
    GetEngine().GetTime().SetTimeScale(oldScale);
}

// --- Dialogs ---

std::pair<std::shared_ptr<GameObject>, std::shared_ptr<GameObject>> GameShell::FramedPanel(
    const std::string& name, const std::shared_ptr<GameObject>& parent) {
    return MenuKit::FramedPanel(name, parent, {DialogBackdrop, {0.5f, 0.5f}, DialogSize, DialogColour});
}

// Callers fill the returned panel themselves and set the message label afterwards, because closing
// the previous dialog forgets the old label. The home screen is left as it is; hiding it is up to
// the caller.
std::shared_ptr<GameObject> GameShell::DialogPanel(const std::string& name) {
    EnsureBuilt();
    // A dialog that replaces another (a tab of the social hub, a screen built again) takes its place
    // at once; one that opens over the game or the home screen comes in.
    const bool replacing = dialog.lock() != nullptr;
    // Has to follow the check above, since closing clears `dialog` and each dialog would then look
    // like the first.
    CloseDialog();
    auto [backdrop, panel] = FramedPanel(name, canvas.lock());
    dialogBackdrop = backdrop;
    // The backdrop and the panel are kept apart: the backdrop is what gets destroyed, the panel is
    // what screens fill and what the tweens are stopped by.
    dialog = panel;
    if (!replacing) Entrance::Dialog(GetEngine(), backdrop, panel);
    return panel;
}

// Does nothing when no dialog is open. It neither shows the home screen nor touches the pause, so
// the caller decides what the player sees next.
void GameShell::CloseDialog() {
    // Tweens are looked up by the panel's address, so they are stopped while the panel still
    // exists and none goes on moving a dialog that is closing.
    if (const auto open = dialog.lock()) GetEngine().Tweens().Kill(static_cast<const void*>(open.get()));
    if (const auto open = dialogBackdrop.lock()) {
        open->Destroy();
        // Destruction waits for the frame's end; until then it must neither draw nor take touches.
        open->SetActive(false);
    }
    // Forgotten at once, because the objects last until the frame's end and a lock would still
    // find them.
    dialog.reset();
    dialogBackdrop.reset();
    message.reset();
}

std::shared_ptr<GameObject> GameShell::Dialog() const {
    // For the connection dialog this is the backdrop with the panel under it, while a screen
    // dialog is returned as the panel itself.
    if (auto open = connection.lock()) return open;
    return dialog.lock();
}

void GameShell::CloseConnection() {
    if (const auto open = connection.lock()) {
        open->Destroy();
        open->SetActive(false);
    }
    // Without this reset ConnectionDialog() could still find the closed dialog until the frame
    // ends, and Blocked() and the back key would act as if it were open.
    connection.reset();
}

void GameShell::SetMessage(const std::string& text) {
    // Does nothing when the dialog has been closed or has no message label, so a late reply can
    // call it freely.
    if (const auto body = message.lock()) body->SetText(text);
}

void GameShell::Victory(int completed) {
    EnsureBuilt();
    // Nothing on this path clears the flag again; it holds until Resume or until the shell is
    // destroyed. With it set, neither the back key nor the background can open the pause menu over
    // the victory screen.
    BlockedFlag() = true;
    ShowHome(false);
    if (const auto button = pauseButton.lock()) button->SetActive(false);
    victory->Build(DialogPanel("Victory"), completed);
}

void GameShell::NetworkFailure(const std::string& error, std::function<void()> retry) {
    EnsureBuilt();
    // It lies over whatever shows, which stays as it is and works again once the dialog is gone.
    CloseConnection();
    auto [backdrop, panel] = FramedPanel("Connection", connectionCanvas.lock());
    // The backdrop is stored rather than the panel, so closing the dialog takes both away.
    connection = backdrop;
    Entrance::Dialog(GetEngine(), backdrop, panel);
    Text(panel, "BAGLANTI", 0.8f, 65.0f, Gold, 140.0f);
    Text(panel, error + "\nKaydin silinmedi. Tekrar deneme ayni islem kimligini kullanir.", 0.61f, 35.0f, White,
         300.0f);
    Btn(panel, "YENIDEN DENE", 0.37f, Guard([retry = std::move(retry)](GameShell& shell) {
            // Closed before the retry runs: if the retry fails at once and asks for a new
            // connection dialog, closing afterwards would remove that new one.
            shell.CloseConnection();
            if (retry) retry();
        }));
    // Retrying is the dialog's primary action; the way home is quieter.
    MenuKit::Quiet(*Btn(panel, "ANA MENU", 0.23f, Guard([](GameShell& shell) {
        shell.CloseConnection();
        Core::TransitionManager::LoadMainScene(shell.GetEngine());
    })));
}

std::shared_ptr<GameObject> GameShell::Open(const std::string& title, const std::string& body, float backY) {
    // Title, body and width keep their defaults, so only the back button moves, for example to
    // make room for more buttons.
    DialogRows rows;
    rows.backY = backY;
    return Open(title, body, rows);
}

std::shared_ptr<GameObject> GameShell::Open(const std::string& title, const std::string& body, const DialogRows& rows) {
    EnsureBuilt();
    ShowHome(false);
    auto panel = DialogPanel("Dialog");
    Text(panel, title, rows.titleY, 65.0f, {1.0f, 0.86f, 0.35f, 1.0f}, 140.0f);
    auto text = Text(panel, body, rows.bodyY, 36.0f, White, 300.0f);
    // Text lays its label out 1000 units wide; this sets the width the caller asked for and keeps
    // the height of 300.
    text->Object().GetComponent<Platform::RectTransform>()->SetSizeDelta({rows.bodyWidth, 300.0f});
    // Set only after DialogPanel, which clears the previous message; from now on SetMessage writes
    // into this body.
    message = text;
    Btn(panel, "GERI", rows.backY, Guard([](GameShell& shell) {
            // In a level the home screen shown next is the pause menu, so going back leaves the
            // game paused.
            shell.CloseDialog();
            shell.ShowHome(true);
        }));
    return panel;
}

// --- The screen families ---

void GameShell::Account() {
    // The request may come before the first frame, when there is no canvas yet to put the form on.
    EnsureBuilt();
    account->Show();
}

void GameShell::Rewards() { rewards->ShowRewards(); }

void GameShell::Tasks() { rewards->ShowTasks(); }

void GameShell::Settings() { settings->Show(); }

void GameShell::Social() { social->Show(); }

void GameShell::CloseSocial() { social->Close(); }

void GameShell::RenderSocial() { social->Render(); }

std::shared_ptr<GameObject> GameShell::Home() const { return home->Panel(); }

std::shared_ptr<Platform::TextLabel> GameShell::Status() const { return home->Status(); }

int GameShell::SocialTab() const { return social->Tab(); }

int GameShell::SocialGeneration() const { return social->Generation(); }

float GameShell::SocialHeight() const { return social->Height(); }

std::shared_ptr<GameObject> GameShell::SocialContent() const { return social->Content(); }

std::shared_ptr<Platform::TextLabel> GameShell::SocialStatus() const { return social->StatusLine(); }

std::shared_ptr<Platform::InputField> GameShell::Field(const std::shared_ptr<GameObject>& parent,
                                                       const std::string& placeholder, float y, bool secret) {
    auto element = Rect(parent, y, 850.0f, 125.0f);
    element->AddComponent<Platform::Image>()->SetColor({0.12f, 0.23f, 0.38f, 1.0f});

    auto text = Text(element, "", 0.5f, 40.0f, White, 110.0f);
    // The field is 850 wide, so 790 leaves a margin of 30 units on either side of the typed text.
    text->Object().GetComponent<Platform::RectTransform>()->SetSizeDelta({790.0f, 110.0f});
    Platform::TextStyle style = text->Style();
    // Text centres its labels, but typed characters should start at the left edge and grow to the
    // right.
    style.align = Platform::TextAlign::Left;
    style.verticalAlign = Platform::TextVerticalAlign::Middle;
    text->SetStyle(style);
    auto hint = Text(element, placeholder, 0.5f, 35.0f, {0.6f, 0.73f, 0.84f, 1.0f}, 110.0f);

    auto field = element->AddComponent<Platform::InputField>();
    // `secret` decides two things together, the length limit and the masking, so a password field
    // cannot end up with the limit for names.
    field->SetCharacterLimit(secret ? PasswordLimit : NameLimit);
    field->SetContentType(secret ? Platform::InputField::ContentType::Password
                                 : Platform::InputField::ContentType::Standard);
    // The field draws what is typed through this label and shows the hint in its place while it is
    // empty.
    field->SetTextComponent(text);
    field->SetPlaceholder(hint);
    return field;
}

}  // namespace Match3::UI
