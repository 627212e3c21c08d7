// The wall clock's zones (real ones with daylight saving), the short date cultures and the
// settings that set the game's clock.

#include "engine/core/Clock.h"
#include "engine/core/Settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

constexpr std::int64_t kMsPerHour = 3'600'000;
constexpr std::int64_t kMsPerDay = 24 * kMsPerHour;

// UTC milliseconds of a calendar instant (civil-from-days, valid for the Gregorian calendar).
std::int64_t UtcMs(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0) {
    // Counting January and February as the end of the year before puts the leap day last, so it
    // shifts no other month.
    y -= m <= 2;
    // Division truncates towards zero, so negative years are moved down by 399 first to get the
    // floor: -1 gives era -1, not 0.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    // Day of a year that begins on 1 March: for 10 March the month term is 2 / 5 = 0, giving 0 +
    // 10 - 1 = 9.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The last constant makes 1970-01-01 day 0: y is 1969, era 4, yoe 369, doy 306 and doe 135080,
    // so 4 * 146097 + 135080 - 719468 = 0.
    const std::int64_t days = std::int64_t(era) * 146097 + doe - 719468;
    return ((days * 24 + hh) * 60 + mm) * 60'000 + ss * 1000;
}

struct ZoneCase {
    const char* zone;
    std::int64_t utcMs;
    int offsetHours100;  // offset in hundredths of an hour, so half hours read plainly
};

class ZoneOffsetTest : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(ZoneOffsetTest, OffsetAtTheInstant) {
    const ZoneCase& c = GetParam();
    auto zone = engine::TimeZone::Named(c.zone);
    ASSERT_TRUE(zone) << c.zone;
    // A hundredth of an hour is 36 seconds, so -500 gives -18000 and 550 gives 19800.
    EXPECT_EQ(zone->OffsetSeconds(c.utcMs), c.offsetHours100 * 36) << c.zone;
    EXPECT_EQ(zone->Name(), c.zone);
}

INSTANTIATE_TEST_SUITE_P(
    DaylightSaving, ZoneOffsetTest,
    ::testing::Values(
        // New York springs forward at 02:00 EST (07:00 UTC) on 2024-03-10 ...
        ZoneCase{"America/New_York", UtcMs(2024, 3, 10, 6, 59, 59), -500},
        ZoneCase{"America/New_York", UtcMs(2024, 3, 10, 7, 0, 0), -400},
        // ... and falls back at 02:00 EDT (06:00 UTC) on 2024-11-03.
        ZoneCase{"America/New_York", UtcMs(2024, 11, 3, 5, 59, 59), -400},
        ZoneCase{"America/New_York", UtcMs(2024, 11, 3, 6, 0, 0), -500},
        // Berlin at 01:00 UTC on the last Sunday of March.
        ZoneCase{"Europe/Berlin", UtcMs(2024, 3, 31, 0, 59, 59), 100},
        ZoneCase{"Europe/Berlin", UtcMs(2024, 3, 31, 1, 0, 0), 200},
        // Southern summer: Sydney is at +11 in January and +10 in July.
        ZoneCase{"Australia/Sydney", UtcMs(2024, 1, 15), 1100},
        ZoneCase{"Australia/Sydney", UtcMs(2024, 7, 15), 1000},
        // No daylight saving at all; a half-hour zone.
        ZoneCase{"Asia/Tokyo", UtcMs(2024, 7, 15), 900},
        ZoneCase{"Asia/Kolkata", UtcMs(2024, 7, 15), 550}));

TEST(TimeZoneTest, FixedOffsetsReadInEveryForm) {
    struct Case {
        const char* text;
        int seconds;
        const char* name;
    };
    // Different spellings of an offset end in one Name, such as +9 and +0900 in +09:00. The sign
    // covers the minutes too: -03:30 is -(10800 + 1800) = -12600 seconds.
    for (const Case& c : {Case{"UTC", 0, "UTC"}, Case{"+09:00", 9 * 3600, "+09:00"}, Case{"+0900", 9 * 3600, "+09:00"},
                          Case{"+9", 9 * 3600, "+09:00"}, Case{"-03:30", -(3 * 3600 + 1800), "-03:30"},
                          Case{"Z", 0, "UTC"}}) {
        auto zone = engine::TimeZone::Named(c.text);
        ASSERT_TRUE(zone) << c.text;
        EXPECT_EQ(zone->OffsetSeconds(UtcMs(2024, 3, 10, 7)), c.seconds) << c.text;
        EXPECT_EQ(zone->Name(), c.name) << c.text;
    }
}

TEST(TimeZoneTest, AnythingElseIsRefused) {
    // The whole text has to read as a zone: a valid start followed by extra characters is refused,
    // as are path-like names, a one-digit minute and an hour out of range.
    for (const char* text : {"", "Mars/Olympus_Mons", "../../etc/passwd", "/usr/share/zoneinfo/UTC", "+25:00",
                             "+09:5", "Asia/Tokyo; rm", "+09:00x"})
        EXPECT_FALSE(engine::TimeZone::Named(text)) << text;
}

TEST(DateCultureTest, ShortDateOfEachCulture) {
    struct Case {
        const char* culture;
        const char* december26;
        const char* january5;
    };
    // The two dates tell the cultures apart: 26 cannot be a month, so it shows the field order,
    // and 5 January shows padding, which en-US leaves out.
    for (const Case& c : {Case{"invariant", "2025-12-26", "2026-01-05"}, Case{"en-US", "12/26/2025", "1/5/2026"},
                          Case{"ja-JP", "2025/12/26", "2026/01/05"}, Case{"en-GB", "26/12/2025", "05/01/2026"},
                          Case{"de-DE", "26.12.2025", "05.01.2026"}}) {
        auto culture = engine::DateCulture::Named(c.culture);
        ASSERT_TRUE(culture) << c.culture;
        EXPECT_EQ(culture->FormatShortDate(2025, 12, 26), c.december26) << c.culture;
        EXPECT_EQ(culture->FormatShortDate(2026, 1, 5), c.january5) << c.culture;
    }
    EXPECT_FALSE(engine::DateCulture::Named("xx-YY"));
    EXPECT_EQ(engine::DateCulture::Invariant().Name(), "invariant");
}

TEST(ManualWallClockTest, LocalTimeFollowsARealZoneAcrossItsChange) {
    engine::ManualWallClock clock(UtcMs(2024, 3, 10, 6, 30));
    clock.SetZone(*engine::TimeZone::Named("America/New_York"));
    // LocalNowMs is the UTC instant plus the offset, so it compares with UtcMs of the local
    // reading: 06:30 - 5 hours = 01:30.
    EXPECT_EQ(clock.LocalNowMs(), UtcMs(2024, 3, 10, 1, 30));  // EST
    clock.AdvanceMs(kMsPerHour);
    // The instant has passed 07:00 UTC, so one elapsed hour moves the local reading by two: 07:30
    // - 4 hours = 03:30.
    EXPECT_EQ(clock.LocalNowMs(), UtcMs(2024, 3, 10, 3, 30));  // an hour later it is EDT
    clock.SetOffsetSeconds(3600);
    EXPECT_EQ(clock.LocalNowMs(), UtcMs(2024, 3, 10, 8, 30));
    clock.SetCulture(*engine::DateCulture::Named("ja-JP"));
    EXPECT_EQ(clock.Culture().Name(), "ja-JP");
}

class WallClockSettingsTest : public ::testing::Test {
protected:
    // Settings is one shared object, so it is cleared on both sides of a test: leftovers neither
    // reach this test nor pass to the next.
    void SetUp() override { engine::Settings::I().Clear(); }
    void TearDown() override { engine::Settings::I().Clear(); }
    engine::ManualWallClock base{UtcMs(2026, 12, 29, 10), 3600};
};

TEST_F(WallClockSettingsTest, NoSettingLeavesTheClockAlone) { EXPECT_FALSE(engine::WallClockFromSettings(base)); }

TEST_F(WallClockSettingsTest, ShiftDaysMovesTheInstantAndRunsOnWithTheBase) {
    engine::Settings::I().Set("clock_shift_days", "1.5");
    auto clock = engine::WallClockFromSettings(base);
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->UtcNowMs(), UtcMs(2026, 12, 29, 10) + 36 * kMsPerHour);
    // The shifted clock keeps reading base instead of copying its time, so base has to outlive it.
    base.AdvanceMs(1000);
    EXPECT_EQ(clock->UtcNowMs(), UtcMs(2026, 12, 29, 10) + 36 * kMsPerHour + 1000);
    // The zone and culture stay the base clock's.
    EXPECT_EQ(clock->UtcOffsetSeconds(clock->UtcNowMs()), 3600);
    EXPECT_EQ(&clock->Culture(), &base.Culture());
}

TEST_F(WallClockSettingsTest, FixedStartZoneAndCulture) {
    auto& s = engine::Settings::I();
    s.Set("clock_utc", "2026-03-29 00:30:00");
    s.Set("clock_shift_days", "1");
    s.Set("clock_zone", "Europe/Berlin");
    s.Set("date_culture", "en-US");
    auto clock = engine::WallClockFromSettings(base);
    ASSERT_TRUE(clock);
    // The shift is added to the fixed start, and base's own instant plays no part.
    EXPECT_EQ(clock->UtcNowMs(), UtcMs(2026, 3, 30, 0, 30));
    EXPECT_EQ(clock->UtcOffsetSeconds(clock->UtcNowMs()), 7200);  // summer time from 29 March
    // Half an hour before the change at 01:00 UTC, so the offset follows the instant asked about
    // and not the clock's present one.
    EXPECT_EQ(clock->UtcOffsetSeconds(UtcMs(2026, 3, 29, 0, 30)), 3600);
    EXPECT_EQ(clock->Culture().FormatShortDate(2026, 3, 30), "3/30/2026");
}

TEST_F(WallClockSettingsTest, ValuesThatDoNotReadAreLeftOut) {
    auto& s = engine::Settings::I();
    s.Set("clock_utc", "tomorrow");
    s.Set("clock_shift_days", "lots");
    s.Set("clock_zone", "Nowhere/Land");
    s.Set("date_culture", "klingon");
    EXPECT_FALSE(engine::WallClockFromSettings(base));
    // Has the right form but names no existing day, so it is left out like the unreadable values.
    s.Set("clock_utc", "2026-02-30 10:00:00");
    EXPECT_FALSE(engine::WallClockFromSettings(base));
    s.Set("date_culture", "ja-JP");
    // One readable setting is enough to get a clock; the time still comes from base.
    auto clock = engine::WallClockFromSettings(base);
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->UtcNowMs(), base.UtcNowMs());
    EXPECT_EQ(clock->Culture().Name(), "ja-JP");
}

}  // namespace
