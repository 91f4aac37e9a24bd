// Admin page rendering.
#include "Admin/AdminPages.h"

#include <ctime>

#include "Admin/AdminTexts.h"
#include "Admin/Html.h"
#include "Economy/Catalogue.h"

namespace Match3::Server::AdminPages {

namespace {

using Html::Escape;

std::string Time(std::int64_t unixSeconds) {
    // Zero and below stand for no time; 86400, for example, prints as 1970-01-02 00:00 UTC.
    if (unixSeconds <= 0) return "-";
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    // gmtime_r fills the caller's own struct, so requests on parallel threads share no buffer
    // here.
    gmtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &parts);
    return text;
}

// An empty text means there is nothing to report and leaves the paragraph out altogether.
std::string NoticeHtml(const Notice& notice) {
    if (notice.text.empty()) return "";
    return std::string("<p id=\"notice\" class=\"") + (notice.error ? "err" : "msg") + "\">" + Escape(notice.text) + "</p>";
}

// The id, action and inner text go in as they are, so callers must pass fixed names and markup
// whose values are already escaped. The token field is added here so that no form can be written
// without it; the handlers read it back as csrf.
std::string Form(const std::string& id, const std::string& action, const std::string& csrf, const std::string& inner) {
    return "<form id=\"" + id + "\" method=\"post\" action=\"" + Base + action + "\">" + Html::CsrfField(csrf) + inner +
           "</form>";
}

// Label and value are escaped, name and extra are not. The extra text is joined straight to the
// closing quote of value, so it has to begin with a space.
std::string Input(const std::string& label, const std::string& name, const std::string& value,
                   const std::string& extra = "") {
    return "<label>" + Escape(label) + "<br><input name=\"" + name + "\" value=\"" + Escape(value) + "\"" + extra +
           "></label>";
}

// Name and value are escaped, so a cell can show text but no markup. The id is written only when
// one is given, and must be a fixed word.
std::string Row(const std::string& name, const std::string& value, const std::string& id = "") {
    return "<tr><th>" + Escape(name) + "</th><td" + (id.empty() ? "" : " id=\"" + id + "\"") + ">" + Escape(value) +
           "</td></tr>";
}

// Index reads the id back from the account parameter. It is a number and needs no escaping, unlike
// the name.
std::string AccountLink(const Account& account) {
    return "<a href=\"" + std::string(Base) + "?account=" + std::to_string(account.id) + "\">" + Escape(account.username) +
           "</a>";
}

std::string AccountSection(const AccountDetails& d, const std::string& csrf) {
    const Account& a = d.account;
    const std::string id = std::to_string(a.id);
    // Goes into each of the three forms below: the handlers learn the target account from this
    // field, while the session tells them only who is acting.
    const std::string hiddenId = "<input type=\"hidden\" name=\"account\" value=\"" + id + "\">";
    std::string html = "<section id=\"account\"><h2>Hesap: " + Escape(a.username) + "</h2><table>";
    html += Row("Kimlik", id, "account-id");
    html += Row("Rol", a.role, "role");
    html += Row("Elmas", std::to_string(a.diamonds), "diamonds");
    // The time of the next life is added only when nextLife is above 0.
    html += Row("Can", std::to_string(a.lives) + (a.nextLife > 0 ? " (sonraki: " + Time(a.nextLife) + ")" : ""));
    html += Row("Bolum", std::to_string(a.level));
    html += Row("Zafer / yildiz / seri", std::to_string(a.wins) + " / " + std::to_string(a.stars) + " / " +
                                             std::to_string(a.streak));
    html += Row("Gelisim / sandik", std::to_string(a.renovations) + " / " + std::to_string(a.chests));
    const auto& inv = a.inventory;
    html += Row("Guclendiriciler", "roket " + std::to_string(inv.rocket) + ", dikey " + std::to_string(inv.vertical) +
                                       ", bomba " + std::to_string(inv.bomb) + ", simsek " +
                                       std::to_string(inv.lightning) + ", kure " + std::to_string(inv.orb));
    html += Row("Klan", d.clan.empty() ? "-" : d.clan);
    html += Row("Acik oturum", std::to_string(d.tokens), "tokens");
    html += Row("Kayit", Time(d.createdAt));
    html += "</table>";

    // What the server saw of each attempt: the seed it drew, the moves of the last reported win and
    // how the attempt ended; a win its replay did not confirm stays open with the reason.
    html += "<h2>Son bolumler</h2><table id=\"attempts\"><tr><th>Baslangic</th><th>Bolum</th><th>Tohum</th>"
            "<th>Hamle</th><th>Sonuc</th><th>Dogrulama</th></tr>";
    for (const Attempt& t : d.attempts) {
        // Any verdict other than won or lost is shown as open.
        const char* verdict = t.verdict == "won" ? "kazandi" : t.verdict == "lost" ? "kaybetti" : "acik";
        std::string outcome = verdict;
        // Refused wins are added behind the verdict: an open attempt with two of them reads "acik,
        // 2 dogrulanamayan zafer" and then the reason in brackets. The reason is escaped together
        // with the whole text below.
        if (t.refusals > 0) outcome += ", " + std::to_string(t.refusals) + " dogrulanamayan zafer (" + t.reason + ")";
        // The last cell shows the replay time when either the time or the moves are above 0, so an
        // attempt with 12 moves and a measured time of 0 reads "0 us"; a dash means both are 0.
        html += "<tr><td>" + Escape(Time(t.startedAt)) + "</td><td>" + std::to_string(t.level) + "</td><td>" +
                std::to_string(t.seed) + "</td><td>" + std::to_string(t.moves) + "</td><td>" + Escape(outcome) +
                "</td><td>" + (t.replayMicros > 0 || t.moves > 0 ? std::to_string(t.replayMicros) + " us" : "-") +
                "</td></tr>";
    }
    html += "</table>";

    html += "<h2>Elmas ver / al</h2>";
    // The attributes required, maxlength and inputmode only guide the browser. The handler parses
    // the amount itself and answers 422 when it is not a whole number.
    html += Form("diamonds-form", "diamonds", csrf,
                 hiddenId + Input("Miktar (eksi deger elmas alir)", "amount", "", " required inputmode=\"numeric\"") +
                     Input("Not (or. satis kaydi)", "note", "", " maxlength=\"200\"") + " <button>UYGULA</button>");
    html += "<h2>Rol</h2>";
    // A role that is neither of the two marks no option, and the browser then preselects the first
    // one, player.
    const std::string options = std::string("<select name=\"role\"><option value=\"player\"") +
                                (a.role == "player" ? " selected" : "") + ">player</option><option value=\"admin\"" +
                                (a.role == "admin" ? " selected" : "") + ">admin</option></select>";
    html += Form("role-form", "role", csrf, hiddenId + options + " <button>KAYDET</button>");
    html += "<h2>Oturumlar</h2>";
    html += Form("revoke-form", "revoke", csrf, hiddenId + "<button>TUM OTURUMLARI KAPAT</button>");
    html += "</section>";
    return html;
}

// Keeps the order in which the entries are given; without entries the table has only its heading
// row.
std::string AuditSection(const std::vector<AuditLine>& entries) {
    std::string html = "<section id=\"audit\"><h2>Son kayitlar</h2><table><tr><th>Zaman</th><th>Yonetici</th>"
                       "<th>Hesap</th><th>Islem</th><th>Ayrinti</th></tr>";
    for (const auto& e : entries) {
        // An empty actor or account becomes a dash. Details can hold text typed into a form, so
        // they are escaped like the names.
        html += "<tr><td>" + Escape(Time(e.at)) + "</td><td>" + Escape(e.actor.empty() ? "-" : e.actor) + "</td><td>" +
                Escape(e.account.empty() ? "-" : e.account) + "</td><td>" + Escape(e.what) + "</td><td>" +
                Escape(e.detail) + "</td></tr>";
    }
    return html + "</table></section>";
}

}  // namespace

// The csrf value has to be the one set in the sign-in cookie of the same response, because Login
// compares the two. The username refills its field after a failed try; the password is not sent
// back.
std::string SignIn(const std::string& csrf, const Notice& notice, const std::string& username) {
    std::string body = "<h1>" + Escape(AdminTexts::Title) + "</h1><section><h2>" + Escape(AdminTexts::SignInTitle) +
                       "</h2>" + NoticeHtml(notice);
    // Both length limits are read from the catalogue, so a change there reaches the form without
    // an edit here.
    body += Form("login-form", "login", csrf,
                 Input("Kullanici adi", "username", username,
                       " maxlength=\"" + std::to_string(Economy::Catalogue::NameMax) + "\" autocomplete=\"username\" required") +
                     "<label>Sifre<br><input type=\"password\" name=\"password\" maxlength=\"" +
                     std::to_string(Economy::Catalogue::PasswordMax) +
                     "\" autocomplete=\"current-password\" required></label><button>GIRIS YAP</button>");
    body += "</section>";
    return Html::Page(AdminTexts::SignInTitle, body);
}

// Every form on the page carries the same token, the session's, which Guarded compares. Parts
// without data are left out: the notice, the search result, the account and the table of the
// current release.
std::string Render(const Dashboard& v) {
    const std::string& csrf = v.csrf;
    std::string body = "<header><h1>" + Escape(AdminTexts::Title) + "</h1><div>Giris: <b id=\"admin-name\">" +
                       Escape(v.adminName) + "</b> " +
                       Form("logout-form", "logout", csrf, "<button>CIKIS</button>") + "</div></header>";
    body += NoticeHtml(v.notice);

    body += "<section id=\"find\"><h2>Hesap bul</h2>";
    body += Form("find-form", "find", csrf,
                 Input("Kullanici adi", "q", v.query, " maxlength=\"40\" required") + " <button>BUL</button>");
    // Tells a page opened without a search from a search that found nothing; only the latter gets
    // the not-found line.
    if (v.searched) {
        if (v.matches.empty()) {
            body += "<p class=\"err\">" + Escape(AdminTexts::NotFound) + " (" + Escape(v.query) + ")</p>";
        } else {
            body += "<ul id=\"matches\">";
            for (const auto& account : v.matches) body += "<li>" + AccountLink(account) + "</li>";
            body += "</ul>";
        }
    }
    body += "</section>";

    if (v.account) body += AccountSection(*v.account, csrf);

    body += "<section id=\"release\"><h2>Surum yayimla</h2>";
    // Without a release there is no table, but the form below is still shown so that a first one
    // can be published.
    if (v.release) {
        body += "<table>" + Row("Surum", v.release->version, "release-version") + Row("Paket", v.release->apkUrl) +
                Row("Notlar", v.release->notes) + Row("Surum kodu", std::to_string(v.release->versionCode)) +
                "</table>";
    }
    // Kept apart from v.release: after a refused publish the table above shows what is published,
    // while the form shows what was tried.
    const ReleaseInfo& f = v.releaseForm;
    body += Form("release-form", "release", csrf,
                 Input("Surum (or. 1.4.0)", "version", f.version, " required maxlength=\"40\"") +
                     Input("Paket adresi (https, /mendrel-match/releases/ altinda, .apk)", "apkUrl", f.apkUrl,
                           " required maxlength=\"500\" size=\"70\"") +
                     Input("Notlar", "notes", f.notes, " maxlength=\"1000\" size=\"70\"") +
                     Input("Surum kodu", "versionCode", std::to_string(f.versionCode), " inputmode=\"numeric\"") +
                     "<button>YAYIMLA</button>");
    body += "</section>";
    body += AuditSection(v.audit);
    return Html::Page(AdminTexts::Title, body);
}

// Holds no form and so needs no token, which lets it answer requests that have no session.
std::string Message(const Notice& notice) {
    return Html::Page(AdminTexts::Title, "<h1>" + Escape(AdminTexts::Title) + "</h1>" + NoticeHtml(notice) +
                                             "<p><a href=\"" + Base + "\">Yonetim sayfasina don</a></p>");
}

}  // namespace Match3::Server::AdminPages
