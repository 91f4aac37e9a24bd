// The economy layer over every scene, built by code: the status bar (lives with the time to the next
// life, diamonds), in the level scene the booster toolbar and the guidance line, and one modal dialog
// that is either the store or the out-of-moves failure dialog. A bought booster is armed first, then
// placed on a coloured cube the player taps, and paid only when the placement succeeds. Its building
// blocks (`Button` and the rest) forward to the menu kit.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Core/BoosterPlacement.h"
#include "Economy/Catalogue.h"
#include "Grid/CellPos.h"
#include "Grid/CellType.h"
#include "Input/BoardInputGate.h"
#include "Platform/Math/Vector.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Scene/Component.h"
#include "Platform/System/Browser.h"
#include "Platform/Text/TextLabel.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "UI/Kit/MenuKit.h"
#include "Wallet/Wallet.h"

namespace Match3::Platform {
class GameObject;
class Image;
}  // namespace Match3::Platform

namespace Match3::GameLogic {
class BoardController;
}

namespace Match3::UI {

class EconomyOverlay : public Platform::Component, public Core::IBoosterPlacement {
public:
    static constexpr const char* RootName = "Economy UI";
    static constexpr int SortOrder = 100;
    static constexpr int ContinueMoves = Economy::Catalogue::ContinueMoves;
    static constexpr double RefreshSeconds = 0.5;
    // The dialog grows in from this scale over this time.
    static constexpr float OpenScale = 0.9f;
    static constexpr float OpenSeconds = 0.2f;
    static constexpr Platform::Color FallbackGreen = MenuKit::FallbackGreen;
    static constexpr Platform::Color FallbackLabel = MenuKit::FallbackLabel;
    static constexpr Platform::Color White = MenuKit::White;
    static constexpr Platform::Color QuietTint = MenuKit::QuietTint;
    static constexpr Platform::Color MarkGold = MenuKit::MarkGold;
    static constexpr const char* MarkName = MenuKit::MarkName;
    // The bottom bands, stacked up from the window's bottom edge in reference units (so they keep their
    // spacing at every window shape): the status bar, the booster toolbar, then the guidance line.
    static constexpr float StatusCentreY = 67.2f;
    static constexpr float ToolbarCentreY = 201.6f;
    static constexpr float GuidanceCentreY = 307.2f;
    static constexpr float GuidanceHeight = 65.0f;
    // The status bar spans the window's width but this margin on each side.
    static constexpr float BandMargin = 20.0f;
    // A wide window puts the bars in columns beside the board, the right one holding the toolbar at its
    // top and the status block at its bottom, the guidance line under the board. Centre heights from
    // the nearer edge.
    static constexpr float WideToolbarCentreY = -230.0f;
    static constexpr float WideStatusCentreY = 145.0f;
    static constexpr float WideGuidanceCentreY = 45.0f;
    // Reference units kept free around a dialog's panel: a panel taller or wider than its window shrinks.
    static constexpr float DialogMargin = MenuKit::DialogMargin;

    // Texts shown by the overlay (also what tests and the screen gallery look for).
    static constexpr const char* ShopTitle = "ELMAS ATOLYESI";
    static constexpr const char* FailureTitle = "HAMLELER BITTI";
    static inline const std::string ContinueLabel = Economy::Catalogue::ContinueLabel();
    static inline const std::string RefillLabel = Economy::Catalogue::RefillLabel();
    static inline const std::string LightningLabel = Economy::Catalogue::StoreLabel(Grid::CellType::Lightning);
    static inline const std::string LightBallLabel = Economy::Catalogue::StoreLabel(Grid::CellType::LightBall);
    static inline const std::string VerticalLabel = Economy::Catalogue::StoreLabel(Grid::CellType::VerticalRocket);
    static constexpr const char* ChatLabel = "ELMAS AL - WHATSAPP";
    static constexpr const char* CloseLabel = "KAPAT / ANA MENU";
    static inline const std::string RocketLabel = Economy::Catalogue::ToolbarLabel(Grid::CellType::HorizontalRocket);
    static inline const std::string BombLabel = Economy::Catalogue::ToolbarLabel(Grid::CellType::TNT);
    static constexpr const char* StoreLabel = "MAGAZA";
    // The pictures beside the lives and the diamonds.
    static constexpr const char* HeartIcon = "Mendrel/Icons/Heart";
    static constexpr const char* DiamondIcon = "Mendrel/Icons/Diamond";
    static constexpr const char* ChatMessage = "Mendrel Match elmas almak istiyorum";
    static constexpr const char* DefaultGuidance = "2x2 kare: Yildirim  |  4'lu sira: Roket";
    static constexpr const char* ArmedGuidance = "Yerlestirmek icin renkli bir tasa dokun. Iptal: ayni dugme.";

    // --- Shared state ---
    // The live overlay, or null.
    static std::shared_ptr<EconomyOverlay> Current();
    // Board input must be ignored: the dialog is open, a shell screen covers the game, or an account
    // request is in flight.
    static bool BlockBoard();

    // --- Building blocks of every code-built menu: the menu kit's (UI/Kit/MenuKit.h) ---
    // A scene object `name` under `parent`, both anchors at `anchor`, `size` reference units, centred.
    static std::shared_ptr<Platform::GameObject> Rect(const std::string& name,
                                                      const std::shared_ptr<Platform::GameObject>& parent,
                                                      Platform::Vec2 anchor, Platform::Vec2 size);
    // A centred, non-target text label "Text" on a new Rect, regular unless `bold`.
    static std::shared_ptr<Platform::TextLabel> Label(const std::shared_ptr<Platform::GameObject>& parent,
                                                      const std::string& value, Platform::Vec2 anchor,
                                                      Platform::Vec2 size, float font, Platform::Color colour,
                                                      bool bold = false);
    // The standard button: the packaged button picture (or a flat green), the press feel, and a label.
    // A click runs `action` only while no account request is in flight.
    static std::shared_ptr<Platform::Button> Button(const std::shared_ptr<Platform::GameObject>& parent,
                                                    const std::string& value, Platform::Vec2 anchor,
                                                    Platform::Vec2 size, std::function<void()> action);
    static std::shared_ptr<Platform::Button> Button(const std::shared_ptr<Platform::GameObject>& parent,
                                                    const std::string& value, float x, float y, float width,
                                                    float height, std::function<void()> action);
    // A quieter look for a dialog's other actions, beside its one primary action in the full colour.
    static void Quiet(Platform::Button& button);
    // A gold frame around a button that marks it chosen (an armed booster, the chosen frame rate).
    static void Mark(Platform::Button& button, bool marked);
    static bool Marked(const Platform::Button& button);
    // A full-screen image of `colour` under `parent` that dims what lies below and swallows touches.
    static std::shared_ptr<Platform::Image> Dimmer(const std::shared_ptr<Platform::GameObject>& parent,
                                                   const std::string& name, Platform::Color colour);
    // The label a built button shows.
    static std::shared_ptr<Platform::TextLabel> ButtonLabel(const Platform::Button& button);
    // The account SKU of a booster kind, and its price in the store.
    static std::string Sku(Grid::CellType type);
    static int Price(Grid::CellType type);
    // The chat link for buying diamonds from the settings; empty when they are missing or unusable.
    static std::string ChatLink();

    // --- Store and boosters ---
    std::optional<Grid::CellType> PendingBooster() const override { return pendingBooster; }
    int PendingPrice() const { return pendingPrice; }
    void PlacePurchased(Grid::CellPos position) override;

    void ShowShop(const std::string& text);
    void ShowFailure();
    void Arm(Grid::CellType type, int price);
    void Continue();
    void Refill();
    void Close();
    // Opens the chat link with `opener` (the desktop's by default); false when it is not set up or
    // the opener could not start.
    bool OpenChat(const Platform::Browser& opener = Platform::Browser());
    void Refresh();
    void Message(const std::string& text);

    // --- What it shows ---
    // The guidance line (level scene only), or null.
    std::shared_ptr<Platform::TextLabel> GuidanceText() const { return toolMessage.lock(); }
    bool DialogOpen() const;
    bool IsFailureDialog() const { return failure; }
    std::shared_ptr<Platform::TextLabel> Title() const { return title.lock(); }
    std::shared_ptr<Platform::TextLabel> Description() const { return description.lock(); }
    std::shared_ptr<Platform::TextLabel> Notice() const { return notice.lock(); }
    std::shared_ptr<Platform::TextLabel> LivesLabel() const { return lives.lock(); }
    std::shared_ptr<Platform::TextLabel> BalanceLabel() const { return balance.lock(); }
    std::shared_ptr<Platform::GameObject> StatusBar() const { return statusBar.lock(); }
    std::shared_ptr<Platform::GameObject> Toolbar() const { return tools.lock(); }
    std::shared_ptr<Platform::GameObject> Panel() const { return panel.lock(); }

    // The lives text: "CAN 4/5  12:34", without the time part when no life is pending.
    static std::string LivesText(int count, int secondsToLife);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BuildStatusBar(const std::shared_ptr<Platform::GameObject>& root);
    void BuildToolbar(const std::shared_ptr<Platform::GameObject>& root);
    void BuildDialog(const std::shared_ptr<Platform::GameObject>& root);
    void OpenDialog();
    void CloseDialog();
    void PopIn();
    void Guide(const std::string& text);
    std::shared_ptr<GameLogic::BoardController> Board() const;
    // A button action that reaches this overlay while it lives.
    std::function<void()> Bound(void (EconomyOverlay::*method)());
    std::function<void()> Bound(std::function<void(EconomyOverlay&)> action);
    // A wallet answer that reaches this overlay while it lives.
    Wallet::Done Bound(std::function<void(EconomyOverlay&, const Wallet::Outcome&)> answer);

    // Answers the board input gate for the overlay's lifetime.
    struct Blocker : Input::IBoardBlocker {
        bool BlockBoard() const override { return EconomyOverlay::BlockBoard(); }
    };

    std::shared_ptr<Blocker> blocker = std::make_shared<Blocker>();
    std::weak_ptr<Platform::GameObject> built;
    std::weak_ptr<Platform::Canvas> canvas;
    std::weak_ptr<Platform::GameObject> modal;
    std::weak_ptr<Platform::GameObject> panel;
    std::weak_ptr<Platform::TextLabel> balance;
    std::weak_ptr<Platform::TextLabel> lives;
    std::weak_ptr<Platform::TextLabel> description;
    std::weak_ptr<Platform::TextLabel> notice;
    std::weak_ptr<Platform::TextLabel> title;
    bool failure = false;
    double nextUpdate = 0.0;
    std::weak_ptr<Platform::GameObject> statusBar;
    std::weak_ptr<Platform::GameObject> tools;
    std::weak_ptr<Platform::TextLabel> toolMessage;
    std::optional<Grid::CellType> pendingBooster;
    int pendingPrice = 0;
    // The toolbar's booster buttons, framed in gold while their booster is armed.
    std::weak_ptr<Platform::Button> rocketButton;
    std::weak_ptr<Platform::Button> bombButton;
    // Beside the close button of the failure dialog: a heart and "-1", what leaving costs.
    std::weak_ptr<Platform::GameObject> leaveCost;
};

}  // namespace Match3::UI
