// The home screen's building, its once-a-frame texts and the play action.
#include "UI/Shell/HomeScreen.h"

#include <string>
#include <utility>

#include "Core/TransitionManager.h"
#include "Data/MendrelEconomy.h"
#include "Data/MendrelRewards.h"
#include "Data/ReleaseClient.h"
#include "Data/SaveSystem.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Text/TextLabel.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CanvasScaler.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "UI/EconomyOverlay.h"
#include "UI/EstateArt.h"
#include "UI/Kit/MenuKit.h"

namespace Match3::UI {

namespace {

using Platform::GameObject;

// The band picture's own size: it is drawn whole, never stretched.
constexpr Platform::Vec2 BandSize{940.0f, 130.0f};

// The status band: the packaged band picture, else a flat translucent bar.
void Band(const std::shared_ptr<GameObject>& band) {
    auto image = band->AddComponent<Platform::Image>();
    image->SetRaycastTarget(false);
    if (auto picture = Platform::Sprite::Load("Mendrel/Band")) {
        image->SetSprite(std::move(picture));
    } else {
        image->SetColor(GameShell::StatusBand);
    }
}

// A picture `path` centred on `parent`, IconSize square; null when the picture is missing.
std::shared_ptr<GameObject> Icon(const std::shared_ptr<GameObject>& parent, const char* path) {
    auto sprite = Platform::Sprite::Load(path);
    if (!sprite) return nullptr;
    auto node = MenuKit::Rect(HomeScreen::IconName, parent, {0.5f, 0.5f}, {HomeScreen::IconSize, HomeScreen::IconSize});
    auto image = node->AddComponent<Platform::Image>();
    image->SetSprite(std::move(sprite));
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return node;
}

// A centred child of the portrait reference's size that shrinks to fit `parent`.
std::shared_ptr<GameObject> Column(const std::shared_ptr<GameObject>& parent) {
    auto column = MenuKit::Rect("Column", parent, {0.5f, 0.5f}, Platform::CanvasScaler::DefaultReference);
    column->GetComponent<Platform::RectTransform>()->SetFitMargin(0.0f);
    return column;
}

}  // namespace

void HomeScreen::Build(const std::shared_ptr<GameObject>& root, bool level) {
    inLevel = level;
    GameShell& shell = Frame();
    auto panel = GameShell::Full("Home", root, GameShell::HomeColour);
    home = panel;
    shell.Object().AddComponent<EstateArt>()->Initialize(panel);
    GameShell::Full("Shade", panel, GameShell::ShadeColour)->GetComponent<Platform::Image>()->SetRaycastTarget(false);
    // The estate fills the window; the home's texts and buttons keep the portrait column's shape in the
    // middle of it, shrunk to fit a low window.
    panel = Column(panel);

    GameShell::Text(panel, "MENDREL MATCH", 0.955f, 68.0f, {1.0f, 0.88f, 0.4f, 1.0f}, 100.0f);
    subtitle = GameShell::Text(panel, GameShell::HomeSubtitle(Data::MendrelRewards::Renovations()), 0.835f, 35.0f,
                               GameShell::White, 65.0f);
    // The status line lies on a translucent band, never straight on the busy estate.
    auto band = GameShell::Rect(panel, 0.76f, BandSize.x, BandSize.y);
    band->SetName(BandName);
    Band(band);
    auto line = GameShell::Text(panel, "", 0.76f, 35.0f, GameShell::White, 95.0f);
    status = line;
    const auto owner = line->Object().shared_from_this();
    if (auto icon = Icon(owner, EconomyOverlay::HeartIcon)) heart = icon;
    if (auto icon = Icon(owner, EconomyOverlay::DiamondIcon)) diamond = icon;

    // OYNA (DEVAM ET in a level) is the home's primary action; the other buttons are quieter.
    const auto open = [&shell](void (GameShell::*screen)()) {
        return shell.Guard([screen](GameShell& s) { (s.*screen)(); });
    };
    MenuKit::Quiet(*MenuKit::Button(panel, "HESAP", 0.2f, 0.89f, 330.0f, 95.0f, open(&GameShell::Account)));
    MenuKit::Quiet(*MenuKit::Button(panel, "AYARLAR", 0.8f, 0.89f, 330.0f, 95.0f, open(&GameShell::Settings)));
    MenuKit::Quiet(*MenuKit::Button(panel, "ELMAS AL - WHATSAPP", 0.5f, 0.025f, 700.0f, 80.0f, [] {
        if (const auto overlay = EconomyOverlay::Current()) overlay->OpenChat();
    }));
    const std::string play =
        inLevel ? std::string("DEVAM ET")
                : "OYNA  \xC2\xB7  BOLUM " + std::to_string(Data::SaveSystem::GetCurrentLevel());
    MenuKit::Button(panel, play, 0.5f, 0.22f, 850.0f, 140.0f, Guard([this] { Play(); }));
    MenuKit::Quiet(*MenuKit::Button(panel, "ODULLER", 0.17f, 0.115f, 320.0f, 125.0f, open(&GameShell::Rewards)));
    MenuKit::Quiet(*MenuKit::Button(panel, "GELISTIR", 0.5f, 0.115f, 320.0f, 125.0f, open(&GameShell::Tasks)));
    MenuKit::Quiet(*MenuKit::Button(panel, "KLAN / LIG", 0.83f, 0.115f, 320.0f, 125.0f, open(&GameShell::Social)));
    auto update = MenuKit::Button(panel, "YENI SURUM - GUNCELLE", 0.5f, 0.47f, 850.0f, 95.0f, [] {
        if (const auto release = Data::ReleaseClient::Current()) release->Download();
    });
    update->Object().SetActive(false);
    updateNotice = update->Object().weak_from_this();
}

void HomeScreen::Refresh() {
    if (const auto notice = updateNotice.lock()) {
        // Shown while the release client knows a newer release.
        const auto release = Data::ReleaseClient::Current();
        const bool available = release && release->Available();
        if (notice->ActiveSelf() != available) notice->SetActive(available);
    }
    // The estate's name follows a renovation at once, as the picture does.
    if (const auto line = subtitle.lock()) {
        const char* name = GameShell::HomeSubtitle(Data::MendrelRewards::Renovations());
        if (line->Text() != name) line->SetText(name);
    }
    if (const auto line = status.lock()) {
        // With a life pending, the lives show the time to the next one, as in a level.
        std::string text = EconomyOverlay::LivesText(Data::MendrelEconomy::Lives(), Data::MendrelEconomy::SecondsToLife()) +
                           "     ELMAS " +
                           std::to_string(Data::MendrelEconomy::Diamonds()) + "\nYILDIZ " +
                           std::to_string(Data::MendrelRewards::Stars()) + "  \xC2\xB7  SERI " +
                           std::to_string(Data::MendrelRewards::Streak()) + "/" +
                           std::to_string(Data::MendrelRewards::SuperStreak);
        if (Data::MendrelRewards::SuperActive()) text += "  SUPER KURE!";
        if (line->Text() != text) {
            PlaceIcons(text);
            line->SetText(std::move(text));
        }
    }
}

void HomeScreen::PlaceIcons(const std::string& text) {
    const auto line = status.lock();
    if (!line) return;
    // Measured in reference units, as the label draws it: the whole text is centred in the label, its
    // lines among themselves, so the first line's ends lie half its width from the centre.
    measuredText.SetStyle(line->Style());
    measuredText.SetText(text);
    measuredLine.SetStyle(line->Style());
    measuredLine.SetText(text.substr(0, text.find('\n')));
    const Platform::Vec2 whole = measuredText.PreferredSize(1.0f);
    const Platform::Vec2 first = measuredLine.PreferredSize(1.0f);
    const float y = (whole.y - first.y) * 0.5f;
    const float x = first.x * 0.5f + IconGap + IconSize * 0.5f;
    for (const auto& [weak, side] : {std::pair{heart, -1.0f}, std::pair{diamond, 1.0f}}) {
        if (const auto icon = weak.lock()) {
            icon->GetComponent<Platform::RectTransform>()->SetAnchoredPosition({side * x, y});
        }
    }
}

void HomeScreen::Show(bool shown) {
    if (const auto panel = home.lock()) panel->SetActive(shown);
}

bool HomeScreen::Shown() const {
    const auto panel = home.lock();
    return panel && panel->ActiveSelf();
}

void HomeScreen::Play() {
    GameShell& shell = Frame();
    if (inLevel) {
        shell.Resume();
        return;
    }
    if (Data::MendrelEconomy::Begin()) {
        Core::TransitionManager::LoadLevelScene(shell.GetEngine());
        return;
    }
    if (const auto overlay = EconomyOverlay::Current()) overlay->ShowShop(GameShell::NoLivesText);
}

}  // namespace Match3::UI
