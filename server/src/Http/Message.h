// One HTTP request as the route handlers see it (read whole, framing already checked) and the reply
// they fill in. Header names compare without case; query parameters are decoded.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace Match3::Server {

struct NoCaseLess {
    bool operator()(std::string_view a, std::string_view b) const;
    using is_transparent = void;
};

using Headers = std::multimap<std::string, std::string, NoCaseLess>;
using Params = std::multimap<std::string, std::string>;

// The value of the index-th field called `name`, or "" when there are fewer.
std::string HeaderValue(const Headers& headers, std::string_view name, std::size_t index = 0);

struct Request {
    std::string method;
    // The decoded path, without the query.
    std::string path;
    Headers headers;
    Params params;
    std::string body;
    std::string remote_addr;

    bool has_header(std::string_view name) const { return headers.find(name) != headers.end(); }
    std::string get_header_value(std::string_view name, std::size_t index = 0) const {
        return HeaderValue(headers, name, index);
    }
    std::size_t get_header_value_count(std::string_view name) const { return headers.count(name); }
    bool has_param(const std::string& name) const { return params.find(name) != params.end(); }
    std::string get_param_value(const std::string& name) const;
};

struct Response {
    // 0 until a handler sets one.
    int status = 0;
    Headers headers;
    std::string body;

    // Set-Cookie may repeat; any other field is replaced.
    void set_header(const std::string& name, const std::string& value);
    void set_content(std::string content, const std::string& type);
};

// Percent-decoding; `plusIsSpace` for form and query text. Malformed escapes are kept as written.
std::string DecodeUrl(std::string_view text, bool plusIsSpace);
// `a=1&b=2` into decoded pairs, in order.
Params ParseQuery(std::string_view text);

}  // namespace Match3::Server
