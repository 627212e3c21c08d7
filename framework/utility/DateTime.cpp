/*
 * Turns tick counts into calendar fields and text, and back. Reading goes from ticks to a day
 * number, which is rebased to 1970 and split by CivilFromDays. Building takes the opposite path
 * through FromParts, which checks the ranges and which Parse and AddYears also use. FromTicks
 * clamps the results to the years 1 to 9999. The calendar helpers start the year in March, so the
 * leap day comes last and month lengths follow one formula.
 */
#include "framework/utility/DateTime.h"

#include <cmath>
#include <cstdio>

namespace game {

namespace {

// Days from 1970-01-01 to a civil date, and back (proleptic Gregorian).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as months 10 and 11 of the previous year, which puts 29 February
    // at its end.
    y -= m <= 2;
    // Division truncates toward zero, so a negative year is shifted first to get the floor; yoe
    // then stays within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March: 1 March gives 0, 1 January gives (153 * 10 + 2) / 5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    int year;
    unsigned month;
    unsigned day;
};

constexpr Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing, so the last day of a cycle, 146096, becomes 145999
    // / 365 = 399 and not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), m, d};
}

constexpr std::int64_t kDaysYear1To1970 = 719162;

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

Civil CivilOf(std::int64_t ticks) { return CivilFromDays(ticks / DateTime::TicksPerDay - kDaysYear1To1970); }

// Reads exactly n digits at pos.
bool Digits(std::string_view s, std::size_t& pos, int n, int& out) {
    if (pos + static_cast<std::size_t>(n) > s.size()) return false;
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const char c = s[pos + static_cast<std::size_t>(i)];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    pos += static_cast<std::size_t>(n);
    out = v;
    return true;
}

bool Expect(std::string_view s, std::size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
    // NaN and infinity become a zero span, since converting them to an integer is undefined. The
    // limit below lies just under the int64 maximum for the same reason.
    if (!std::isfinite(seconds)) return TimeSpan{};
    const double ticks = std::round(seconds * static_cast<double>(TicksPerSecond));
    constexpr double limit = 9.2e18;
    return TimeSpan{static_cast<std::int64_t>(ticks > limit ? limit : (ticks < -limit ? -limit : ticks))};
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond) {
    // The month is tested before DaysInMonth indexes its table with it; the order of these tests
    // matters.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return std::nullopt;
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                              kDaysYear1To1970;
    const std::int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second;
    return FromTicks(seconds * TicksPerSecond + std::int64_t(millisecond) * 10'000);
}

DateTime DateTime::FromUnixMs(std::int64_t ms) {
    constexpr std::int64_t lo = -UnixEpochTicks / 10'000;
    constexpr std::int64_t hi = (MaxTicks - UnixEpochTicks) / 10'000;
    // Clamped before the multiplication, so ms * 10'000 cannot overflow.
    if (ms < lo) ms = lo;
    if (ms > hi) ms = hi;
    return FromTicks(UnixEpochTicks + ms * 10'000);
}

std::optional<DateTime> DateTime::FromFileTime(std::int64_t fileTime) {
    // Subtracts from the maximum rather than adding to fileTime, which could overflow.
    if (fileTime < 0 || fileTime > MaxTicks - FileTimeEpochTicks) return std::nullopt;
    return FromTicks(FileTimeEpochTicks + fileTime);
}

int DateTime::Year() const { return CivilOf(ticks_).year; }
int DateTime::Month() const { return static_cast<int>(CivilOf(ticks_).month); }
int DateTime::Day() const { return static_cast<int>(CivilOf(ticks_).day); }

int DateTime::DayOfYear() const {
    const Civil c = CivilOf(ticks_);
    const std::int64_t jan1 = DaysFromCivil(c.year, 1, 1) + kDaysYear1To1970;
    return static_cast<int>(ticks_ / TicksPerDay - jan1) + 1;
}

DateTime DateTime::AddYears(int years) const {
    const Civil c = CivilOf(ticks_);
    int y = c.year + years;
    if (y < 1) return MinValue();
    if (y > 9999) return MaxValue();
    int d = static_cast<int>(c.day);
    // 2024-02-29 13:00 plus one year becomes 2025-02-28 13:00; the time of day is put back from
    // the tick remainder.
    if (d > DaysInMonth(y, static_cast<int>(c.month))) d = DaysInMonth(y, static_cast<int>(c.month));
    auto date = FromParts(y, static_cast<int>(c.month), d);
    return date ? FromTicks(date->ticks_ + ticks_ % TicksPerDay) : *this;
}

std::string DateTime::ToString() const {
    const Civil c = CivilOf(ticks_);
    char buf[64];
    // Fractions of a second are dropped, so parsing the text back can give a slightly earlier
    // time. Zero-padded fields make text order match time order.
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02d:%02d:%02d", c.year, c.month, c.day, Hour(), Minute(),
                  Second());
    return buf;
}

std::string DateTime::ToDateString() const {
    const Civil c = CivilOf(ticks_);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", c.year, c.month, c.day);
    return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    std::size_t pos = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    if (!Digits(text, pos, 4, y) || !Expect(text, pos, '-') || !Digits(text, pos, 2, mo) ||
        !Expect(text, pos, '-') || !Digits(text, pos, 2, d))
        return std::nullopt;
    if (pos < text.size()) {
        if (text[pos] != ' ' && text[pos] != 'T') return std::nullopt;
        ++pos;
        if (!Digits(text, pos, 2, h) || !Expect(text, pos, ':') || !Digits(text, pos, 2, mi) ||
            !Expect(text, pos, ':') || !Digits(text, pos, 2, s))
            return std::nullopt;
        if (pos < text.size() && text[pos] == '.') {
            ++pos;
            // Weight of the next digit in milliseconds: .5 gives 500, and .1239 gives 100 + 20 +
            // 3, since scale has reached 0 by the fourth digit.
            int scale = 100;
            const std::size_t start = pos;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                ms += (text[pos] - '0') * scale;
                scale /= 10;
                ++pos;
            }
            if (pos == start) return std::nullopt;
        }
        // A Z is skipped without changing the value; other trailing text is refused.
        if (pos < text.size() && text[pos] == 'Z') ++pos;
        if (pos != text.size()) return std::nullopt;
    }
    return FromParts(y, mo, d, h, mi, s, ms);
}

}  // namespace game
