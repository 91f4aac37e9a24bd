// Opens a web address in the user's browser through the desktop's opener, with an argument vector.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace Match3::Platform {

class Browser {
public:
    // `program` is looked up on PATH; tests point it at a harmless stand-in.
    explicit Browser(std::string program = "xdg-open") : _program(std::move(program)) {}

    // Starts the opener on an http or https address without waiting for it. False, with one logged
    // line, when the address is refused or the opener cannot be started.
    bool Open(const std::string& url) const;

    // http:// or https:// (any case) followed by a host, with no blanks or control characters.
    static bool IsWebAddress(std::string_view url);

private:
    std::string _program;
};

}  // namespace Match3::Platform
