// The social hub on the real shell and account client, with the community data from a loopback
// server: the clan tab's chests and join buttons, the ranking, the row stacking, replies that arrive
// after leaving, failed loads and clan actions.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "Platform/UI/RectTransform.h"
#include "UI/Shell/OnlineShellFixture.h"

namespace Match3::UI {
namespace {

using Testing::CannedReply;

class SocialHubTest : public Testing::OnlineShellFixture {};

TEST_F(SocialHubTest, ChestsShowWhatIsClaimedAndOnlyReachedOnesCanBeClaimed) {
    BootSignedIn();
    OpenHub("{\"ok\":true,\"clan\":{\"id\":4,\"members\":2,\"name\":\"Kuzey\"},\"score\":24,\"claims\":[10],"
            "\"members\":[{\"username\":\"Ayse\",\"level\":7,\"wins\":6,\"contribution\":20}]}");
    TapButton("KLANIM");
    EXPECT_EQ(Shell()->SocialTab(), 1);
    EXPECT_TRUE(Shows(Dialog(), "KLAN MERKEZI"));
    EXPECT_TRUE(Shows(Dialog(), "Ortak katki: 24 bolum"));
    EXPECT_TRUE(Shows(Dialog(), "Bolum 7  \xC2\xB7  Katki 20"));
    EXPECT_NE(FindButton("ALINDI"), nullptr);
    // The claimed 10 chest and the unreached 25 and 50 ones send nothing when tapped.
    ASSERT_EQ(Buttons("ALINDI").size(), 1u);
    ASSERT_EQ(Buttons("ODULU AL").size(), 2u);
    TapAt(Buttons("ALINDI")[0]);
    for (const auto& rect : Buttons("ODULU AL")) TapAt(rect);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(server->Requests("clan").empty());
    // Switching tabs uses the loaded data: no new request.
    const std::size_t loads = server->Requests("community").size();
    TapButton("SIRALAMA");
    TapButton("KLANIM");
    EXPECT_EQ(server->Requests("community").size(), loads);

    // Reached: a claim is sent with its milestone, and success reloads the hub.
    OpenHub("{\"ok\":true,\"clan\":{\"id\":4,\"members\":2,\"name\":\"Kuzey\"},\"score\":30,\"claims\":[10]}");
    server->On("clan", CannedReply{200, Testing::ProfileReply("Ayse", 360)});
    ASSERT_EQ(Buttons("ODULU AL").size(), 2u);
    TapAt(Buttons("ODULU AL")[0]);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(server->Requests("clan").size(), 1u);
    EXPECT_EQ(server->Requests("clan")[0].body, "{\"action\":\"claim\",\"name\":\"\",\"clan\":0,\"step\":25}");
    EXPECT_EQ(server->Requests("community").size(), loads + 2);
    EXPECT_EQ(Data::MendrelEconomy::Diamonds(), 360);
}

TEST_F(SocialHubTest, AFullClanCannotBeJoinedAndARefusalShowsInTheStatusLine) {
    BootSignedIn();
    OpenHub("{\"ok\":true,\"clans\":[{\"id\":8,\"members\":50,\"name\":\"Dolu\"},{\"id\":9,\"members\":49,\"name\":\"Bos\"}]}");
    TapButton("KLANIM");
    EXPECT_TRUE(Shows(Dialog(), "50 / 50 uye"));
    EXPECT_TRUE(Shows(Dialog(), "49 / 50 uye"));
    EXPECT_TRUE(Shows(Dialog(), "BIRLIKTE OYNA"));
    server->On("clan", CannedReply{409, "{\"error\":\"Klan dolu.\"}"});
    // The first KATIL is the full clan's: nothing is sent.
    const auto joins = Buttons("KATIL");
    ASSERT_EQ(joins.size(), 2u);
    for (const auto& rect : joins) TapAt(rect);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(server->Requests("clan").size(), 1u);
    EXPECT_EQ(server->Requests("clan")[0].body, "{\"action\":\"join\",\"name\":\"\",\"clan\":9,\"step\":0}");
    ASSERT_NE(Shell()->SocialStatus(), nullptr);
    EXPECT_EQ(Shell()->SocialStatus()->Text(), "Klan dolu.");
}

TEST_F(SocialHubTest, TheRankingNumbersItsRowsAndStacksThemDownwards) {
    BootSignedIn();
    OpenHub("{\"ok\":true,\"players\":[]}");
    EXPECT_TRUE(Shows(Dialog(), "OYUNCU SIRALAMASI"));
    EXPECT_TRUE(Shows(Dialog(), "Henuz oyuncu yok"));
    EXPECT_FLOAT_EQ(Shell()->SocialHeight(), 166.0f);

    std::string players;
    for (int i = 1; i <= 10; ++i) {
        players += std::string(i > 1 ? "," : "") + "{\"username\":\"p" + std::to_string(i) + "\",\"level\":" +
                   std::to_string(41 - i) + ",\"wins\":" + std::to_string(i) + "}";
    }
    OpenHub("{\"ok\":true,\"players\":[" + players + "]}");
    EXPECT_TRUE(Shows(Dialog(), "1.  p1"));
    EXPECT_TRUE(Shows(Dialog(), "Bolum 40  \xC2\xB7  Zafer 1"));
    EXPECT_FALSE(Shows(Dialog(), "Henuz oyuncu yok"));
    EXPECT_FLOAT_EQ(Shell()->SocialHeight(), 1660.0f);
    const auto content = Shell()->SocialContent()->GetComponent<Platform::RectTransform>();
    EXPECT_FLOAT_EQ(content->Placement().sizeDelta.y, 1690.0f);
}

// A hostile or huge reply: 9,000 players, one with a 5,000-character name and a line break. The list
// is cut to what the screen shows and the name to its row.
TEST_F(SocialHubTest, AHugeRankingIsCutToItsShownRowsAndALongNameToItsRow) {
    BootSignedIn();
    std::string players = "{\"username\":\"" + std::string(5000, 'W') + "\\nX\",\"level\":40,\"wins\":9}";
    for (int i = 2; i <= 9000; ++i) {
        players += ",{\"username\":\"p" + std::to_string(i) + "\",\"level\":3,\"wins\":1}";
    }
    const auto start = std::chrono::steady_clock::now();
    OpenHub("{\"ok\":true,\"players\":[" + players + "]}");
    std::printf("[ social ] a 9000-player reply opened in %.0f ms (reply, parse and rows)\n",
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    EXPECT_TRUE(Shows(Dialog(), "1.  " + std::string(23, 'W') + "..."));
    EXPECT_TRUE(Shows(Dialog(), "100.  p100"));
    EXPECT_FALSE(Shows(Dialog(), "101.  p101"));
    EXPECT_FLOAT_EQ(Shell()->SocialHeight(), 100 * 166.0f);
}

TEST_F(SocialHubTest, AReplyAfterLeavingIsDroppedAndAFailedLoadOffersARetry) {
    BootSignedIn();
    server->On("community", [](const Testing::SeenRequest&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return CannedReply{200, "{\"ok\":true,\"players\":[]}"};
    });
    TapButton("KLAN / LIG");
    EXPECT_TRUE(Shows(Dialog(), "Yukleniyor..."));
    // The shell's buttons ignore taps while the request runs; the hub is left another way (a scene
    // change, the back key).
    Shell()->CloseSocial();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Shell()->HomeShown());
    EXPECT_EQ(Dialog(), nullptr);

    server->On("community", CannedReply{503, ""});
    TapButton("KLAN / LIG");
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Shows(Dialog(), Data::AccountClient::NoConnection));
    server->On("community", CannedReply{200, "{\"ok\":true,\"players\":[{\"username\":\"Ayse\",\"level\":3,\"wins\":2}]}"});
    TapButton("TEKRAR DENE");
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Shows(Dialog(), "1.  Ayse"));
}

TEST_F(SocialHubTest, AGuestGetsTheAccountScreen) {
    Boot("MainScene");
    TapButton("KLAN / LIG");
    EXPECT_TRUE(Shows(Dialog(), "HESAP VE KAYIT"));
    EXPECT_TRUE(server->Requests("community").empty());
}

}  // namespace
}  // namespace Match3::UI
