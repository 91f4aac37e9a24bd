// The admin page's text helpers: UTF-8 validation of form fields and form decoding.
#include <gtest/gtest.h>

#include "Admin/Html.h"

namespace Match3::Server::Html {
namespace {

// Checks two pure helpers without a server: a validator fed byte sequences on both sides of the
// UTF-8 rules, and a form parser whose result is read like a map.
TEST(AdminHtmlTest, ValidUtf8AcceptsWellFormedTextOnly) {
    struct Case {
        const char* text;
        bool valid;
        const char* why;
    };
    // The last code point passes and the one just past it fails, which pins the upper limit. The
    // text is NUL-terminated, so a cut-off sequence ends the string.
    const Case cases[] = {
        {"", true, "empty"},
        {"Deniz 42", true, "ASCII"},
        {"\xC4\x9F\xC3\xBC", true, "two-byte letters"},
        {"\xE2\x82\xAC", true, "three bytes"},
        {"\xF4\x8F\xBF\xBF", true, "the last code point"},
        {"\xC3\x28", false, "a lead byte without its continuation"},
        {"\xC3", false, "cut off"},
        {"\xE2\x82", false, "cut off after two of three"},
        {"\x80", false, "a lone continuation byte"},
        {"\xC0\xAF", false, "an overlong slash"},
        {"\xE0\x80\xAF", false, "an overlong three-byte slash"},
        {"\xED\xA0\x80", false, "a surrogate"},
        {"\xF4\x90\x80\x80", false, "beyond U+10FFFF"},
        {"\xF8\x88\x80\x80\x80", false, "a five-byte form"},
        {"\xFF", false, "never in UTF-8"},
    };
    for (const auto& c : cases) EXPECT_EQ(ValidUtf8(c.text), c.valid) << c.why;
}

TEST(AdminHtmlTest, ParseFormDecodesAndKeepsTheFirstOfARepeatedField) {
    // The body must be split at & and = before decoding: the %26 inside note becomes a plain & in
    // the value and doesn't begin a new field.
    const auto form = ParseForm("csrf=ab12&note=satis+17%3A+%C4%9F%26x&csrf=other&empty=");
    EXPECT_EQ(form.at("csrf"), "ab12");
    EXPECT_EQ(form.at("note"), "satis 17: \xC4\x9F&x");
    // A field sent without a value is present and empty, unlike a missing one.
    EXPECT_EQ(form.at("empty"), "");
    EXPECT_EQ(form.count("missing"), 0u);
}

}  // namespace
}  // namespace Match3::Server::Html
