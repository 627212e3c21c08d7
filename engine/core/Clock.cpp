/*
 * Turns text and settings into a time zone, a date format and a shifted wall clock.
 * WallClockFromSettings brings it together: it reads four settings, has TimeZone::Named,
 * DateCulture::Named and ParseUtcInstant parse the textual ones, and wraps the base clock in the
 * result. The parsers answer bad text with nullopt, and the warning is logged by
 * WallClockFromSettings. Zone offsets are in seconds east of UTC, instants in milliseconds since
 * 1970 UTC.
 */
#include "engine/core/Clock.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

#include <date/date.h>
#include <date/tz.h>

#include <fmt/format.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <exception>

namespace engine {

namespace {

// "+09:00", "-0330", "+9", "UTC", "Z" -> seconds east of UTC.
std::optional<std::int32_t> ParseFixedOffset(std::string_view text) {
    if (text == "UTC" || text == "Z" || text == "GMT") return 0;
    if (text.size() < 2 || (text[0] != '+' && text[0] != '-')) return std::nullopt;
    const int sign = text[0] == '-' ? -1 : 1;
    int hours = 0, minutes = 0, digits = 0;
    std::size_t i = 1;
    // At most two digits count as hours, so "+0930" splits into 09 and 30 without a colon, while
    // "+930" reads as 93 hours and is refused below.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 2; ++i, ++digits)
        hours = hours * 10 + (text[i] - '0');
    if (digits == 0) return std::nullopt;
    if (i < text.size() && text[i] == ':') ++i;
    int minuteDigits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && minuteDigits < 2; ++i, ++minuteDigits)
        minutes = minutes * 10 + (text[i] - '0');
    // The whole text must be used up, and minutes take two digits or none: "+9:5" fails, "+9"
    // gives 32400.
    if (i != text.size() || (minuteDigits != 0 && minuteDigits != 2) || hours > 14 || minutes > 59)
        return std::nullopt;
    return sign * (hours * 3600 + minutes * 60);
}

// Hours and minutes come from the magnitude, so the sign is written once: -12600 gives 3 and 1800
// / 60 = 30, hence "-03:30". Seconds below a full minute are not shown.
std::string FixedName(std::int32_t offset) {
    if (offset == 0) return "UTC";
    const std::int32_t a = offset < 0 ? -offset : offset;
    return fmt::format("{}{:02}:{:02}", offset < 0 ? '-' : '+', a / 3600, (a % 3600) / 60);
}

}  // namespace

TimeZone TimeZone::Fixed(std::int32_t offsetSeconds) {
    TimeZone z;
    z.kind_ = Kind::Fixed;
    z.fixed_ = offsetSeconds;
    z.name_ = FixedName(offsetSeconds);
    return z;
}

TimeZone TimeZone::System() {
    TimeZone z;
    z.kind_ = Kind::System;
    z.name_ = "system";
    return z;
}

std::optional<TimeZone> TimeZone::Named(std::string_view name) {
    // Offsets are tried first, so "UTC" and "+9" never reach the database and take the name
    // FixedName writes, "+09:00" for the latter.
    if (auto fixed = ParseFixedOffset(name)) return Fixed(*fixed);
    // Only names of the database's form reach it: letters, digits, '/', '_', '-' and '+'.
    if (name.empty() || name.size() > 64 || name.front() == '/' || name.find("..") != std::string_view::npos)
        return std::nullopt;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '_' || c == '-' || c == '+'))
            return std::nullopt;
    try {
        // locate_zone throws for an unknown name, which the catch turns into nullopt. The zone it
        // returns belongs to the database, so TimeZone only borrows the pointer.
        const date::time_zone* zone = date::locate_zone(std::string(name));
        TimeZone z;
        z.kind_ = Kind::Database;
        z.zone_ = zone;
        z.name_ = std::string(name);
        return z;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::int32_t TimeZone::OffsetSeconds(std::int64_t utcMs) const {
    switch (kind_) {
        case Kind::Fixed: return fixed_;
        case Kind::System: {
            std::time_t t = static_cast<std::time_t>(utcMs / 1000);
            std::tm local{};
            if (!localtime_r(&t, &local)) return 0;
            return static_cast<std::int32_t>(local.tm_gmtoff);
        }
        case Kind::Database: {
            const auto* zone = static_cast<const date::time_zone*>(zone_);
            // Division truncates toward zero, so an instant before 1970 with a millisecond
            // remainder needs one second less to round down: -1 ms gives 0 - 1 = -1, while -1000
            // ms stays at -1.
            const date::sys_seconds at{std::chrono::seconds{utcMs / 1000 - (utcMs % 1000 < 0 ? 1 : 0)}};
            try {
                return static_cast<std::int32_t>(zone->get_info(at).offset.count());
            } catch (const std::exception&) {
                return 0;
            }
        }
    }
    return 0;
}

const DateCulture& DateCulture::Invariant() {
    static const DateCulture invariant("invariant", "yyyy-MM-dd");
    return invariant;
}

std::optional<DateCulture> DateCulture::Named(std::string_view name) {
    struct Known {
        std::string_view name;
        std::string_view pattern;
    };
    static constexpr std::array<Known, 6> kKnown{{{"invariant", "yyyy-MM-dd"},
                                                  {"en-US", "M/d/yyyy"},
                                                  {"ja-JP", "yyyy/MM/dd"},
                                                  {"en-GB", "dd/MM/yyyy"},
                                                  {"de-DE", "dd.MM.yyyy"},
                                                  {"fr-FR", "dd/MM/yyyy"}}};
    for (const Known& k : kKnown)
        if (k.name == name) return DateCulture(std::string(k.name), std::string(k.pattern));
    return std::nullopt;
}

std::string DateCulture::FormatShortDate(int year, int month, int day) const {
    std::string out;
    const std::string& p = pattern_;
    // Each pass consumes one run of the same pattern letter or one literal character. With
    // "M/d/yyyy", 5 December 2025 becomes "12/5/2025"; two or more M or d pad to two digits, and a
    // run of y writes at least four whatever its length.
    for (std::size_t i = 0; i < p.size();) {
        auto run = [&](char c) {
            std::size_t n = 0;
            while (i + n < p.size() && p[i + n] == c) ++n;
            return n;
        };
        if (p[i] == 'y') {
            const std::size_t n = run('y');
            out += fmt::format("{:04}", year);
            i += n;
        } else if (p[i] == 'M') {
            const std::size_t n = run('M');
            out += n >= 2 ? fmt::format("{:02}", month) : fmt::format("{}", month);
            i += n;
        } else if (p[i] == 'd') {
            const std::size_t n = run('d');
            out += n >= 2 ? fmt::format("{:02}", day) : fmt::format("{}", day);
            i += n;
        } else {
            out += p[i++];
        }
    }
    return out;
}

namespace {

// "yyyy-MM-dd HH:mm:ss" (or with 'T', or the date alone) as UTC milliseconds.
std::optional<std::int64_t> ParseUtcInstant(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char sep = ' ';
    char tail = 0;
    const int n = std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%c", &y, &mo, &d, &sep, &h, &mi, &s, &tail);
    // The count from sscanf tells the forms apart: 3 is the date alone, 7 the full time. The last
    // %c catches trailing text, which makes it 8, and a time without seconds stops at 6; both are
    // refused.
    if (!(n == 3 || (n == 7 && (sep == ' ' || sep == 'T')))) return std::nullopt;
    const date::year_month_day ymd{date::year{y}, date::month{unsigned(mo)}, date::day{unsigned(d)}};
    if (!ymd.ok() || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0) return std::nullopt;
    const auto days = date::sys_days{ymd}.time_since_epoch().count();
    return (static_cast<std::int64_t>(days) * 86400 + h * 3600 + mi * 60 + s) * 1000;
}

}  // namespace

std::unique_ptr<ShiftedWallClock> WallClockFromSettings(WallClock& base) {
    const Settings& settings = Settings::I();
    bool any = false;
    std::int64_t shiftMs = 0;
    std::optional<TimeZone> zone;
    std::optional<DateCulture> culture;

    if (std::string utc = settings.GetString("clock_utc"); !utc.empty()) {
        if (auto at = ParseUtcInstant(utc)) {
            // Stored as a distance from the base clock's present, so the game's clock starts at
            // the given instant and then runs on with the base.
            shiftMs = *at - base.UtcNowMs();
            any = true;
        } else {
            Log::Warning("clock_utc \"{}\" is not a \"yyyy-MM-dd HH:mm:ss\" UTC time; the clock is not set", utc);
        }
    }
    if (!settings.GetString("clock_shift_days").empty()) {
        // The NaN fallback fails the isfinite test, so a value that yields it is reported instead
        // of counting as zero days.
        const double days = settings.GetDouble("clock_shift_days", std::nan(""));
        if (std::isfinite(days) && std::abs(days) <= 36500) {
            // Adds to the shift from clock_utc, so the two settings combine; 0.5 days is 43200000
            // ms.
            shiftMs += static_cast<std::int64_t>(std::llround(days * 86'400'000.0));
            any = any || days != 0;
        } else {
            Log::Warning("clock_shift_days must be a number of days up to 36500; the clock is not shifted");
        }
    }
    if (std::string name = settings.GetString("clock_zone"); !name.empty()) {
        zone = TimeZone::Named(name);
        if (zone) any = true;
        else Log::Warning("clock_zone \"{}\" is not a known time zone; the device's zone stays", name);
    }
    if (std::string name = settings.GetString("date_culture"); !name.empty()) {
        culture = DateCulture::Named(name);
        if (culture) any = true;
        else Log::Warning("date_culture \"{}\" is not a known culture; the device's culture stays", name);
    }
    if (!any) return nullptr;
    // The result keeps a reference to base, which must outlive it.
    return std::make_unique<ShiftedWallClock>(base, shiftMs, std::move(zone), std::move(culture));
}

}  // namespace engine
