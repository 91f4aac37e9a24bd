// Field mapping between records and JSON: member order, defaults, wrong types, non-object text.
#include "Platform/Data/JsonMapper.h"

#include <gtest/gtest.h>

#include "Grid/LevelData.h"

namespace Match3::Platform {
namespace {

namespace Mapper = JsonMapper;

// Checks the mapping of records to and from JSON text, driven by a tuple that pairs each key with
// a member pointer. One test record supplies that tuple as a static member and the other through a
// free function; the level record of the game is used as well. Writing follows the tuple's order.
// Reading starts from a default record, overwrites the members present in the text, and yields
// nothing plus an error message when the text or a member does not fit.
struct Inner {
    std::int32_t count = 0;
    std::optional<std::string> label;
    static constexpr auto Fields() {
        return std::make_tuple(std::pair{"count", &Inner::count}, std::pair{"label", &Inner::label});
    }
};

// Declared through a free function, as records that cannot carry a member would do.
struct Outer {
    bool flag = false;
    std::int64_t stamp = 0;
    double ratio = 0.0;
    // This default and the one for the name differ from zero and empty, so a reader that cleared
    // absent members would be caught.
    float scale = 1.0f;
    std::string name = "unset";
    Inner inner;
    std::vector<Inner> list;
    std::optional<Inner> extra;
};

// The parameter only selects the record type and is not read. The function sits in the record's
// namespace, where argument-dependent lookup can find it. Output order comes from this tuple, not
// from the struct: the name is written first although the flag is declared first.
auto Fields(const Outer&) {
    return std::make_tuple(std::pair{"name", &Outer::name}, std::pair{"flag", &Outer::flag},
                           std::pair{"stamp", &Outer::stamp}, std::pair{"ratio", &Outer::ratio},
                           std::pair{"scale", &Outer::scale}, std::pair{"inner", &Outer::inner},
                           std::pair{"list", &Outer::list}, std::pair{"extra", &Outer::extra});
}

TEST(JsonMapperTest, WritesCompactJsonInFieldOrder) {
    Grid::LevelData level{3, 9, 10, 45, std::vector<std::string>{"r", "bo"}};
    EXPECT_EQ(Mapper::ToJson(level),
              R"({"level_number":3,"grid_width":9,"grid_height":10,"move_count":45,"grid":["r","bo"]})");

    Outer outer;
    // Too large for 32 bits, so a narrowing conversion would change the text.
    outer.stamp = 1'800'000'000'000;
    outer.inner.label = "x";
    outer.list = {Inner{1, std::nullopt}};
    // Empty optionals are left out; nested records and lists follow their own field order.
    EXPECT_EQ(Mapper::ToJson(outer),
              R"({"name":"unset","flag":false,"stamp":1800000000000,"ratio":0.0,"scale":1.0,)"
              R"("inner":{"count":0,"label":"x"},"list":[{"count":1}]})");
}

TEST(JsonMapperTest, RoundTripsEveryKindOfMember) {
    Outer outer;
    outer.flag = true;
    // Minus 2 to the power 40: negative and beyond 32 bits.
    outer.stamp = -(std::int64_t{1} << 40);
    // This value and the scale are exact in binary, so the round trip can be compared without a
    // tolerance.
    outer.ratio = 0.25;
    outer.scale = 2.5f;
    outer.name = "Kaydin silinmedi.";
    outer.inner = {7, "seven"};
    outer.list = {{1, std::nullopt}, {2, "two"}};
    outer.extra = Inner{9, std::nullopt};

    const auto back = Mapper::FromJson<Outer>(Mapper::ToJson(outer));
    ASSERT_TRUE(back);
    // The records define no equality, so their JSON texts are compared; a member dropped or
    // altered on reading would change the second text.
    EXPECT_EQ(Mapper::ToJson(*back), Mapper::ToJson(outer));
    EXPECT_EQ(back->list[1].label, "two");
    EXPECT_EQ(back->extra->count, 9);
}

TEST(JsonMapperTest, AbsentMembersKeepDefaultsAndUnknownKeysAreIgnored) {
    const auto level = Mapper::FromJson<Grid::LevelData>(R"({"grid_width":9,"theme":"sea","move_count":20})");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->level_number, 0);
    EXPECT_EQ(level->grid_width, 9);
    EXPECT_EQ(level->grid_height, 0);
    EXPECT_EQ(level->move_count, 20);
    EXPECT_FALSE(level->grid.has_value());

    // An empty array differs from an absent one: the optional is set and holds an empty list.
    const auto withGrid = Mapper::FromJson<Grid::LevelData>(R"({"grid":[]})");
    ASSERT_TRUE(withGrid);
    ASSERT_TRUE(withGrid->grid.has_value());
    EXPECT_TRUE(withGrid->grid->empty());

    // An empty nested object is accepted and leaves that record's members at their defaults.
    const auto outer = Mapper::FromJson<Outer>(R"({"inner":{}})");
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->name, "unset");
    EXPECT_EQ(outer->scale, 1.0f);
    EXPECT_FALSE(outer->extra.has_value());
}

TEST(JsonMapperTest, RejectsTextThatIsNotAnObjectOfTheRecord) {
    // Covers blank text, valid JSON that is not an object, cut-off or malformed objects, extra
    // text after a complete object, and a string holding a byte that is not valid UTF-8.
    const char* cases[] = {"", "   ", "[1,2]", "42", "\"text\"", "null", "{\"grid_width\":9", "{oops}",
                           "{\"a\":1} trailing", "{\"grid\":[\"\xff\"]}"};
    for (const char* text : cases) {
        std::string error;
        EXPECT_FALSE(Mapper::FromJson<Grid::LevelData>(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(JsonMapperTest, RejectsMembersOfTheWrongTypeWithTheirPath) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The range cases sit one step outside the 32-bit limits: 2147483647 is the largest value
    // accepted and 2147483648 is refused. 18446744073709551615 does not even fit a signed 64-bit
    // integer, so it must be refused before it could wrap to -1.
    const Case cases[] = {
        {R"({"grid_width":"9"})", "member 'grid_width' should be an integer, found string"},
        {R"({"grid_width":9.5})", "member 'grid_width' should be an integer, found number"},
        {R"({"grid_width":null})", "member 'grid_width' should be an integer, found null"},
        {R"({"grid_width":2147483648})", "member 'grid_width' is out of range: 2147483648"},
        {R"({"grid_width":-2147483649})", "member 'grid_width' is out of range: -2147483649"},
        {R"({"grid_width":18446744073709551615})", "member 'grid_width' is out of range"},
        {R"({"grid":"r,g"})", "member 'grid' should be an array, found string"},
        {R"({"grid":["r",1]})", "member 'grid[1]' should be a string, found integer"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Mapper::FromJson<Grid::LevelData>(c.text, error)) << c.text;
        // Only part of the message is compared, so the mapper may put other text around it.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " gave: " << error;
    }

    // Paths join nested keys with dots and count array elements from 0: the faulty label in the
    // second list entry is reported as list[1].label. 1e300 is a valid double but too large for a
    // float member.
    const Case nested[] = {
        {R"({"flag":1})", "member 'flag' should be a boolean, found integer"},
        {R"({"ratio":"0.5"})", "member 'ratio' should be a number, found string"},
        {R"({"scale":1e300})", "member 'scale' is out of range"},
        {R"({"inner":[]})", "member 'inner' should be an object, found array"},
        {R"({"list":[{"count":1},{"label":5}]})", "member 'list[1].label' should be a string, found integer"},
        {R"({"extra":{"count":true}})", "member 'extra.count' should be an integer, found boolean"},
    };
    for (const auto& c : nested) {
        std::string error;
        EXPECT_FALSE(Mapper::FromJson<Outer>(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST(JsonMapperTest, AcceptsBoundaryValuesAndExplicitNullForOptionals) {
    const auto level = Mapper::FromJson<Grid::LevelData>(
        R"({"grid_width":2147483647,"grid_height":-2147483648,"grid":null})");
    // Both ends of the 32-bit range are accepted, and an explicit null clears an optional, whereas
    // null for a plain integer is an error.
    ASSERT_TRUE(level);
    EXPECT_EQ(level->grid_width, 2147483647);
    EXPECT_EQ(level->grid_height, -2147483648LL);
    EXPECT_FALSE(level->grid.has_value());

    // An integer is accepted where a floating-point member is expected. The stamp is 2 to the
    // power 53 plus 1, which a double cannot hold, so it survives only if integers are not read
    // through one.
    const auto outer = Mapper::FromJson<Outer>(R"({"ratio":3,"stamp":9007199254740993})");
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->ratio, 3.0);
    EXPECT_EQ(outer->stamp, 9007199254740993LL);
}

TEST(JsonMapperTest, RefusesDeeplyNestedTextWithoutCrashing) {
    // Depth 2, for example, gives {"junk":[[]],"move_count":5}.
    const auto nested = [](std::size_t depth) {
        return R"({"junk":)" + std::string(depth, '[') + std::string(depth, ']') + R"(,"move_count":5})";
    };
    // Moderate nesting under an unknown key is skipped, and the member after it is still read.
    const auto shallow = Mapper::FromJson<Grid::LevelData>(nested(40));
    ASSERT_TRUE(shallow);
    EXPECT_EQ(shallow->move_count, 5);

    std::string error;
    // The limit has to apply to ignored keys too, since recursing through 100000 levels could
    // exhaust the stack.
    EXPECT_FALSE(Mapper::FromJson<Grid::LevelData>(nested(100000), error));
    EXPECT_NE(error.find("nested more than"), std::string::npos) << error;
}

TEST(JsonMapperTest, InvalidUtf8IsReplacedOnOutputInsteadOfThrowing) {
    Outer outer;
    // The literal is split because a hex escape takes every hex digit that follows, and b is one.
    outer.name = "a\xff" "b";
    const std::string text = Mapper::ToJson(outer);
    EXPECT_NE(text.find("\"name\":\"a\xEF\xBF\xBD" "b\""), std::string::npos) << text;  // U+FFFD
    // The written text can be read back, whereas the raw byte would have been refused as input.
    EXPECT_TRUE(Mapper::FromJson<Outer>(text));
}

}  // namespace
}  // namespace Match3::Platform
