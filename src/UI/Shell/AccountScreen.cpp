// The account screen: the sign-in form or the signed-in player's status.
#include "UI/Shell/AccountScreen.h"

#include <string>

#include "Core/TransitionManager.h"
#include "Data/AccountState.h"
#include "Data/ServerSettings.h"
#include "Economy/Catalogue.h"
#include "Platform/Diagnostics/Log.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/System/Browser.h"
#include "Platform/Text/TextLabel.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/RectTransform.h"

namespace Match3::UI {
namespace {

using Economy::Catalogue;

// Joined to the address as it stands, so the leading slash belongs here.
constexpr const char* AdminPath = "/mendrel-match/admin/";

// The administration page on the game's web server; empty when the server's address is not set up.
std::string AdminPage() {
    const std::string& server = Data::ServerSettings::Current().address;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. An empty address or one with another scheme gives an empty page, which the caller must
    // check before opening it.
    if (server.rfind("https://", 0) != 0) return {};
    return server + AdminPath;
}

}  // namespace

void AccountScreen::Show() {
    GameShell& shell = Frame();
    // The home view is hidden while the dialog is open, so each way back that stays in this scene
    // has to show it again, as the GERI button does.
    shell.ShowHome(false);
    auto panel = shell.DialogPanel("Account");
    GameShell::Text(panel, "HESAP VE KAYIT", 0.88f, 65.0f, GameShell::Gold, 140.0f);
    // The screen is about the sign-in itself: a guest gets the form, a signed-in player the account.
    if (Data::AccountState::LoggedIn()) {
        // The choice is made once per call. A sign-in state that changes while the panel is open
        // is not shown until Show runs again or a scene is loaded.
        ShowSignedIn(panel);
    } else {
        ShowForm(panel);
    }
    GameShell::Btn(panel, "GERI", 0.12f, Guard([this] {
                       Frame().CloseDialog();
                       Frame().ShowHome(true);
                   }));
}

void AccountScreen::ShowSignedIn(const std::shared_ptr<Platform::GameObject>& panel) {
    GameShell& shell = Frame();
    const auto body = GameShell::Text(panel,
                                      Data::AccountState::Username() + "\nBolum ve bakiyen sunucu hesabinda saklanir.\n" +
                                          Data::AccountState::Status(),
                                      0.69f, 38.0f, GameShell::White, 300.0f);
    // Kept within the panel's inner margin, as wide as its buttons.
    if (const auto rect = body->Object().GetComponent<Platform::RectTransform>()) rect->SetSizeDelta({850.0f, 300.0f});
    shell.SetMessageLabel(body);
    // A successful refresh runs Show again, which rebuilds the panel from the new account data,
    // because the texts are fixed when they are made. A failed one leaves the panel as it is. The
    // reply may come well after the tap, so the redraw gets a Guard of its own.
    GameShell::Btn(panel, "SUNUCUDAN YENILE", 0.48f, Guard([this] {
                       Data::AccountState::RefreshProfile([again = Guard([this] { Show(); })](bool ok) {
                           if (ok) again();
                       });
                   }));
    GameShell::Btn(panel, "HESAPTAN CIKIS", 0.36f, [] { Data::AccountState::Logout(); });
    if (Data::AccountState::Role() == "admin") {
        GameShell::Btn(panel, "YONETICI PANELI", 0.25f, [] {
            // The address is read at the tap, not when the panel is built. If it does not qualify,
            // the tap only logs a warning and no browser opens.
            const std::string page = AdminPage();
            if (page.empty()) {
                Platform::Log::Warning("[GameShell] The game server's address is not set up in the settings.");
                return;
            }
            Platform::Browser().Open(page);
        });
    }
}

void AccountScreen::ShowForm(const std::shared_ptr<Platform::GameObject>& panel) {
    GameShell& shell = Frame();
    auto info = GameShell::Text(panel,
                                "Misafir kaydi bu cihazdadir. Kalici kayit icin giris yap.\nAd: " +
                                    std::to_string(Catalogue::NameMin) + "-" + std::to_string(Catalogue::NameMax) +
                                    " harf/rakam. Sifre: en az " + std::to_string(Catalogue::PasswordMin) + " karakter.",
                                0.75f, 32.0f, GameShell::White, 170.0f);
    shell.SetMessageLabel(info);
    auto name = shell.Field(panel, "Kullanici adi", 0.61f, false);
    auto password = shell.Field(panel, "Sifre", 0.51f, true);
    // Both buttons store a copy of this function, so it holds the fields and the info label
    // weakly. Strong pointers would let the panel's own click handlers keep its parts alive after
    // the panel is gone. The handle is the shell's, since the reply needs a live object to get the
    // engine from.
    const auto submit = [self = shell.Handle<GameShell>(), weakName = std::weak_ptr(name),
                         weakPassword = std::weak_ptr(password), weakInfo = std::weak_ptr(info)](bool registering) {
        const auto nameField = weakName.lock();
        const auto passwordField = weakPassword.lock();
        // Without both fields there is nothing to read, so no request is made.
        if (!nameField || !passwordField) return;
        // As typed: the rules in the info text are the server's to check.
        const bool sent = Data::AccountState::Authenticate(
            nameField->Text(), passwordField->Text(), registering,
            [self, weakPassword, weakInfo](bool ok, const std::string& reply) {
                const auto live = self.lock();
                // The reply can arrive after the shell has gone. It is then dropped whole: no text
                // is written and no scene is loaded.
                if (!live || !live->IsAlive()) return;
                if (!ok) {
                    // The form stays filled, the password too.
                    if (const auto label = weakInfo.lock()) label->SetText(reply);
                    return;
                }
                // Cleared only on success, so the password does not remain in the field while the
                // main scene loads.
                if (const auto field = weakPassword.lock()) field->SetText("");
                // Loading the scene anew rebuilds what was drawn for the previous player,
                // including the title, which reads the current level when it is built.
                Core::TransitionManager::LoadMainScene(live->GetEngine());
            });
        // There are two ways to fail. A request that was not sent is answered here with a fixed
        // text, while one that was sent and refused shows the reply through the callback above.
        if (!sent) {
            if (const auto label = weakInfo.lock()) label->SetText(GameShell::NoAccountClientText);
        }
    };
    // Both buttons read the same two fields. The flag alone tells signing in, false, from creating
    // an account, true.
    GameShell::Btn(panel, "GIRIS YAP", 0.36f, [submit] { submit(false); });
    GameShell::Btn(panel, "YENI HESAP OLUSTUR", 0.25f, [submit] { submit(true); });
}

}  // namespace Match3::UI
