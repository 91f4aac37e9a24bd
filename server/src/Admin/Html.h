// Small pieces of the admin page's HTML: escaping, form fields and the page frame.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace Match3::Server::Html {

// Escapes & < > " ' so the text is safe in element content and in quoted attributes.
std::string Escape(std::string_view text);

// A complete page: doctype, inline style, the title and the body given (already HTML).
std::string Page(std::string_view title, std::string_view body);

// The hidden field with the form token that every form carries.
std::string CsrfField(std::string_view csrf);

// The fields of an application/x-www-form-urlencoded body; a repeated name keeps its first value.
std::map<std::string, std::string> ParseForm(const std::string& body);

// True when the text is valid UTF-8 (no overlong forms, no surrogates).
bool ValidUtf8(std::string_view text);

}  // namespace Match3::Server::Html
