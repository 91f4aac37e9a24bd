// The screens the home buttons open: the account form or status, the rewards, the estate tasks and
// the settings, with the text fields of the sign-in form.
#include <tuple>

#include "Core/TransitionManager.h"
#include "Data/AccountState.h"
#include "Data/ReleaseClient.h"
#include "Data/ServerSettings.h"
#include "Data/MendrelRewards.h"
#include "Data/MendrelSettings.h"
#include "Economy/Catalogue.h"
#include "Platform/Diagnostics/Log.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/System/Browser.h"
#include "Platform/System/Version.h"
#include "Platform/Text/TextLabel.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/RectTransform.h"
#include "UI/EconomyOverlay.h"
#include "UI/GameShell.h"
#include "UI/PurchaseButton.h"

namespace Match3::UI {
namespace {

using Economy::Catalogue;
using Platform::GameObject;

// Builds the dialogs behind the home buttons and answers their clicks. Account draws a status
// panel or a sign-in form by the login state, while Rewards, Tasks and Settings call Open and then
// hang their buttons on the panel found in dialog. Claims from the rewards and tasks screens meet
// in Reward, which asks the server for a logged-in player and runs a local function for a guest.
// Server replies arrive later, so their callbacks hold weak handles and check that the shell is
// still alive. Settings fills rateButtons and Rate walks that list to move the gold frame.
constexpr const char* AdminPath = "/mendrel-match/admin/";

// The administration page on the game's web server; empty when the server's address is not set up.
std::string AdminPage() {
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test. An address with any other scheme, or none, gives the empty string, which the admin
    // button answers with a log warning.
    const std::string& server = Data::ServerSettings::Current().address;
    if (server.rfind("https://", 0) != 0) return {};
    return server + AdminPath;
}

}  // namespace

// Layers a dark box, an empty text label and a hint label, then hands both labels to the input
// field, one for the typed text and one as placeholder. The secret flag picks both the character
// limit and the content type, so the two go together.
std::shared_ptr<Platform::InputField> GameShell::Field(const std::shared_ptr<GameObject>& parent,
                                                       const std::string& placeholder, float y, bool secret) {
    auto element = Rect(parent, y, 850.0f, 125.0f);
    element->AddComponent<Platform::Image>()->SetColor({0.12f, 0.23f, 0.38f, 1.0f});

    auto text = Text(element, "", 0.5f, 40.0f, White, 110.0f);
    // The text is 60 units narrower than its 850 unit box, which keeps typed characters off the
    // edges.
    text->Object().GetComponent<Platform::RectTransform>()->SetSizeDelta({790.0f, 110.0f});
    // The style is edited as a local copy, so the alignment takes effect only through SetStyle
    // below.
    Platform::TextStyle style = text->Style();
    style.align = Platform::TextAlign::Left;
    style.verticalAlign = Platform::TextVerticalAlign::Middle;
    text->SetStyle(style);
    auto hint = Text(element, placeholder, 0.5f, 35.0f, {0.6f, 0.73f, 0.84f, 1.0f}, 110.0f);

    auto field = element->AddComponent<Platform::InputField>();
    field->SetCharacterLimit(secret ? PasswordLimit : NameLimit);
    field->SetContentType(secret ? Platform::InputField::ContentType::Password
                                 : Platform::InputField::ContentType::Standard);
    field->SetTextComponent(text);
    field->SetPlaceholder(hint);
    return field;
}

// Reads the login state once, when the panel is built. Anything that changes the account
// afterwards has to run this method again to show, as the refresh button does.
void GameShell::Account() {
    EnsureBuilt();
    // The home screen stays hidden until the back button closes the dialog and calls ShowHome with
    // true.
    ShowHome(false);
    auto panel = DialogPanel("Account");
    Text(panel, "HESAP VE KAYIT", 0.88f, 65.0f, Gold, 140.0f);

    if (Data::AccountState::LoggedIn()) {
        message = Text(panel,
                       Data::AccountState::Username() + "\nBolum ve bakiyen sunucu hesabinda saklanir.\n" +
                           Data::AccountState::Status(),
                       0.69f, 38.0f, White, 300.0f);
        Btn(panel, "SUNUCUDAN YENILE", 0.48f, Guard([](GameShell& shell) {
                // The reply may come after the shell is gone, hence the weak handle and the
                // IsAlive test. Success rebuilds the whole panel so that name, status and role are
                // read afresh; a failure changes nothing here.
                Data::AccountState::RefreshProfile([self = shell.Handle<GameShell>()](bool ok) {
                    const auto live = self.lock();
                    if (ok && live && live->IsAlive()) live->Account();
                });
            }));
        Btn(panel, "HESAPTAN CIKIS", 0.36f, [] { Data::AccountState::Logout(); });
        // Tested while the panel is built, so a role that arrives with a refresh adds the button
        // on the rebuild.
        if (Data::AccountState::Role() == "admin") {
            Btn(panel, "YONETICI PANELI", 0.25f, [] {
                // The address is read at the click, so one set up after the panel was built still
                // counts.
                const std::string page = AdminPage();
                if (page.empty()) {
                    Platform::Log::Warning("[GameShell] The game server's address is not set up in the settings.");
                    return;
                }
                Platform::Browser().Open(page);
            });
        }
    } else {
        auto info = Text(panel,
                         "Misafir kaydi bu cihazdadir. Kalici kayit icin giris yap.\nAd: " + std::to_string(Catalogue::NameMin) +
                             "-" + std::to_string(Catalogue::NameMax) + " harf/rakam. Sifre: en az " +
                             std::to_string(Catalogue::PasswordMin) + " karakter.",
                         0.75f, 32.0f, White, 170.0f);
        // Both branches leave their text label in message: the status text when logged in, the
        // info text here.
        message = info;
        auto name = Field(panel, "Kullanici adi", 0.61f, false);
        auto password = Field(panel, "Sifre", 0.51f, true);
        // One lambda serves both buttons, which differ only in the registering flag. It holds the
        // fields and the info label weakly, because the buttons store copies of it and strong
        // pointers would keep those parts alive after the form is gone.
        const auto submit = [self = Handle<GameShell>(), weakName = std::weak_ptr(name),
                             weakPassword = std::weak_ptr(password), weakInfo = std::weak_ptr(info)](bool registering) {
            const auto nameField = weakName.lock();
            const auto passwordField = weakPassword.lock();
            if (!nameField || !passwordField) return;
            // As typed: the rules in the info text are the server's to check.
            const bool sent = Data::AccountState::Authenticate(
                nameField->Text(), passwordField->Text(), registering,
                [self, weakPassword, weakInfo](bool ok, const std::string& reply) {
                    // The form or the shell may have gone while the request ran. A dead shell ends
                    // the callback, since its engine is needed to load the scene, while a missing
                    // label or field is merely skipped.
                    const auto shell = self.lock();
                    if (!shell || !shell->IsAlive()) return;
                    if (!ok) {
                        // The form stays filled, the password too.
                        if (const auto label = weakInfo.lock()) label->SetText(reply);
                        return;
                    }
                    // The password is wiped from the field before the main scene loads, and only
                    // after a success.
                    if (const auto field = weakPassword.lock()) field->SetText("");
                    Core::TransitionManager::LoadMainScene(shell->GetEngine());
                });
            // A false return means the request was not sent, so the info label shows the fixed
            // text at once instead of waiting for a reply.
            if (!sent) {
                if (const auto label = weakInfo.lock()) label->SetText(NoAccountClientText);
            }
        };
        Btn(panel, "GIRIS YAP", 0.36f, [submit] { submit(false); });
        Btn(panel, "YENI HESAP OLUSTUR", 0.25f, [submit] { submit(true); });
    }
    Btn(panel, "GERI", 0.12f, Guard([](GameShell& shell) {
            shell.CloseDialog();
            shell.ShowHome(true);
        }));
}

// The amounts in the texts come from the Catalogue constants, so changing one there changes the
// dialog and its replies together.
void GameShell::Rewards() {
    Open("ODULLER", "Gunluk hediye: " + std::to_string(Catalogue::DailyGift) + " deneme elmasi\nHer " +
                        std::to_string(Catalogue::WinsPerChest) + " zaferde sandik: " + std::to_string(Catalogue::ChestGift) +
                        " elmas\nHer zafer: " + std::to_string(Catalogue::WinStars) + " yildiz + " +
                        std::to_string(Catalogue::WinBonus) + " elmas");
    // Only a weak pointer to the panel is kept, so it is locked here; without a panel there is
    // nothing to put the buttons on.
    const auto panel = dialog.lock();
    if (!panel) return;
    // The caption is chosen when the dialog opens. The button keeps its action even when the gift
    // is taken, and a guest's claim that returns false then shows the last text.
    auto daily = Btn(panel, Data::MendrelRewards::DailyAvailable() ? "GUNLUK HEDIYEYI AL" : "BUGUN ALINDI", 0.53f,
                     Guard([](GameShell& shell) {
                         shell.Reward(Catalogue::DailyAction, &Data::MendrelRewards::ClaimDaily,
                                      std::to_string(Catalogue::DailyGift) + " elmas eklendi!",
                                      "Bugunun hediyesi zaten alindi.");
                     }));
    PurchaseButton::Mark(daily);
    // A gift already taken today reads as spent.
    if (!Data::MendrelRewards::DailyAvailable()) EconomyOverlay::Quiet(*daily);
    // Unlike the daily gift, this button looks the same whatever the win count; too few wins show
    // up only as the reply to a click.
    PurchaseButton::Mark(Btn(panel, std::to_string(Catalogue::WinsPerChest) + " ZAFER SANDIGINI AC", 0.41f, Guard([](GameShell& shell) {
                                 shell.Reward(Catalogue::ChestAction, &Data::MendrelRewards::ClaimChest,
                                              "Sandik acildi! +" + std::to_string(Catalogue::ChestGift) + " elmas",
                                              "Yeni sandik icin " + std::to_string(Catalogue::WinsPerChest) + " bolum tamamla.");
                             })));
}

// The number of finished renovations is read as the dialog opens and is part of the body text; a
// claim made afterwards only passes its result text to SetMessage.
void GameShell::Tasks() {
    Open("KONAGIN YOLCULUGU",
         "Bolum kazan, yildiz biriktir ve konagini gelistir.\n" + std::to_string(Catalogue::RenovationCost) +
             " yildiz = 1 gelisim ve " + std::to_string(Catalogue::RenovationGift) + " deneme elmasi\nTamamlanan gelisim: " +
             std::to_string(Data::MendrelRewards::Renovations()));
    const auto panel = dialog.lock();
    if (!panel) return;
    PurchaseButton::Mark(Btn(panel, std::to_string(Catalogue::RenovationCost) + " YILDIZLA GELISTIR", 0.48f, Guard([](GameShell& shell) {
                                 shell.Reward(Catalogue::RenovateAction, &Data::MendrelRewards::Renovate,
                                              "Gelisim tamamlandi! +" + std::to_string(Catalogue::RenovationGift) + " elmas",
                                              std::to_string(Catalogue::RenovationCost) + " yildiz gerekiyor.");
                             })));
}

// For a logged-in player only the action name is sent and the guest function is not called, so a
// claim is never also booked locally. A guest's claim runs at once and its bool picks the text.
void GameShell::Reward(const std::string& action, std::function<bool()> guest, const std::string& success,
                       const std::string& failure) {
    if (Data::AccountState::LoggedIn()) {
        // The server judges the claim; the body shows its verdict. A transport failure opens the
        // connection dialog from the account client instead.
        Data::AccountState::Action(action, "", [self = Handle<GameShell>(), success](bool ok) {
            const auto shell = self.lock();
            if (!shell || !shell->IsAlive()) return;
            shell->SetMessage(ok ? success : Data::AccountState::Status());
        });
        return;
    }
    // An empty guest function counts as a failure; calling it would throw.
    SetMessage(guest && guest() ? success : failure);
}

void GameShell::Settings() {
    // There may be no release client, in which case the plain version text stands in for its
    // status.
    const auto release = Data::ReleaseClient::Current();
    Open("AYARLAR", "Akicilik hedefi: " + std::to_string(Data::MendrelSettings::Fps()) + " FPS\n" +
                        (release ? release->Status() : std::string(Platform::VersionText())));
    const auto panel = dialog.lock();
    if (!panel) return;
    // The chosen frame rate is framed in gold.
    rateButtons.clear();
    for (const auto& [rate, label, y] : {std::tuple{60, "60 FPS  \xC2\xB7  DENGELI", 0.52f},
                                         std::tuple{90, "90 FPS  \xC2\xB7  AKICI", 0.42f},
                                         std::tuple{120, "120 FPS  \xC2\xB7  YUKSEK", 0.32f}}) {
        auto button = Btn(panel, label, y, Guard([fps = rate](GameShell& shell) { shell.Rate(fps); }));
        // With 90 stored, only the second button is framed; a stored rate outside these three
        // frames none.
        EconomyOverlay::Mark(*button, Data::MendrelSettings::Fps() == rate);
        rateButtons.push_back({rate, button});
    }
    Btn(panel, "GUNCELLE / SURUMU KONTROL ET", 0.25f, Guard([](GameShell& shell) { shell.CheckRelease(); }), 850.0f,
        90.0f);
    Btn(panel, "SES AC / KAPAT", 0.1f, Guard([](GameShell& shell) {
            // The toggle comes first, so the text read after it names the new state.
            Data::MendrelSettings::ToggleSound(shell.GetEngine());
            shell.SetMessage(Data::MendrelSettings::Sound() ? "Ses acik" : "Ses kapali");
        }),
        700.0f, 105.0f);
}

void GameShell::CheckRelease() {
    const auto release = Data::ReleaseClient::Current();
    if (!release) return;
    // One button does two jobs: with an update available it starts the download, otherwise it
    // starts a check, so a later press can download what that check found.
    if (release->Available()) {
        release->Download();
        return;
    }
    release->Check();
    // The previous check's outcome, or the checking text while the first one runs.
    SetMessage(release->Status());
}

void GameShell::Rate(int fps) {
    // The rate is stored before the loop because the frames compare against the stored value, not
    // the requested one.
    Data::MendrelSettings::SetFps(fps, GetEngine());
    for (const auto& [rate, weak] : rateButtons) {
        if (const auto button = weak.lock()) EconomyOverlay::Mark(*button, Data::MendrelSettings::Fps() == rate);
    }
    SetMessage("Hedef: " + std::to_string(fps) +
               " FPS\nAnimasyon ve oyun suresi degismez.\nGercek FPS cihaz ve ekranla sinirlidir.");
}

}  // namespace Match3::UI
