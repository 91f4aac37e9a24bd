// Wall-clock time in UTC (Unix seconds and the calendar date), behind an interface so that tests
// and replays can put a clock of their own in place of the system's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Match3::Platform {

class UtcClock {
public:
    virtual ~UtcClock() = default;

    virtual std::int64_t UnixSeconds() const = 0;
    // Today's date, "YYYY-MM-DD".
    std::string IsoDate() const { return IsoDate(UnixSeconds()); }

    // The date of a moment, "YYYY-MM-DD" (proleptic Gregorian, UTC).
    static std::string IsoDate(std::int64_t unixSeconds);
    // A compact UTC stamp for file names, "YYYYMMDDTHHMMSSZ".
    static std::string FileStamp(std::int64_t unixSeconds);

    // The clock time-keeping code reads; the system clock until another is set.
    // The reference stays valid until the next SetCurrent.
    static UtcClock& Current();
    // nullptr goes back to the system clock.
    static void SetCurrent(std::shared_ptr<UtcClock> clock);
};

class SystemUtcClock final : public UtcClock {
public:
    std::int64_t UnixSeconds() const override;
};

// A clock that stands still until moved; for tests and replays.
class FixedUtcClock final : public UtcClock {
public:
    explicit FixedUtcClock(std::int64_t unixSeconds) : _now(unixSeconds) {}
    std::int64_t UnixSeconds() const override { return _now; }
    void Set(std::int64_t unixSeconds) { _now = unixSeconds; }
    void Advance(std::int64_t seconds) { _now += seconds; }

private:
    std::int64_t _now;
};

}  // namespace Match3::Platform
