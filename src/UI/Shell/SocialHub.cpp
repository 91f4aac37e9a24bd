// The social hub: the community data loaded from the account server and shown as the player
// ranking and the player's clan, with clan creation, joining, leaving and the shared chests.
#include "UI/Shell/SocialHub.h"

#include <algorithm>
#include <span>
#include <vector>

#include "Data/AccountClient.h"
#include "Platform/Engine/Engine.h"
#include "Platform/Scene/GameObject.h"
#include "Platform/Text/TextLabel.h"
#include "Platform/Text/Utf8.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/ScrollView.h"
#include "UI/Kit/MenuKit.h"

namespace Match3::UI {

namespace {

using Platform::Color;
using Platform::GameObject;

constexpr Color SocialGold{1.0f, 0.86f, 0.35f, 1.0f};
constexpr Color RowColour{0.09f, 0.2f, 0.32f, 1.0f};
constexpr Color DetailColour{0.7f, 0.85f, 0.96f, 1.0f};
constexpr Color StatusColour{0.67f, 0.85f, 1.0f, 1.0f};
constexpr Color AreaColour{0.055f, 0.12f, 0.22f, 1.0f};
// A button that cannot be used is drawn dimmed and does nothing.
constexpr Color DisabledColour{0.5f, 0.52f, 0.58f, 0.7f};
// The list area and everything in it keep inside the panel's inner rim, with a margin.
constexpr float AreaWidth = 840.0f;
constexpr float AreaHeight = 1130.0f;
// Rows are 40 units narrower than the area and their text 40 narrower than the row, which leaves
// 20 units on either side at each level.
constexpr float RowWidth = 800.0f;
constexpr float RowTextWidth = 760.0f;
// The field of the clan form, scaled to the row from its standard width.
constexpr float FieldScale = 0.88f;
constexpr float RowGap = 16.0f;
// Shown as the member limit in the clan list, and used there to disable joining a clan that is
// full.
constexpr int ClanLimit = Economy::Catalogue::ClanSize;
// A list shows at most this many rows: a scroll of thousands would take seconds to build in one frame.
constexpr std::size_t ShownRows = 100;
// Names longer than this are cut to fit their row.
constexpr std::size_t NameCharacters = 24;

// A name from the server as its row shows it: printable characters only, cut to fit with "...".
std::string RowName(const std::string& name) {
    // Unprintable characters go first, so the length is counted on what is really drawn. A name of
    // 24 characters passes whole; one of 30 becomes its first 23 and three dots.
    std::string shown = Platform::Utf8::Printable(name);
    if (Platform::Utf8::Length(shown) <= NameCharacters) return shown;
    return Platform::Utf8::Prefix(shown, NameCharacters - 1) + "...";
}

// The first ShownRows entries of a list from the server.
template <class T>
std::span<const T> Shown(const std::vector<T>& list) {
    // The span only points into the list, so the list must outlive it. A list of 250 gives its
    // first 100 entries, an empty one an empty span.
    return std::span<const T>(list.data(), std::min(list.size(), ShownRows));
}

void Resize(const std::shared_ptr<Platform::TextLabel>& label, float w, float h) {
    if (auto rect = label->Object().GetComponent<Platform::RectTransform>()) rect->SetSizeDelta({w, h});
}

}  // namespace

// Puts up a loading panel and asks for the community data; the reply either goes to Render or
// turns the loading panel into an error with a retry. Players who are not logged in are sent to
// the account screen instead, before anything here changes.
void SocialHub::Show() {
    GameShell& shell = Frame();
    if (!Data::AccountClient::LoggedIn()) {
        shell.Account();
        return;
    }
    // Each opening takes a new number and its reply carries that number back. If a refresh raises
    // it from 4 to 5, the reply to request 4 no longer matches and cannot draw over the newer
    // screen.
    const int generation = ++socialGeneration;
    shell.ShowHome(false);
    auto panel = shell.DialogPanel("Social loading");
    Text(panel, "KLAN VE SIRALAMA", 0.86f, 62.0f, SocialGold, 150.0f);
    Text(panel, "Yukleniyor...", 0.6f, 36.0f, White, 100.0f);
    Btn(panel, "GERI", 0.08f, Guard([this] { Close(); }));
    const auto client = Data::AccountClient::Current();
    client->Community([this, alive = shell.Handle<GameShell>(), generation](bool ok,
                                                                           const std::optional<Data::AccountReply>& reply) {
        const auto live = alive.lock();
        // The order matters: socialGeneration is read through `this`, which is valid only while
        // the shell that owns this screen is alive.
        if (!live || !live->IsAlive() || generation != socialGeneration) return;
        if (ok && reply) {
            // The reply is kept so that switching tabs can redraw from it without asking the
            // server again.
            socialData = reply;
            Render();
            return;
        }
        // On failure the loading panel stays open and gains the client's status and a retry
        // button. The retry runs Show from the start, with a new panel and a new generation.
        const auto loading = live->ScreenDialog();
        if (!loading) return;
        const auto current = Data::AccountClient::Current();
        Text(loading, current ? current->Status() : std::string(Data::AccountClient::NoConnection), 0.45f, 34.0f, White,
             200.0f);
        Btn(loading, "TEKRAR DENE", 0.25f, Guard([this] { Show(); }));
    });
}

// Without the new generation a late reply would reach Render, which hides home again and opens the
// hub over it.
void SocialHub::Close() {
    ++socialGeneration;  // a reply still on its way is dropped
    Frame().CloseDialog();
    Frame().ShowHome(true);
}

// Adds an empty row box below the ones already made and moves socialY past it. Render must have
// set socialContent and reset socialY first, since both place the box.
std::shared_ptr<GameObject> SocialHub::Container(float height) {
    auto node = Rect(socialContent.lock(), 1.0f, RowWidth, height);
    auto rect = node->GetComponent<Platform::RectTransform>();
    // Anchor and pivot sit at the top centre, so the offset is the distance from the content's top
    // edge to the row's own top. It is negative because y grows upwards. After a row of 150 the
    // next one starts at 166, and after a further one of 230 at 412.
    rect->SetAnchor({0.5f, 1.0f});
    rect->SetPivot({0.5f, 1.0f});
    rect->SetAnchoredPosition({0.0f, -socialY});
    node->AddComponent<Platform::Image>()->SetColor(RowColour);
    socialY += height + RowGap;
    return node;
}

// An empty `button` makes a shorter row of text only, and `action` is then ignored. With a button
// the row is 230 tall and its detail line moves up to make room.
void SocialHub::Row(const std::string& title, const std::string& detail, const std::string& button,
                    std::function<void()> action, bool disabled) {
    const bool hasButton = !button.empty();
    auto row = Container(hasButton ? 230.0f : 150.0f);
    Resize(Text(row, title, 0.76f, 36.0f, White, 65.0f), RowTextWidth, 65.0f);
    Resize(Text(row, detail, hasButton ? 0.51f : 0.3f, 28.0f, DetailColour, 70.0f), RowTextWidth, 70.0f);
    if (!hasButton) return;
    // A disabled row drops its action here, so a press finds an empty function and does nothing.
    // The check in the press handler is needed because calling an empty std::function throws.
    auto pressed = disabled || !action ? std::function<void()>() : std::move(action);
    auto made = MenuKit::Button(row, button, 0.5f, 0.2f, 680.0f, 90.0f, [pressed] {
        if (pressed) pressed();
    });
    if (disabled) {
        if (const auto picture = made->Object().GetComponent<Platform::Image>()) picture->SetColor(DisabledColour);
    }
}

// Builds the whole panel anew from socialTab and socialData, without a request of its own. It runs
// after a successful reply and on each press of a tab, so nothing in the old panel, such as a
// half-typed clan name, is carried over.
void SocialHub::Render() {
    Frame().ShowHome(false);
    auto panel = Frame().DialogPanel("In game community");
    Text(panel, socialTab == 1 ? "KLAN MERKEZI" : "OYUNCU SIRALAMASI", 0.915f, 56.0f, SocialGold, 120.0f);
    auto ranking = MenuKit::Button(panel, "SIRALAMA", 0.3f, 0.845f, 380.0f, 110.0f, Guard([this] {
                                       socialTab = 0;
                                       Render();
                                   }));
    auto clanTab = MenuKit::Button(panel, "KLANIM", 0.7f, 0.845f, 380.0f, 110.0f, Guard([this] {
                                    socialTab = 1;
                                    Render();
                                }));
    // The open tab is framed in gold, the other one quieter.
    MenuKit::Mark(socialTab == 1 ? *clanTab : *ranking, true);
    MenuKit::Quiet(socialTab == 1 ? *ranking : *clanTab);
    // Kept because ClanAction writes the reason for a refused action into this line.
    socialStatus = Text(panel, "Bolum kazan, ilerle ve birlikte odul ac.", 0.79f, 28.0f, StatusColour, 65.0f);

    auto area = Rect(panel, 0.455f, AreaWidth, AreaHeight);
    area->AddComponent<Platform::Image>()->SetColor(AreaColour);
    auto scroll = area->AddComponent<Platform::ScrollView>();
    // The content spans the area's width, pinned to its top edge by the scroll view.
    auto content = Rect(area, 1.0f, AreaWidth, AreaHeight);
    auto contentRect = content->GetComponent<Platform::RectTransform>();
    // Must be set, and socialY reset, before the first Row or Container call: the rows become
    // children of this node and stack down from its top.
    socialContent = content;
    socialY = 0.0f;

    // Stands in when no reply is held, so the branches below need no separate check. It is a named
    // local because `data` may refer to it until the end of the method.
    const Data::AccountReply empty;
    const Data::AccountReply& data = socialData ? *socialData : empty;
    // A clan counts only with a positive id; otherwise the clan tab falls through to the form and
    // the list of clans to join.
    if (socialTab == 1 && data.clan && data.clan->id > 0) {
        Row(RowName(data.clan->name), "Ortak katki: " + std::to_string(data.score) + " bolum", "", {}, false);
        Row("KLAN SANDIKLARI", "Odul almak icin en az 1 bolumle katki yap.", "", {}, false);
        for (const Economy::ClanChest& chest : Economy::Catalogue::ClanChests) {
            const int m = chest.step;
            // A reply without a claims list counts as nothing claimed. The button is disabled when
            // the step is already claimed or the score is below it: a score of 12 opens a step of
            // 10 but not one of 20.
            const bool claimed = data.claims && std::find(data.claims->begin(), data.claims->end(), m) != data.claims->end();
            Row(std::to_string(m) + " BOLUM SANDIGI", std::to_string(chest.reward) + " elmas", claimed ? "ALINDI" : "ODULU AL",
                Guard([this, m] { ClanAction("claim", "", 0, m); }), claimed || data.score < m);
        }
        Row("UYELER", "Tamamlanan bolum ve klana katki", "", {}, false);
        if (data.members) {
            for (const auto& member : Shown(*data.members)) {
                Row(RowName(member.username),
                    "Bolum " + std::to_string(member.level) + "  \xC2\xB7  Katki " + std::to_string(member.contribution),
                    "", {}, false);
            }
        }
        Row("KLANDAN AYRIL", "Ortak odullere katilimin sona erer.", "AYRIL",
            Guard([this] { ClanAction("leave", "", 0, 0); }), false);
    } else if (socialTab == 1) {
        Row("BIRLIKTE OYNA", "Bir klana katil veya arkadaslarin icin kur.", "", {}, false);
        auto box = Container(230.0f);
        auto name = Frame().Field(box, "Yeni klan adi", 0.65f, false);
        name->SetCharacterLimit(Economy::Catalogue::ClanNameMax);
        name->GetTransform().SetLocalScale({FieldScale, FieldScale, 1.0f});
        // The field is held weakly and read only when the button is pressed, so the name sent is
        // the text at that moment. If the field is gone, an empty name is sent.
        MenuKit::Button(box, "KLAN KUR - UCRETSIZ", 0.5f, 0.18f, 720.0f, 95.0f,
                        Guard([this, field = std::weak_ptr<Platform::InputField>(name)] {
                            const auto typed = field.lock();
                            ClanAction("create", typed ? typed->Text() : std::string(), 0, 0);
                        }));
        if (data.clans) {
            for (const auto& clan : Shown(*data.clans)) {
                Row(RowName(clan.name), std::to_string(clan.members) + " / " + std::to_string(ClanLimit) + " uye", "KATIL",
                    Guard([this, id = clan.id] { ClanAction("join", "", id, 0); }),
                    clan.members >= ClanLimit);
            }
        }
    } else {
        // Ranks are counted in the order the reply lists the players, starting at 1; nothing is
        // sorted here. A count still at 0 afterwards covers both a missing and an empty list.
        int rank = 0;
        if (data.players) {
            for (const auto& player : Shown(*data.players)) {
                Row(std::to_string(++rank) + ".  " + RowName(player.username),
                    "Bolum " + std::to_string(player.level) + "  \xC2\xB7  Zafer " + std::to_string(player.wins),
                    "", {}, false);
            }
        }
        if (rank == 0) Row("Henuz oyuncu yok", "Ilk bolumu tamamla.", "", {}, false);
    }
    // Sized after the last row, when socialY holds the full height. Three rows of 150 come to 498
    // + 30 = 528, so the content stays at the area's 1130; ten come to 1660 + 30 = 1690 and
    // scroll.
    contentRect->SetSizeDelta({AreaWidth, std::max(AreaHeight, socialY + 30.0f)});
    scroll->SetContent(content);

    // Above the panel's bottom rim, clear of its rounded corners.
    MenuKit::Button(panel, "YENILE", 0.3f, 0.115f, 380.0f, 100.0f, Guard([this] { Show(); }));
    MenuKit::Button(panel, "GERI", 0.7f, 0.115f, 380.0f, 100.0f, Guard([this] { Close(); }));
}

// Sends one clan action; callers pass an empty name or 0 for the arguments their action does not
// use. The held data is not edited here: success reloads everything through Show, so members,
// score and claims come from the server.
void SocialHub::ClanAction(const std::string& action, const std::string& name, int clan, int step) {
    const auto client = Data::AccountClient::Current();
    if (!client) return;
    client->Clan(action, name, clan, step, [this, alive = Frame().Handle<GameShell>()](bool ok, const std::string& reason) {
        const auto live = alive.lock();
        if (!live || !live->IsAlive()) return;
        if (ok) {
            Show();
            return;
        }
        // A refusal leaves the rows as they are and changes only the status line. The pointer is
        // weak because the panel may have been closed meanwhile.
        if (const auto line = socialStatus.lock()) line->SetText(reason);
    });
}

}  // namespace Match3::UI
