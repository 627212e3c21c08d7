#pragma once
// The two clocks the engine reads: a monotonic frame clock and the wall clock.
// Game code reaches "now" only through these, so tests can drive both by hand.
//
// The wall clock is the one seam for civil time: the UTC instant, the local zone (a real zone of
// the tz database with its daylight saving, or a fixed offset) and the culture that writes the
// short date text the daily features compare.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Monotonic seconds from an arbitrary origin.
    virtual double Now() const = 0;

    static FrameClock& Current();
    // Null restores the real clock. The clock must outlive its use.
    static void SetCurrent(FrameClock* clock);
};

class RealFrameClock final : public FrameClock {
public:
    double Now() const override;
};

class ManualFrameClock final : public FrameClock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }
    void Set(double seconds) { now_ = seconds; }

private:
    double now_ = 0;
};

// A local time zone: the machine's own, a zone of the tz database ("Asia/Tokyo",
// "America/New_York", daylight saving included) or a fixed offset ("UTC", "+09:00", "-03:30").
class TimeZone {
public:
    static TimeZone Fixed(std::int32_t offsetSeconds);
    static TimeZone Utc() { return Fixed(0); }
    // The machine's zone (TZ, else /etc/localtime).
    static TimeZone System();
    // A tz database name or a fixed offset as above; nullopt for anything else.
    static std::optional<TimeZone> Named(std::string_view name);

    // Offset of local time from UTC, in seconds, at the given instant.
    std::int32_t OffsetSeconds(std::int64_t utcMs) const;
    const std::string& Name() const { return name_; }

private:
    enum class Kind { Fixed, System, Database };
    Kind kind_ = Kind::Fixed;
    std::int32_t fixed_ = 0;
    const void* zone_ = nullptr;  // the tz database's zone, which lives as long as the program
    std::string name_ = "UTC";
};

// How a culture writes a date as its short date text: "invariant" "2025-12-26", "en-US"
// "12/26/2025", "ja-JP" "2025/12/26", "en-GB" "26/12/2025", "de-DE" "26.12.2025".
class DateCulture {
public:
    static const DateCulture& Invariant();
    // nullopt for a culture the game does not know.
    static std::optional<DateCulture> Named(std::string_view name);

    // month 1 to 12, day 1 to 31.
    std::string FormatShortDate(int year, int month, int day) const;
    const std::string& Name() const { return name_; }
    // The pattern: yyyy, MM, M, dd and d stand for the parts, anything else is copied.
    const std::string& ShortDatePattern() const { return pattern_; }

private:
    DateCulture(std::string name, std::string pattern) : name_(std::move(name)), pattern_(std::move(pattern)) {}
    std::string name_;
    std::string pattern_;
};

class WallClock {
public:
    virtual ~WallClock() = default;
    // Milliseconds since 1970-01-01T00:00:00Z.
    virtual int64_t UtcNowMs() const = 0;
    // Offset of local time from UTC, in seconds, at the given instant.
    virtual int32_t UtcOffsetSeconds(int64_t utcMs) const = 0;
    // The culture of the date texts.
    virtual const DateCulture& Culture() const { return DateCulture::Invariant(); }

    int64_t UtcNowSeconds() const { return UtcNowMs() / 1000; }
    int64_t LocalNowMs() const {
        int64_t now = UtcNowMs();
        return now + int64_t(UtcOffsetSeconds(now)) * 1000;
    }

    static WallClock& Current();
    static void SetCurrent(WallClock* clock);
};

class SystemWallClock final : public WallClock {
public:
    int64_t UtcNowMs() const override;
    int32_t UtcOffsetSeconds(int64_t utcMs) const override;
};

class ManualWallClock final : public WallClock {
public:
    explicit ManualWallClock(int64_t utcMs = 0, int32_t offsetSeconds = 0)
        : now_(utcMs), zone_(TimeZone::Fixed(offsetSeconds)), culture_(DateCulture::Invariant()) {}
    int64_t UtcNowMs() const override { return now_; }
    int32_t UtcOffsetSeconds(int64_t utcMs) const override { return zone_.OffsetSeconds(utcMs); }
    const DateCulture& Culture() const override { return culture_; }
    void SetUtcMs(int64_t ms) { now_ = ms; }
    void AdvanceMs(int64_t ms) { now_ += ms; }
    void SetOffsetSeconds(int32_t s) { zone_ = TimeZone::Fixed(s); }
    void SetZone(TimeZone zone) { zone_ = std::move(zone); }
    void SetCulture(DateCulture culture) { culture_ = std::move(culture); }

private:
    int64_t now_;
    TimeZone zone_;
    DateCulture culture_;
};

// The game's clock as a person set it: another clock moved by a fixed amount, read in a chosen
// zone and culture (each left to the other clock when not chosen).
class ShiftedWallClock final : public WallClock {
public:
    ShiftedWallClock(WallClock& base, int64_t shiftMs, std::optional<TimeZone> zone,
                     std::optional<DateCulture> culture)
        : base_(base), shiftMs_(shiftMs), zone_(std::move(zone)), culture_(std::move(culture)) {}
    int64_t UtcNowMs() const override { return base_.UtcNowMs() + shiftMs_; }
    int32_t UtcOffsetSeconds(int64_t utcMs) const override {
        return zone_ ? zone_->OffsetSeconds(utcMs) : base_.UtcOffsetSeconds(utcMs);
    }
    const DateCulture& Culture() const override { return culture_ ? *culture_ : base_.Culture(); }
    int64_t ShiftMs() const { return shiftMs_; }
    WallClock& Base() const { return base_; }

private:
    WallClock& base_;
    int64_t shiftMs_;
    std::optional<TimeZone> zone_;
    std::optional<DateCulture> culture_;
};

// The settings that set the game's clock, read over `base`:
//   "clock_utc"         the UTC instant the game starts at, "yyyy-MM-dd HH:mm:ss" (it runs on)
//   "clock_shift_days"  days (fractions and negatives too) added to the base clock
//   "date_culture"      the culture of the date texts ("invariant", "en-US", "ja-JP", ...)
//   "clock_zone"        the local zone ("Asia/Tokyo", "UTC", "+09:00")
// Null when none is set; a value that does not read is reported and left out.
std::unique_ptr<ShiftedWallClock> WallClockFromSettings(WallClock& base);

}  // namespace engine
