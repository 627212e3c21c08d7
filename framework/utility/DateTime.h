#pragma once
// A calendar date and time with 100-nanosecond ticks counted from 0001-01-01 00:00:00, the form
// the game keeps its time stamps in. Whether a value is UTC or local time is up to its holder:
// the game's "now" is UTC (Utility::GetCurrentTime); only the daily features use local dates.
//
// Text forms are fixed and culture-free, so a saved time reads back the same whatever the
// machine's locale: "yyyy-MM-dd HH:mm:ss" for date-times and "yyyy-MM-dd" for dates.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct TimeSpan {
    std::int64_t Ticks = 0;

    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromDays(double days) { return FromSeconds(days * 86400.0); }
    double TotalSeconds() const { return static_cast<double>(Ticks) / TicksPerSecond; }
    double TotalMinutes() const { return TotalSeconds() / 60.0; }
    double TotalHours() const { return TotalSeconds() / 3600.0; }
    double TotalDays() const { return TotalSeconds() / 86400.0; }
    auto operator<=>(const TimeSpan&) const = default;
};

class DateTime {
public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = TicksPerSecond * 86400;
    // 1970-01-01 and 1601-01-01 (the file-time origin), in ticks from the year 1.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;
    static constexpr std::int64_t FileTimeEpochTicks = 504'911'232'000'000'000;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

    constexpr DateTime() = default;  // 0001-01-01 00:00:00, the smallest value
    static constexpr DateTime MinValue() { return DateTime(); }
    static constexpr DateTime MaxValue() { return FromTicks(MaxTicks); }
    static constexpr DateTime FromTicks(std::int64_t ticks) {
        DateTime t;
        t.ticks_ = ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks);
        return t;
    }
    // Out-of-range parts (month 13, February 30, hour 24, ...) give nullopt.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0);
    static DateTime FromUnixMs(std::int64_t ms);
    static DateTime FromUnixSeconds(std::int64_t seconds) { return FromUnixMs(seconds * 1000); }
    // A UTC file time (100-ns intervals since 1601-01-01); nullopt when negative or too large.
    static std::optional<DateTime> FromFileTime(std::int64_t fileTime);

    std::int64_t Ticks() const { return ticks_; }
    std::int64_t ToUnixMs() const { return (ticks_ - UnixEpochTicks) / 10'000; }
    std::int64_t ToUnixSeconds() const { return (ticks_ - UnixEpochTicks) / TicksPerSecond; }
    // Seconds counted from 0001-01-01 00:00:00.
    double TotalSecondsFromYear1() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    // The value as a file time; values before 1601 give 0.
    std::int64_t ToFileTime() const { return ticks_ < FileTimeEpochTicks ? 0 : ticks_ - FileTimeEpochTicks; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((ticks_ / (TicksPerSecond * 3600)) % 24); }
    int Minute() const { return static_cast<int>((ticks_ / (TicksPerSecond * 60)) % 60); }
    int Second() const { return static_cast<int>((ticks_ / TicksPerSecond) % 60); }
    int Millisecond() const { return static_cast<int>((ticks_ / 10'000) % 1000); }
    // 1 to 366.
    int DayOfYear() const;
    // 0 Sunday, 1 Monday ... 6 Saturday.
    int DayOfWeek() const { return static_cast<int>((ticks_ / TicksPerDay + 1) % 7); }
    bool IsWeekend() const { return DayOfWeek() == 0 || DayOfWeek() == 6; }

    // Midnight of the same day.
    DateTime Date() const { return FromTicks(ticks_ - ticks_ % TicksPerDay); }
    DateTime Add(TimeSpan span) const { return FromTicks(ticks_ + span.Ticks); }
    DateTime AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
    DateTime AddMinutes(double minutes) const { return AddSeconds(minutes * 60.0); }
    DateTime AddHours(double hours) const { return AddSeconds(hours * 3600.0); }
    DateTime AddDays(double days) const { return AddSeconds(days * 86400.0); }
    // Calendar years; 29 February becomes 28 February in a year without it.
    DateTime AddYears(int years) const;

    // "yyyy-MM-dd HH:mm:ss" and "yyyy-MM-dd".
    std::string ToString() const;
    std::string ToDateString() const;
    // Reads "yyyy-MM-dd HH:mm:ss" (also with 'T' between date and time, optional fractions of a
    // second and a trailing 'Z') and "yyyy-MM-dd" (midnight). Surrounding blanks are ignored.
    // Anything else, including impossible dates, gives nullopt.
    static std::optional<DateTime> Parse(std::string_view text);

    auto operator<=>(const DateTime&) const = default;
    friend TimeSpan operator-(const DateTime& a, const DateTime& b) { return TimeSpan{a.ticks_ - b.ticks_}; }

private:
    std::int64_t ticks_ = 0;
};

}  // namespace game
