// The menu layer over both scenes. In the main scene it is the home screen (title, status line, play
// and menu buttons over the estate); in the level scene the same home screen is the pause menu behind
// a pause button, and the shell shows the victory screen and the connection dialog. Everything is
// built by code when the shell starts; it lives and dies with its scene. This class is the frame (its
// canvases, blocking, the one open dialog, pause and the victory and connection dialogs); each screen
// family is a class of its own beside it (UI/Shell), owned by the frame and owning its own state.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "Core/EventBus.h"
#include "Data/AccountEvents.h"
#include "Economy/Catalogue.h"
#include "Platform/Math/Vector.h"
#include "Platform/Scene/Component.h"

namespace Match3::Platform {
class Button;
class GameObject;
class InputField;
class TextLabel;
}  // namespace Match3::Platform

namespace Match3::UI {

class AccountScreen;
class HomeScreen;
class RewardScreens;
class SettingsScreen;
class SocialHub;
class VictoryScreen;

class GameShell : public Platform::Component {
public:
    GameShell();
    ~GameShell() override;

    static constexpr const char* CanvasName = "Mendrel Game Shell";
    static constexpr int SortOrder = 80;
    // The connection dialog's own canvas lies above every other canvas (the store and failure
    // dialogs, the level's popups), so nothing under it can send the same purchase again.
    static constexpr const char* ConnectionCanvasName = "Mendrel Connection";
    static constexpr int ConnectionSortOrder = 1000;
    // The veil a new scene fades in from lies over everything.
    static constexpr int VeilSortOrder = 2000;
    static constexpr Platform::Color HomeColour{0.03f, 0.12f, 0.21f, 1.0f};
    static constexpr Platform::Color ShadeColour{0.02f, 0.05f, 0.14f, 0.08f};
    static constexpr Platform::Color DialogColour{0.035f, 0.065f, 0.16f, 1.0f};
    // Behind a dialog's panel: the dialog colour, dimming what lies below.
    static constexpr Platform::Color DialogBackdrop{0.035f, 0.065f, 0.16f, 0.86f};
    // A dialog's panel in reference units (smaller where the window is).
    static constexpr Platform::Vec2 DialogSize{1080.0f, 1920.0f};
    static constexpr Platform::Color OutlineColour{0.02f, 0.06f, 0.13f, 1.0f};
    static constexpr Platform::Color StatusBand{0.02f, 0.05f, 0.14f, 0.55f};
    static constexpr Platform::Color Gold{1.0f, 0.87f, 0.35f, 1.0f};
    static constexpr Platform::Color White{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr float OutlineWidth = 0.15f;
    // Texts this large or larger are titles.
    static constexpr float TitleFont = 60.0f;
    // The home screen's line under the title: the estate's name after `renovations` renovations.
    static const char* HomeSubtitle(int renovations);
    static constexpr int LastLevel = Economy::Catalogue::LevelCap;
    static constexpr int NameLimit = Economy::Catalogue::NameMax;
    static constexpr int PasswordLimit = Economy::Catalogue::PasswordMax;

    static constexpr const char* UnsavedText = "Ilerleme kaydedilemedi: klasor yazilamiyor veya disk dolu.";
    static inline const std::string NoLivesText =
        "Canlar yenileniyor. " + std::to_string(Economy::Catalogue::RefillSeconds / 60) + " dakikada bir can kazanirsin.";
    static constexpr const char* NoAccountClientText = "Hesap sunucusu bu surumde bagli degil. Misafir olarak oynayabilirsin.";

    // The live shell, or null.
    static std::shared_ptr<GameShell> Current();
    // A shell screen covers the game: the home screen or pause menu, the victory screen, the
    // connection dialog. Board input is refused and the level guide hides while it is set.
    static bool Blocked();

    // --- Layout helpers of the shell's screens ---
    // A panel `name` filling `parent` with a plain image of `colour`; it takes touches.
    static std::shared_ptr<Platform::GameObject> Full(const std::string& name,
                                                      const std::shared_ptr<Platform::GameObject>& parent,
                                                      Platform::Color colour);
    // An empty element "UI" anchored at (0.5, y), w x h reference units.
    static std::shared_ptr<Platform::GameObject> Rect(const std::shared_ptr<Platform::GameObject>& parent, float y,
                                                      float w, float h);
    // A bold, outlined MenuKit::Label at (0.5, y), 1000 x h reference units.
    static std::shared_ptr<Platform::TextLabel> Text(const std::shared_ptr<Platform::GameObject>& parent,
                                                     const std::string& text, float y, float font,
                                                     Platform::Color colour, float h);
    // A standard button centred at x 0.5.
    static std::shared_ptr<Platform::Button> Btn(const std::shared_ptr<Platform::GameObject>& parent,
                                                 const std::string& title, float y, std::function<void()> action,
                                                 float width = 850.0f, float height = 140.0f);

    // --- Screens (the families' entry points) ---
    void Victory(int completed);
    void NetworkFailure(const std::string& error, std::function<void()> retry);
    // Where Open puts a dialog's title, body and back button (fractions of the panel's height), and
    // how wide the body may run (reference units).
    struct DialogRows {
        float titleY = 0.82f;
        float bodyY = 0.67f;
        float backY = 0.19f;
        float bodyWidth = 1000.0f;
    };
    // Reference units a body text stays inside a panel's frame on either side.
    static constexpr float InnerMargin = 110.0f;
    // A dialog with a title, a body text and a way back home; returns its panel for more buttons.
    // The back button sits at `backY` of the panel's height.
    std::shared_ptr<Platform::GameObject> Open(const std::string& title, const std::string& body,
                                               float backY = 0.19f);
    std::shared_ptr<Platform::GameObject> Open(const std::string& title, const std::string& body,
                                               const DialogRows& rows);
    void Pause();
    void Resume();
    void Account();
    void Rewards();
    void Tasks();
    void Settings();
    // The social hub: loads the community data from the account server, then the ranking and clan tabs.
    void Social();
    void CloseSocial();
    void RenderSocial();

    // --- What the screens show (tests, the gallery) ---
    std::shared_ptr<Platform::GameObject> Home() const;
    // The topmost dialog: the connection dialog while it shows, else the shell's screen dialog.
    std::shared_ptr<Platform::GameObject> Dialog() const;
    std::shared_ptr<Platform::GameObject> ConnectionDialog() const { return connection.lock(); }
    // The small sign that shows while an account request runs (taps on buttons wait meanwhile).
    std::shared_ptr<Platform::GameObject> BusySign() const { return busySign.lock(); }
    std::shared_ptr<Platform::GameObject> PauseButton() const { return pauseButton.lock(); }
    std::shared_ptr<Platform::TextLabel> Status() const;
    std::shared_ptr<Platform::TextLabel> Message() const { return message.lock(); }
    bool HomeShown() const;
    bool InLevel() const { return inLevel; }
    int SocialTab() const;
    int SocialGeneration() const;
    float SocialHeight() const;
    std::shared_ptr<Platform::GameObject> SocialContent() const;
    std::shared_ptr<Platform::TextLabel> SocialStatus() const;

    // --- The frame, as the screens use it ---
    // Closes the open dialog and opens a framed panel `name` in its place; returns the panel.
    std::shared_ptr<Platform::GameObject> DialogPanel(const std::string& name);
    // The open screen dialog's panel (not the connection dialog), or null.
    std::shared_ptr<Platform::GameObject> ScreenDialog() const { return dialog.lock(); }
    void CloseDialog();
    void ShowHome(bool shown);
    // The open dialog's body text, which SetMessage replaces.
    void SetMessageLabel(const std::shared_ptr<Platform::TextLabel>& label) { message = label; }
    void SetMessage(const std::string& text);
    // A text field in the shell's look: `placeholder` until typed in, a password's characters hidden.
    std::shared_ptr<Platform::InputField> Field(const std::shared_ptr<Platform::GameObject>& parent,
                                                const std::string& placeholder, float y, bool secret);
    // Runs `call` on this shell later only while it is alive (account completions arrive frames later).
    std::function<void()> Guard(std::function<void(GameShell&)> call);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    class Link;

    void EnsureBuilt();
    // What the account side announces: either way the player goes back to the main scene.
    void AttemptRefused(const Data::AttemptRefusedEvent& e);
    void SignedOut(const Data::SignedOutEvent& e);
    // A dialog's dimmed backdrop under `parent` and the framed panel on it.
    static std::pair<std::shared_ptr<Platform::GameObject>, std::shared_ptr<Platform::GameObject>> FramedPanel(
        const std::string& name, const std::shared_ptr<Platform::GameObject>& parent);
    void CloseConnection();

    std::weak_ptr<Platform::GameObject> canvas;
    std::weak_ptr<Platform::GameObject> dialog;  // the open dialog's panel, on its backdrop
    std::weak_ptr<Platform::GameObject> dialogBackdrop;
    std::weak_ptr<Platform::GameObject> connectionCanvas;
    std::weak_ptr<Platform::GameObject> connection;
    std::weak_ptr<Platform::GameObject> veil;  // while the scene fades in
    std::weak_ptr<Platform::GameObject> busySign;
    std::weak_ptr<Platform::TextLabel> busyText;
    std::weak_ptr<Platform::GameObject> pauseButton;
    std::weak_ptr<Platform::TextLabel> message;
    bool built = false;
    bool inLevel = false;
    // Paused by going to the background, to resume on the way back.
    bool pausedForBackground = false;
    float oldScale = 1.0f;
    std::shared_ptr<Link> link;
    Core::Subscriptions subscriptions;
    // The screen families, made with the shell and gone with it.
    std::unique_ptr<HomeScreen> home;
    std::unique_ptr<AccountScreen> account;
    std::unique_ptr<RewardScreens> rewards;
    std::unique_ptr<SettingsScreen> settings;
    std::unique_ptr<SocialHub> social;
    std::unique_ptr<VictoryScreen> victory;
};

}  // namespace Match3::UI
