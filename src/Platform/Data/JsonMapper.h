// Maps plain records to compact JSON and back through the field list each record declares.
// A record lists its fields, in order, as (name, member pointer) pairs, either as a static member
//     static constexpr auto Fields() { return std::make_tuple(std::pair{"id", &Rec::id}, ...); }
// or as a free function found by argument-dependent lookup: `auto Fields(const Rec&)`.
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace Match3::Platform::JsonMapper {

// Objects keep their members in insertion order, so output follows the field lists.
using Json = nlohmann::ordered_json;

// Compact text; invalid UTF-8 in a string is replaced (U+FFFD) rather than thrown on.
std::string Dump(const Json& value);
// Parses text into a value; false with a readable message when it is not JSON or nests too deeply.
bool Parse(std::string_view text, Json& out, std::string& error);

namespace Detail {

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class> inline constexpr bool AlwaysFalse = false;

template <class T>
concept HasMemberFields = requires { T::Fields(); };
template <class T>
concept HasFreeFields = requires(const T& record) { Fields(record); };
template <class T>
concept Record = std::is_class_v<T> && (HasMemberFields<T> || HasFreeFields<T>);

template <Record T>
constexpr auto FieldsOf(const T& record) {
    if constexpr (HasMemberFields<T>) {
        (void)record;
        return T::Fields();
    } else {
        return Fields(record);
    }
}

std::string TypeName(const Json& value);
std::string Describe(const std::string& path);

template <class V>
void Write(Json& out, const V& value) {
    if constexpr (std::is_same_v<V, bool> || std::is_arithmetic_v<V> || std::is_same_v<V, std::string>) {
        out = value;
    } else if constexpr (std::is_enum_v<V>) {
        out = static_cast<std::underlying_type_t<V>>(value);
    } else if constexpr (IsOptional<V>::value) {
        if (value) {
            Write(out, *value);
        } else {
            out = nullptr;
        }
    } else if constexpr (IsVector<V>::value) {
        out = Json::array();
        for (const auto& element : value) {
            Json item;
            Write(item, static_cast<const typename V::value_type&>(element));
            out.push_back(std::move(item));
        }
    } else if constexpr (Record<V>) {
        out = Json::object();
        std::apply(
            [&](const auto&... field) {
                auto writeOne = [&](const auto& f) {
                    const auto& member = value.*(f.second);
                    using M = std::remove_cvref_t<decltype(member)>;
                    // An empty optional member is left out, so reading it back leaves it empty.
                    if constexpr (IsOptional<M>::value) {
                        if (!member) return;
                    }
                    Write(out[std::string(f.first)], member);
                };
                (writeOne(field), ...);
            },
            FieldsOf(value));
    } else {
        static_assert(AlwaysFalse<V>, "JsonMapper: unsupported member type");
    }
}

inline bool Fail(std::string& error, const std::string& path, const std::string& expected, const Json& found) {
    error = Describe(path) + " should be " + expected + ", found " + TypeName(found);
    return false;
}

template <class V>
bool Read(const Json& in, V& out, const std::string& path, std::string& error) {
    if constexpr (std::is_same_v<V, bool>) {
        if (!in.is_boolean()) return Fail(error, path, "a boolean", in);
        out = in.get<bool>();
        return true;
    } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
        using I = typename std::conditional_t<std::is_enum_v<V>, std::underlying_type<V>, std::type_identity<V>>::type;
        if (!in.is_number_integer()) return Fail(error, path, "an integer", in);
        bool fits;
        if (in.is_number_unsigned()) {
            fits = in.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<I>::max());
        } else {
            const auto number = in.get<std::int64_t>();
            fits = std::in_range<I>(number);
        }
        if (!fits) {
            error = Describe(path) + " is out of range: " + in.dump();
            return false;
        }
        out = static_cast<V>(in.get<I>());
        return true;
    } else if constexpr (std::is_floating_point_v<V>) {
        if (!in.is_number()) return Fail(error, path, "a number", in);
        const double number = in.get<double>();
        if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(std::numeric_limits<V>::max())) {
            error = Describe(path) + " is out of range: " + in.dump();
            return false;
        }
        out = static_cast<V>(number);
        return true;
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (!in.is_string()) return Fail(error, path, "a string", in);
        out = in.get_ref<const std::string&>();
        return true;
    } else if constexpr (IsOptional<V>::value) {
        if (in.is_null()) {
            out.reset();
            return true;
        }
        typename V::value_type inner{};
        if (!Read(in, inner, path, error)) return false;
        out = std::move(inner);
        return true;
    } else if constexpr (IsVector<V>::value) {
        if (!in.is_array()) return Fail(error, path, "an array", in);
        V items;
        items.reserve(in.size());  // bounded by the elements actually parsed
        std::size_t index = 0;
        for (const auto& element : in) {
            typename V::value_type item{};
            if (!Read(element, item, path + "[" + std::to_string(index) + "]", error)) return false;
            items.push_back(std::move(item));
            ++index;
        }
        out = std::move(items);
        return true;
    } else if constexpr (Record<V>) {
        if (!in.is_object()) return Fail(error, path, "an object", in);
        bool ok = true;
        std::apply(
            [&](const auto&... field) {
                auto readOne = [&](const auto& f) {
                    if (!ok) return;
                    const std::string name(f.first);
                    const auto found = in.find(name);
                    if (found == in.end()) return;  // absent: the member keeps its default
                    ok = Read(*found, out.*(f.second), path.empty() ? name : path + "." + name, error);
                };
                (readOne(field), ...);
            },
            FieldsOf(out));
        return ok;
    } else {
        static_assert(AlwaysFalse<V>, "JsonMapper: unsupported member type");
    }
}

}  // namespace Detail

// The record (or value) as a JSON value, members in field-list order.
template <class T>
Json ToJsonValue(const T& value) {
    Json out;
    Detail::Write(out, value);
    return out;
}

// The record as compact JSON text, members named and ordered by its field list.
template <class T>
std::string ToJson(const T& value) {
    return Dump(ToJsonValue(value));
}

// Maps a parsed value onto a default-constructed T. Unknown keys are ignored, absent members keep
// their defaults; a member of the wrong type fails the whole mapping with a message in `error`.
template <class T>
std::optional<T> FromJsonValue(const Json& value, std::string& error) {
    T result{};
    if (!Detail::Read(value, result, std::string(), error)) return std::nullopt;
    error.clear();
    return result;
}

template <class T>
std::optional<T> FromJson(std::string_view text, std::string& error) {
    Json parsed;
    if (!Parse(text, parsed, error)) return std::nullopt;
    return FromJsonValue<T>(parsed, error);
}

// Nothing when the text is not JSON, not of T's shape, or holds a member of the wrong type.
template <class T>
std::optional<T> FromJson(std::string_view text) {
    std::string error;
    return FromJson<T>(text, error);
}

}  // namespace Match3::Platform::JsonMapper
