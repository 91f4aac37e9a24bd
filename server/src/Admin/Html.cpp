// HTML helpers of the admin page.
#include "Admin/Html.h"

#include "Http/Message.h"

namespace Match3::Server::Html {

// Builds the HTML text of the admin pages and checks the text that comes back from their forms.
// Escape is the base: Page runs the title through it and CsrfField the token, while the body given
// to Page is inserted as it stands. On the way in, ParseForm turns a request body into named
// fields, and ValidUtf8 can test a text. The functions share no state.
std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

// The body must already be finished HTML: values from accounts or forms have to go through Escape
// before they are joined into it, since only the title is escaped here.
std::string Page(std::string_view title, std::string_view body) {
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"tr\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<meta name=\"referrer\" content=\"no-referrer\"><title>";
    page += Escape(title);
    page +=
        "</title><style>"
        "body{font-family:sans-serif;background:#12233c;color:#f2f2f2;margin:0 auto;max-width:960px;padding:16px}"
        "h1{color:#ffde59;font-size:1.5em}h2{color:#ffde59;font-size:1.15em;margin:18px 0 6px}section>h2:first-child{margin-top:0}"
        "section{background:#1e3a61;border-radius:8px;padding:12px 16px;margin:12px 0}"
        "input,select,button{font-size:1em;padding:6px;margin:3px 0;border-radius:4px;border:1px solid #557}"
        "button{background:#ffde59;color:#12233c;font-weight:bold;cursor:pointer}"
        "label{display:block;margin-top:6px}table{border-collapse:collapse;width:100%}"
        "td,th{border-bottom:1px solid #355;padding:4px;text-align:left;vertical-align:top}#audit td:first-child{white-space:nowrap}"
        ".msg{background:#1f6f43;padding:8px;border-radius:4px}.err{background:#8a2c2c;padding:8px;border-radius:4px}"
        "a{color:#9fd0ff}header{display:flex;justify-content:space-between;align-items:center}"
        "</style></head><body>";
    page += body;
    page += "</body></html>\n";
    return page;
}

std::string CsrfField(std::string_view csrf) {
    return "<input type=\"hidden\" name=\"csrf\" value=\"" + Escape(csrf) + "\">";
}

std::map<std::string, std::string> ParseForm(const std::string& body) {
    const Params params = ParseQuery(body);
    std::map<std::string, std::string> fields;
    // emplace leaves an existing entry alone, so a=1&a=2 yields 1; assigning through [] would keep
    // the last value instead.
    for (const auto& [name, value] : params) fields.emplace(name, value);
    return fields;
}

bool ValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t code = 0;
        if (byte < 0x80) {
            ++i;
            continue;
        }
        // The lead byte gives the length and the top bits of the code point. A stray continuation
        // byte (80 to BF) or a byte from F8 up fits none of the patterns.
        if ((byte & 0xE0) == 0xC0) { length = 2; code = byte & 0x1F; }
        else if ((byte & 0xF0) == 0xE0) { length = 3; code = byte & 0x0F; }
        else if ((byte & 0xF8) == 0xF0) { length = 4; code = byte & 0x07; }
        else return false;
        // A sequence cut off by the end of the text is refused before the loop below could read
        // past it.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // Smallest is indexed by length, so C0 80 decodes to 0, is below 0x80 and is refused as
        // overlong. ED A0 80 gives the surrogate 0xD800 and is refused too.
        if (code < Smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

}  // namespace Match3::Server::Html
