// The screens the home buttons open: rewards, estate tasks and settings for a guest against the
// ledgers (and kept across a restart), the sign-in form's fields, and the account screen's
// signed-in branch through the account seam.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Data/MendrelEconomy.h"
#include "Data/MendrelRewards.h"
#include "Data/MendrelSettings.h"
#include "Platform/Audio/AudioMixer.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Render/Texture.h"
#include "Platform/Text/Utf8.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Image.h"
#include "UI/EstateArt.h"
#include "UI/Kit/MenuKit.h"
#include "UI/Shell/RewardScreens.h"
#include "UI/Shell/SettingsScreen.h"
#include "UI/Shell/ShellFixture.h"

namespace Match3::UI {
namespace {

// Drives the home dialogs by tapping buttons by their label and reading the body text, then checks
// the result in the ledgers, the game's settings and the store on disk. Each test starts on the
// home screen as a guest; those that need an account register a fake session, which records
// requests and leaves the test to answer them through stored callbacks. Most buttons are looked up
// in the dialog that is open, so the order of the taps matters, and GERI has to close one dialog
// before the next is opened from home.
class ShellScreensTest : public Testing::ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        Boot("MainScene");
    }
    // The text fields of the open dialog, in tree order.
    std::vector<std::shared_ptr<Platform::InputField>> Fields() {
        // Without an open dialog the list is empty, and only direct children of the dialog are
        // searched, so a field nested deeper would be missed.
        std::vector<std::shared_ptr<Platform::InputField>> out;
        const auto dialog = Shell()->Dialog();
        if (!dialog) return out;
        for (const auto& child : dialog->GetTransform().Children()) {
            if (auto field = child->GetComponent<Platform::InputField>()) out.push_back(field);
        }
        return out;
    }
    // Focuses a field by tapping it and types into it.
    void TypeInto(const std::shared_ptr<Platform::InputField>& field, const std::string& text) {
        // The field's rectangle is worked out for the test's screen size and tapped at its centre,
        // so focus comes from a real tap and the layout is exercised too.
        const auto located = Platform::Canvas::Locate(field->Object(), {Width, Height});
        ASSERT_TRUE(located.has_value());
        Tap({located->rect.x + located->rect.width * 0.5f, located->rect.y + located->rect.height * 0.5f});
        ASSERT_TRUE(field->IsFocused());
        // The text goes to the game's input, not to the field, which is why focus is asserted
        // first and a frame is stepped afterwards.
        game.GetInput().TypeText(text);
        Step();
    }
};

TEST_F(ShellScreensTest, TheDailyGiftOncePerUtcDay) {
    TapButton("ODULLER");
    EXPECT_EQ(Body(), "Gunluk hediye: 25 deneme elmasi\nHer 5 zaferde sandik: 50 elmas\nHer zafer: 1 yildiz + 5 elmas");
    TapButton("GUNLUK HEDIYEYI AL");
    EXPECT_EQ(Body(), "25 elmas eklendi!");
    // A guest starts with 100 diamonds, so one gift makes 125; the refused second tap must leave
    // that unchanged.
    EXPECT_EQ(Data::MendrelEconomy::Diamonds(), 125);
    TapButton("GUNLUK HEDIYEYI AL");  // the label is decided when the screen opens
    EXPECT_EQ(Body(), "Bugunun hediyesi zaten alindi.");
    EXPECT_EQ(Data::MendrelEconomy::Diamonds(), 125);
    TapButton("GERI");
    TapButton("ODULLER");
    EXPECT_NE(FindButton("BUGUN ALINDI"), nullptr);
    // The next UTC day brings a new gift; the claim was kept on disk.
    clock->Set(T0 + 12 * 3600);
    TapButton("GERI");
    TapButton("ODULLER");
    TapButton("GUNLUK HEDIYEYI AL");
    EXPECT_EQ(Body(), "25 elmas eklendi!");
    EXPECT_EQ(StoreOnDisk()->GetInt(Data::MendrelEconomy::GemsKey, 0), 150);
    // Twelve hours were enough for a second gift, so the date decides and not a full 24 hours
    // since the last claim. The stored day is that of the second claim.
    EXPECT_EQ(StoreOnDisk()->GetString(Data::MendrelRewards::DayKey, ""), "2024-03-10");
}

TEST_F(ShellScreensTest, AChestForEveryFiveWins) {
    // Four wins is one short of a chest; RecordWin below supplies the fifth through the normal
    // path.
    Store().SetInt(Data::MendrelRewards::WinsKey, 4);
    TapButton("ODULLER");
    TapButton("5 ZAFER SANDIGINI AC");
    EXPECT_EQ(Body(), "Yeni sandik icin 5 bolum tamamla.");
    Data::MendrelRewards::RecordWin();
    TapButton("5 ZAFER SANDIGINI AC");
    EXPECT_EQ(Body(), "Sandik acildi! +50 elmas");
    EXPECT_EQ(Data::MendrelEconomy::Diamonds(), 150);
    // The opened chest has used up the five wins, so tapping again is refused and the stored chest
    // count stays at 1.
    TapButton("5 ZAFER SANDIGINI AC");
    EXPECT_EQ(Body(), "Yeni sandik icin 5 bolum tamamla.");
    EXPECT_EQ(StoreOnDisk()->GetInt(Data::MendrelRewards::ChestsKey, 0), 1);
}

TEST_F(ShellScreensTest, RenovationCostsThreeStarsAndTheEstateFollows) {
    // Two stars is one below the price, so the first attempt must take nothing and renovate
    // nothing.
    Store().SetInt(Data::MendrelRewards::StarsKey, 2);
    TapButton("GELISTIR");
    EXPECT_EQ(Body(), "Bolum kazan, yildiz biriktir ve konagini gelistir.\n3 yildiz = 1 gelisim ve 10 deneme "
                      "elmasi\nTamamlanan gelisim: 0");
    // A star for each one of the price, lit for the stars held.
    const auto lit = [this] {
        // Stars are found by object name and counted as lit when their colour equals LitStar
        // exactly. Each call also checks that the dialog shows three, so a redraw that added or
        // lost stars would fail here.
        int stars = 0;
        int count = 0;
        for (const auto& child : Shell()->Dialog()->GetTransform().Children()) {
            if (child->Name() != "Task star") continue;
            ++stars;
            if (child->GetComponent<Platform::Image>()->GetColor() == RewardScreens::LitStar) ++count;
        }
        EXPECT_EQ(stars, 3);
        return count;
    };
    EXPECT_EQ(lit(), 2);
    TapButton("3 YILDIZLA GELISTIR");
    EXPECT_EQ(Body(), "3 yildiz gerekiyor.");
    EXPECT_EQ(Data::MendrelRewards::Stars(), 2);
    EXPECT_EQ(Data::MendrelRewards::Renovations(), 0);
    // Seven stars pay the price of 3 and leave 4, which still covers the next renovation, so all
    // three stars are lit afterwards.
    Store().SetInt(Data::MendrelRewards::StarsKey, 7);
    TapButton("3 YILDIZLA GELISTIR");
    EXPECT_EQ(Body(), "Gelisim tamamlandi! +10 elmas");
    EXPECT_EQ(Data::MendrelRewards::Stars(), 4);
    EXPECT_EQ(lit(), 3) << "the stars follow the renovation";
    EXPECT_EQ(Data::MendrelEconomy::Diamonds(), 110);
    EXPECT_EQ(StoreOnDisk()->GetInt(Data::MendrelRewards::RenovationsKey, 0), 1);
    const auto estate = Shell()->Object().GetComponent<EstateArt>();
    ASSERT_NE(estate, nullptr);
    // The new detail pops in once the dialog is closed and the home shows, where the player sees it.
    EXPECT_TRUE(estate->Parts().empty());
    TapButton("GERI");
    ASSERT_EQ(estate->Parts().size(), 1u);
    // The scale is read right after the dialog closes; stepping many more frames first could let
    // the growth finish and break this check.
    EXPECT_LT(estate->Parts()[0]->GetTransform().LocalScale().x, 1.0f) << "it is still growing";
}

TEST_F(ShellScreensTest, FrameRateAndSoundApplyAtOnceAndAreKept) {
    TapButton("AYARLAR");
    // The first 27 characters are the rate line with its line break (25) and the two that start
    // the next line; the remainder is left unchecked.
    EXPECT_EQ(Body().substr(0, 27), "Akicilik hedefi: 120 FPS\n0.");
    TapButton("90 FPS  \xC2\xB7  AKICI");
    EXPECT_EQ(Body(), "Hedef: 90 FPS\nAnimasyon ve oyun suresi degismez.\nGercek FPS cihaz ve ekranla sinirlidir.");
    EXPECT_EQ(game.GetTime().TargetFrameRate(), 90);
    EXPECT_EQ(game.GetTime().VSyncCount(), 0);
    TapButton("60 FPS  \xC2\xB7  DENGELI");
    EXPECT_EQ(game.GetTime().TargetFrameRate(), 60);
    EXPECT_EQ(StoreOnDisk()->GetInt(Data::MendrelSettings::FpsKey, 0), 60);

    // The speaker on the sound button shows the state, the button's text stays.
    const auto speaker = [this] {
        const auto button = FindButton("SES AC / KAPAT");
        if (!button) return Platform::TextureRef{};
        for (const auto& child : button->GetTransform().Children()) {
            const auto image = child->GetComponent<Platform::Image>();
            if (child->Name() == MenuKit::IconName && image && image->GetSprite()) return image->GetSprite()->GetTexture();
        }
        return Platform::TextureRef{};
    };
    // Ruling out an empty reference first keeps the next comparison from passing on two missing
    // textures. The comparisons rely on Load giving the same texture for the same path.
    ASSERT_NE(speaker(), nullptr);
    EXPECT_EQ(speaker(), Platform::Texture::Load(SettingsScreen::SoundOnIcon));
    TapButton("SES AC / KAPAT");
    EXPECT_EQ(Body(), "Ses kapali");
    EXPECT_EQ(game.GetAudio().Volume(), 0.0f);
    // The fallback is 1, the opposite of the expected value, so a setting that was never written
    // fails the check.
    EXPECT_EQ(StoreOnDisk()->GetInt(Data::MendrelSettings::SoundKey, 1), 0);
    EXPECT_EQ(speaker(), Platform::Texture::Load(SettingsScreen::SoundOffIcon));
    TapButton("GERI");
    TapButton("AYARLAR");
    EXPECT_EQ(speaker(), Platform::Texture::Load(SettingsScreen::SoundOffIcon)) << "a settings screen opened later";
    TapButton("SES AC / KAPAT");
    EXPECT_EQ(Body(), "Ses acik");
    EXPECT_EQ(game.GetAudio().Volume(), 1.0f);
    EXPECT_EQ(speaker(), Platform::Texture::Load(SettingsScreen::SoundOnIcon));

    // Without a release client the update button does nothing.
    TapButton("GUNCELLE / SURUMU KONTROL ET");
    EXPECT_EQ(Body(), "Ses acik");

    // A restart (a new scene reads the store again) starts at the chosen rate.
    TapButton("GERI");
    game.LoadScene("MainScene");
    Step(3);
    EXPECT_EQ(game.GetTime().TargetFrameRate(), 60);
    TapButton("AYARLAR");
    // With a two-digit rate the first line and its break take 24 characters, so 25 reach just the
    // first character of the next line.
    EXPECT_EQ(Body().substr(0, 25), "Akicilik hedefi: 60 FPS\n0");
}

TEST_F(ShellScreensTest, TheGuestFormTakesANameAndAMaskedPassword) {
    TapButton("HESAP");
    // Tree order puts the name field first and the password second; the tests index the list on
    // that basis.
    const auto fields = Fields();
    ASSERT_EQ(fields.size(), 2u);
    const auto name = fields[0];
    const auto password = fields[1];
    EXPECT_EQ(name->CharacterLimit(), 20);
    EXPECT_EQ(password->CharacterLimit(), 128);
    EXPECT_EQ(password->GetContentType(), Platform::InputField::ContentType::Password);
    EXPECT_EQ(name->GetContentType(), Platform::InputField::ContentType::Standard);

    TypeInto(name, "kaptan_derya_1234567890");
    // The typed name has 23 characters, 13 up to the last underscore and 10 digits; the limit of
    // 20 keeps the first 7 digits.
    EXPECT_EQ(name->Text(), "kaptan_derya_1234567");
    TypeInto(password, "gizli sifre");
    EXPECT_EQ(password->Text(), "gizli sifre");
    // The password contains a g, so its absence from the drawn text shows that the display is
    // masked while Text still returns what was typed.
    EXPECT_EQ(password->TextComponent()->Text().find('g'), std::string::npos);

    // No account client in this build: the form says so and keeps what was typed.
    TapButton("GIRIS YAP");
    EXPECT_TRUE(Shows(Shell()->Dialog(), GameShell::NoAccountClientText));
    EXPECT_EQ(name->Text(), "kaptan_derya_1234567");
    EXPECT_EQ(password->Text(), "gizli sifre");
    EXPECT_EQ(SceneName(), "MainScene");
    TapButton("GERI");
    EXPECT_TRUE(Shell()->HomeShown());
}

TEST_F(ShellScreensTest, SignInAndRegisterGoThroughTheAccountSeam) {
    auto session = std::make_shared<Testing::ShellAccountSession>();
    // Registered but signed out, the session makes HESAP open the form instead of the account
    // screen.
    session->loggedIn = false;
    Data::AccountState::Register(session);
    TapButton("HESAP");
    const auto fields = Fields();
    ASSERT_EQ(fields.size(), 2u);
    TypeInto(fields[0], "deniz");
    TypeInto(fields[1], "uzun-bir-sifre");
    TapButton("YENI HESAP OLUSTUR");
    // The request stays open until the test calls its done callback, so the refusal and the
    // success can be played in turn on the same form.
    ASSERT_EQ(session->auths.size(), 1u);
    EXPECT_EQ(session->auths[0].name, "deniz");
    EXPECT_EQ(session->auths[0].password, "uzun-bir-sifre");
    EXPECT_TRUE(session->auths[0].registering);
    // A refusal: its message in the info text, the form still filled.
    session->auths[0].done(false, "Bu ad alinmis.");
    Step();
    EXPECT_TRUE(Shows(Shell()->Dialog(), "Bu ad alinmis."));
    EXPECT_EQ(fields[1]->Text(), "uzun-bir-sifre");
    // Success: the password goes and the main scene is built again.
    TapButton("GIRIS YAP");
    ASSERT_EQ(session->auths.size(), 2u);
    EXPECT_FALSE(session->auths[1].registering);
    session->auths[1].done(true, "");
    // The password is cleared inside the callback, before any frame runs. The list holds shared
    // pointers, so the field can still be read at this point.
    EXPECT_EQ(fields[1]->Text(), "");
    Step(3);
    EXPECT_EQ(SceneName(), "MainScene");
    EXPECT_EQ(Shell()->Dialog(), nullptr);
}

TEST_F(ShellScreensTest, TheSignedInAccountScreen) {
    struct Case {
        const char* role;
        bool admin;
    };
    // The role is compared with its case: "Admin" gets no panel button, "admin" does.
    for (const Case c : {Case{"player", false}, Case{"Admin", false}, Case{"admin", true}}) {
        auto session = std::make_shared<Testing::ShellAccountSession>();
        session->role = c.role;
        Data::AccountState::Register(session);
        Shell()->Account();
        Step();
        EXPECT_EQ(Body(), "deniz\nBolum ve bakiyen sunucu hesabinda saklanir.\nProfil guncel.") << c.role;
        EXPECT_TRUE(Fields().empty());
        EXPECT_EQ(FindButton("YONETICI PANELI") != nullptr, c.admin) << c.role;
        // A refresh that fails leaves the screen; one that succeeds rebuilds it with the new status.
        TapButton("SUNUCUDAN YENILE");
        ASSERT_EQ(session->refreshes.size(), 1u);
        // The status changes before the failing reply, so the unchanged body shows that a failure
        // does not redraw the screen; the successful refresh then brings in the new text.
        session->status = "Yeni durum.";
        session->refreshes[0](false);
        Step();
        EXPECT_EQ(Body(), "deniz\nBolum ve bakiyen sunucu hesabinda saklanir.\nProfil guncel.");
        TapButton("SUNUCUDAN YENILE");
        session->refreshes[1](true);
        Step();
        EXPECT_EQ(Body(), "deniz\nBolum ve bakiyen sunucu hesabinda saklanir.\nYeni durum.");
        TapButton("HESAPTAN CIKIS");
        EXPECT_EQ(session->logouts, 1);
        TapButton("GERI");
        // Registering an empty session removes this one, so the next role starts without an
        // account.
        Data::AccountState::Register({});
    }
}

TEST_F(ShellScreensTest, ASignedInClaimIsTheServersToJudge) {
    auto session = std::make_shared<Testing::ShellAccountSession>();
    Data::AccountState::Register(session);
    TapButton("ODULLER");
    TapButton("GUNLUK HEDIYEYI AL");
    ASSERT_EQ(session->sent.size(), 1u);
    EXPECT_EQ(session->sent[0].action, "daily");
    EXPECT_EQ(session->sent[0].sku, "");
    // A signed-in claim is only sent, so the balance stays at the starting 100 even though the
    // same tap pays a guest at once.
    EXPECT_EQ(Data::MendrelEconomy::Diamonds(), 100) << "nothing paid locally";
    // The refusal carries no message of its own; the screen takes its text from the session's
    // status, which therefore has to be set before done is called.
    session->status = "Bugun zaten alindi (sunucu).";
    session->sent[0].done(false);
    EXPECT_EQ(Body(), "Bugun zaten alindi (sunucu).");
    TapButton("5 ZAFER SANDIGINI AC");
    ASSERT_EQ(session->sent.size(), 2u);
    EXPECT_EQ(session->sent[1].action, "chest");
    session->sent[1].done(true);
    EXPECT_EQ(Body(), "Sandik acildi! +50 elmas");
    // While the request runs the buttons ignore taps, so no second claim starts.
    session->busy = true;
    TapButton("5 ZAFER SANDIGINI AC");
    // The count is still 2, from the daily and chest claims above, so the tap made while busy sent
    // nothing.
    EXPECT_EQ(session->sent.size(), 2u);
}

}  // namespace
}  // namespace Match3::UI
