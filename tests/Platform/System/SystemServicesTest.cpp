// The small system services: percent-encoding, UUIDs, the UTC calendar, seeded random streams and
// the browser opener's argument handling.
#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "Platform/System/Browser.h"
#include "Platform/System/PercentEncoding.h"
#include "Platform/System/Random.h"
#include "Platform/System/UtcClock.h"
#include "Platform/System/Uuid.h"
#include "Support/TestSupport.h"

namespace Match3::Platform {
namespace {

// Checks each service against literal tables or fixed seeds, so the expected values are visible
// beside the calls. Most tests stand alone, but the clock test swaps the process-wide current
// clock and must put it back before it ends. The browser tests go furthest: one writes a real
// shell script into a temporary directory, lets Open start it and polls for the file it leaves.
// Refusals and failures are judged by the return value together with the number of captured log
// lines.
TEST(PercentEncodingTest, KeepsUnreservedCharactersAndEncodesEveryOtherByte) {
    // The last row gives its length explicitly, because a string built from the bare literal would
    // stop at the NUL byte and test only empty text.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"auth/login", "auth%2Flogin"},
        {"a b+c=d&e?f#g", "a%20b%2Bc%3Dd%26e%3Ff%23g"},
        {"100%", "100%25"},
        {"line\n", "line%0A"},
        {"\xC3\xA7" "ay", "%C3%A7ay"},  // UTF-8 bytes, upper-case digits
        {std::string("\0\xff", 2), "%00%FF"},
    };
    for (const auto& [text, encoded] : cases) EXPECT_EQ(PercentEncode(text), encoded) << text;
}

TEST(UuidTest, IsThirtyTwoLowercaseHexDigitsOfVersionFour) {
    // A set drops duplicates, so its final size is 200 only if no two of the 200 ids were equal.
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string id = Uuid::NewV4();
        // The length is asserted first because the checks below index positions 12 and 16.
        ASSERT_EQ(id.size(), 32u) << id;
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
        EXPECT_EQ(id[12], '4') << id;
        // Digit 16 carries the variant in its top two bits, which are binary 10; that leaves 1000
        // to 1011, the digits 8, 9, a and b.
        EXPECT_NE(std::string("89ab").find(id[16]), std::string::npos) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(UtcClockTest, FormatsUtcDatesAndStamps) {
    // The rows sit on day boundaries: 86399 is the last second of the first day and 86400 the
    // first of the next. For -1 the day number must round down to -1; rounding toward zero would
    // give 1970-01-01. The 2000 row covers a century year that is a leap year.
    const std::pair<std::int64_t, std::string> dates[] = {
        {0, "1970-01-01"},          {86399, "1970-01-01"},      {86400, "1970-01-02"},
        {-1, "1969-12-31"},         {951782400, "2000-02-29"},  {1798761599, "2026-12-31"},
        {4102444800, "2100-01-01"},
    };
    for (const auto& [seconds, date] : dates) EXPECT_EQ(UtcClock::IsoDate(seconds), date) << seconds;
    EXPECT_EQ(UtcClock::FileStamp(1798761599), "20261231T235959Z");
    EXPECT_EQ(UtcClock::FileStamp(0), "19700101T000000Z");
}

TEST(UtcClockTest, TheCurrentClockCanBeReplacedAndRestored) {
    // 86400 * 2 - 1 is 23:59:59 on the second day, so advancing by one second must change the
    // date.
    auto fixed = std::make_shared<FixedUtcClock>(86400 * 2 - 1);
    UtcClock::SetCurrent(fixed);
    EXPECT_EQ(UtcClock::Current().IsoDate(), "1970-01-02");
    fixed->Advance(1);
    EXPECT_EQ(UtcClock::Current().IsoDate(), "1970-01-03");
    // Null brings the system clock back. Without this, later tests in the same process would still
    // read the fixed one.
    UtcClock::SetCurrent(nullptr);
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // The two clocks are read one after the other, so a second may tick over between them.
    EXPECT_NEAR(static_cast<double>(UtcClock::Current().UnixSeconds()), static_cast<double>(now), 2.0);
}

TEST(RandomTest, ASeedReplaysTheSameStream) {
    Random a(42), b(42), c(43);
    std::vector<std::int64_t> first, second, other;
    for (int i = 0; i < 50; ++i) {
        first.push_back(a.Range(0, 3));
        second.push_back(b.Range(0, 3));
        other.push_back(c.Range(0, 3));
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    // Seeding again restarts the stream from its first number, even after 50 draws.
    a.Seed(42);
    EXPECT_EQ(a.Range(0, 3), first[0]);
}

TEST(RandomTest, RangesAreInclusiveAndUniformEnough) {
    Random random(7);
    std::array<int, 4> counts{};
    for (int i = 0; i < 40000; ++i) {
        const auto k = random.Range(0, 3);
        // These bounds are asserted, not just expected, because k indexes the four counters next.
        ASSERT_GE(k, 0);
        ASSERT_LE(k, 3);
        ++counts[static_cast<std::size_t>(k)];
    }
    // 40000 draws over four values give 10000 each, with a standard deviation of about 87, so 400
    // is a wide margin. The fixed seed makes the outcome repeat on each run.
    for (const int count : counts) EXPECT_NEAR(count, 10000, 400);
    for (int i = 0; i < 1000; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
    }
    EXPECT_EQ(random.Range(5, 5), 5);
    // This range holds 2^64 values, a count that wraps to zero in 64 bits, so a size computed as
    // max - min + 1 cannot be used as a divisor or limit.
    const auto wide = random.Range(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
    (void)wide;  // the whole range must not loop forever
    EXPECT_THROW(random.Range(5, 4), std::invalid_argument);
}

TEST(BrowserTest, AcceptsOnlyWebAddresses) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.test/mendrel-match/admin/", true},
        {"HTTP://example.test", true},
        {"https://wa.example/123?text=Merhaba%20elmas", true},
        {"https://", false},
        {"https:///path", false},
        {"ftp://example.test", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"--help", false},
        {"https://example.test/a b", false},
        {"https://example.test/\n", false},
        {"", false},
    };
    for (const auto& [url, ok] : cases) EXPECT_EQ(Browser::IsWebAddress(url), ok) << url;

    Testing::LogCapture log;
    // The command true would succeed if it were run, so a false result comes from the address
    // check.
    EXPECT_FALSE(Browser("true").Open("file:///etc/passwd"));
    EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 1u);
}

TEST(BrowserTest, PassesTheAddressAsOneArgumentAndReportsAMissingOpener) {
    Testing::TempDir dir;
    const auto script = dir / "opener.sh";
    const auto out = dir / "argument.txt";
    // The script writes to a .part file and renames it, so once the final name exists its content
    // is complete. The temporary stream closes at the end of this statement, before the script is
    // made executable and run.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << out.string() << ".part'\nmv '"
                          << out.string() << ".part' '" << out.string() << "'\n";
    ::chmod(script.c_str(), 0700);

    // The address holds a semicolon, an expansion, a command substitution and both kinds of quote.
    // A shell would split or expand these, so reading back one argument with the same text shows
    // that none interpreted it.
    const std::string url = "https://example.test/?a=1;touch${IFS}pwned&b=$(id)'\"";
    ASSERT_TRUE(Browser(script.string()).Open(url));
    // The script runs on its own time, so the test polls for up to 500 x 10 ms, five seconds, and
    // then lets the comparison fail.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "1|" + url);
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));

    Testing::LogCapture log;
    EXPECT_FALSE(Browser("mendrel-no-such-opener").Open("https://example.test"));
    EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u);
}

}  // namespace
}  // namespace Match3::Platform
