// The system UTC clock, calendar formatting and the replaceable current clock.
#include "Platform/System/UtcClock.h"

#include <chrono>
#include <cstdio>

namespace Match3::Platform {
namespace {

// Supplies the current time and turns Unix seconds into UTC date text. Both formatters go through
// ToCivil, which splits a moment into calendar date and time of day. The current clock lives in a
// static slot: Current puts a system clock there when it is empty, and SetCurrent swaps it.
std::shared_ptr<UtcClock>& Slot() {
    static std::shared_ptr<UtcClock> slot;
    return slot;
}

struct Civil {
    int year;
    unsigned month, day;
    long long hour, minute, second;
};

Civil ToCivil(std::int64_t unixSeconds) {
    using namespace std::chrono;
    const sys_seconds moment{seconds{unixSeconds}};
    // Rounds towards the earlier day, so moments before 1970 work: -1 falls on 1969-12-31 with
    // 86399 seconds into the day, giving 23:59:59. Truncation would pick 1970-01-01 and a negative
    // time.
    const sys_days day = floor<days>(moment);
    const year_month_day date{day};
    const auto inDay = duration_cast<seconds>(moment - day).count();
    return {static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
            static_cast<unsigned>(date.day()), inDay / 3600, inDay / 60 % 60, inDay % 60};
}

}  // namespace

std::string UtcClock::IsoDate(std::int64_t unixSeconds) {
    const Civil c = ToCivil(unixSeconds);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", c.year, c.month, c.day);
    return text;
}

std::string UtcClock::FileStamp(std::int64_t unixSeconds) {
    const Civil c = ToCivil(unixSeconds);
    char text[48];
    // Zero padding keeps four-digit years sorting by time as plain text, and the stamp has no
    // colons, which some file systems refuse.
    std::snprintf(text, sizeof text, "%04d%02u%02uT%02lld%02lld%02lldZ", c.year, c.month, c.day, c.hour,
                  c.minute, c.second);
    return text;
}

UtcClock& UtcClock::Current() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<SystemUtcClock>();
    return *slot;
}

void UtcClock::SetCurrent(std::shared_ptr<UtcClock> clock) { Slot() = std::move(clock); }

std::int64_t SystemUtcClock::UnixSeconds() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace Match3::Platform
