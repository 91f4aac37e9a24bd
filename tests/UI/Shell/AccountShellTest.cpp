// The account screens and the connection dialog with the real account client: signing in through
// the form, the admin button for role "admin" only, and the dialog's retry sending the same id.
#include <gtest/gtest.h>

#include "Data/MendrelEconomy.h"
#include "Data/SaveSystem.h"
#include "Platform/Data/JsonMapper.h"
#include "Platform/UI/InputField.h"
#include "UI/Shell/OnlineShellFixture.h"

namespace Match3::UI {
namespace {

using Testing::CannedReply;

// Each test puts a canned reply on the loopback server, taps real buttons and lets Settle step the
// game until the account client is idle, then reads both the screen and the ledgers. The reply has
// to be set before the tap that sends the request, since a later one would miss it. The last two
// tests share one lost and retried claim, run once from the home screen and once from the pause
// menu.
class AccountShellTest : public Testing::OnlineShellFixture {
protected:
    // An unreadable body gives an empty id, so two unreadable requests would compare equal; a
    // caller also has to check the length.
    std::string IdOf(const Testing::SeenRequest& request) {
        const auto body = Platform::JsonMapper::FromJson<Data::ActionBody>(request.body);
        return body ? body->id : std::string();
    }
    // Needs a signed-in session and a screen with the ODULLER button. It returns void because
    // ASSERT macros need that, and a failed one leaves only this helper, not the calling test.
    void ClaimLostThenRetried();
};

TEST_F(AccountShellTest, SigningInThroughTheFormShowsTheAccountsProgress) {
    server->On("auth/login", CannedReply{200, "{\"ok\":true,\"token\":\"t1\",\"profile\":" +
                                                  Testing::ProfileJson("Deniz", 250, 5, 9) + "}"});
    Boot("MainScene");
    ASSERT_TRUE(Settle());
    TapButton("HESAP");
    const auto fields = [&] {
        std::vector<std::shared_ptr<Platform::InputField>> found;
        // Depth first with the parent before its children, so the fields come in tree order: name,
        // then password. The std::function lets the lambda call itself.
        std::function<void(const Platform::GameObject&)> walk = [&](const Platform::GameObject& node) {
            for (const auto& child : node.GetTransform().Children()) {
                if (auto field = child->GetComponent<Platform::InputField>()) found.push_back(field);
                walk(*child);
            }
        };
        walk(*Shell()->Dialog());
        return found;
    }();
    ASSERT_EQ(fields.size(), 2u);
    fields[0]->SetText("Deniz");
    fields[1]->SetText("a long password");
    TapButton("GIRIS YAP");
    ASSERT_TRUE(Settle());
    Step(3);
    EXPECT_TRUE(Data::AccountClient::LoggedIn());
    // Compared as raw text, so the order of the keys counts too.
    EXPECT_EQ(server->Requests("auth/login")[0].body, "{\"username\":\"Deniz\",\"password\":\"a long password\"}");
    EXPECT_EQ(Data::MendrelEconomy::Diamonds(), 250);
    EXPECT_EQ(Data::SaveSystem::GetCurrentLevel(), 9);
    EXPECT_TRUE(Shows(Shell()->Home(), "OYNA  \xC2\xB7  BOLUM 9"));
    TapButton("HESAP");
    EXPECT_EQ(FindButton("YONETICI PANELI"), nullptr);
    EXPECT_NE(FindButton("HESAPTAN CIKIS"), nullptr);
}

TEST_F(AccountShellTest, OnlyTheExactAdminRoleGetsTheAdminButton) {
    BootSignedIn();
    for (const std::string role : {"admin", "Admin", "player"}) {
        std::string profile = Testing::ProfileJson("Ayse", 300);
        // 8 is the length of "player" with its two quotes. If the helper's JSON lacked that text,
        // replace would throw instead of testing the wrong role.
        profile.replace(profile.find("\"player\""), 8, "\"" + role + "\"");
        server->On("me", CannedReply{200, "{\"ok\":true,\"profile\":" + profile + "}"});
        Data::AccountClient::Current()->RefreshProfile();
        ASSERT_TRUE(Settle());
        TapButton("HESAP");
        EXPECT_EQ(FindButton("YONETICI PANELI") != nullptr, role == "admin") << role;
        TapButton("GERI");
        game.LoadScene("MainScene");
        Step(3);
    }
}

TEST_F(AccountShellTest, TheConnectionDialogsRetrySendsTheSameIdAndTheClaimCompletes) {
    BootSignedIn();
    server->On("action", CannedReply{503, ""});
    TapButton("ODULLER");
    TapButton("GUNLUK HEDIYEYI AL");
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Shows(Shell()->Dialog(), "BAGLANTI"));
    // The failed claim leaves the 300 of the stored profile: nothing is granted ahead of the
    // server's answer.
    EXPECT_EQ(Data::MendrelEconomy::Diamonds(), 300);
    server->On("action", CannedReply{200, Testing::ProfileReply("Ayse", 325)});
    TapButton("YENIDEN DENE");
    ASSERT_TRUE(Settle());
    const auto sent = server->Requests("action");
    // One request from the claim and one from the retry; a resend in between would make it three.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(IdOf(sent[0]), IdOf(sent[1]));
    // Rules out a match of two empty ids.
    EXPECT_EQ(IdOf(sent[0]).size(), 32u);
    EXPECT_EQ(Data::MendrelEconomy::Diamonds(), 325);
}

// After a lost claim and a successful retry the screen under the dialog is back and works: the rewards
// dialog with the verdict, then the home screen or the pause menu behind it, then play.
void AccountShellTest::ClaimLostThenRetried() {
    server->On("action", CannedReply{503, ""});
    TapButton("ODULLER");
    TapButton("GUNLUK HEDIYEYI AL");
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Shows(Shell()->Dialog(), "BAGLANTI"));
    server->On("action", CannedReply{200, Testing::ProfileReply("Ayse", 325)});
    TapButton("YENIDEN DENE");
    ASSERT_TRUE(Settle());
    // With the connection dialog gone, Dialog() gives the rewards dialog that lay under it.
    EXPECT_EQ(Shell()->ConnectionDialog(), nullptr);
    EXPECT_TRUE(Shows(Shell()->Dialog(), "25 elmas eklendi!"));
    TapButton("GERI");
    // HomeShown is true for the pause menu as well, so this holds for both callers.
    EXPECT_TRUE(Shell()->HomeShown());
}

TEST_F(AccountShellTest, AfterARetriedClaimTheHomeScreenWorksAgain) {
    BootSignedIn();
    ClaimLostThenRetried();
    TapButton("HESAP");
    EXPECT_TRUE(Shows(Shell()->Dialog(), "HESAP VE KAYIT"));
}

TEST_F(AccountShellTest, AfterARetriedClaimThePauseMenuAndThePausedLevelWorkAgain) {
    BootSignedIn();
    // The start of the level needs a good reply here; the helper later replaces it with the 503.
    server->On("action", CannedReply{200, Testing::ProfileReply("Ayse", 300)});
    TapButton("OYNA  \xC2\xB7  BOLUM 1");
    ASSERT_TRUE(Settle());
    ASSERT_EQ(SceneName(), "LevelScene");
    TapButton("DURAKLAT");
    ClaimLostThenRetried();
    TapButton("DEVAM ET");
    EXPECT_FALSE(Shell()->HomeShown());
    EXPECT_FALSE(GameShell::Blocked());
    EXPECT_NE(FindButton("DURAKLAT"), nullptr);
    EXPECT_NE(FindButton(EconomyOverlay::StoreLabel), nullptr) << "the toolbar is back";
}

}  // namespace
}  // namespace Match3::UI
