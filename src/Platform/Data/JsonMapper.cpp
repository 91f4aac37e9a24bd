// The non-template half of the JSON field mapper: parsing, dumping and error texts.
#include "Platform/Data/JsonMapper.h"

namespace Match3::Platform::JsonMapper {
namespace {

// Records nest a few levels at most; deeper text is refused before a tree is built, because
// building and copying such a tree recurses once per level and would exhaust the stack.
constexpr std::size_t MaxDepth = 64;

// A first pass over the text that only measures nesting and reports syntax errors.
class DepthCheck final : public nlohmann::json_sax<Json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Enter(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Leave(); }
    bool start_array(std::size_t) override { return Enter(); }
    bool end_array() override { return Leave(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& failure) override {
        error = std::string("text is not valid JSON: ") + failure.what();
        return false;
    }

    std::string error;

private:
    bool Enter() {
        if (++_depth <= MaxDepth) return true;
        error = "text is nested more than " + std::to_string(MaxDepth) + " levels deep";
        return false;
    }
    bool Leave() {
        --_depth;
        return true;
    }
    std::size_t _depth = 0;
};

}  // namespace

std::string Dump(const Json& value) {
    return value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

bool Parse(std::string_view text, Json& out, std::string& error) {
    DepthCheck check;
    if (!Json::sax_parse(text.begin(), text.end(), &check)) {
        error = check.error.empty() ? std::string("text is not valid JSON") : check.error;
        return false;
    }
    out = Json::parse(text.begin(), text.end(), nullptr, false);
    if (out.is_discarded()) {
        error = "text is not valid JSON";
        return false;
    }
    return true;
}

namespace Detail {

std::string TypeName(const Json& value) {
    if (value.is_number_integer()) return "integer";
    if (value.is_number_float()) return "number";
    return value.type_name();
}

std::string Describe(const std::string& path) {
    return path.empty() ? std::string("the value") : "member '" + path + "'";
}

}  // namespace Detail
}  // namespace Match3::Platform::JsonMapper
