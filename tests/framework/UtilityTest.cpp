/*
 * Checks the small helpers for time text, file names, arrays, dates, device identity and
 * connectivity. The first tests are pure calls with fixed inputs and results. The later ones run
 * in a test environment that supplies the clock, the data folder and the device, so the expected
 * dates follow from a known instant, 2024-03-15 10:00 UTC. From there each test shifts the zone,
 * culture, locale, stored preferences or device, and checks which results follow the change and
 * which must stay as they are.
 */
#include "framework/utility/DateTime.h"
#include "framework/utility/TimeServer.h"
#include "framework/utility/Utility.h"

#include "tests/support/SaveTestEnvironment.h"

#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/io/PreferenceStore.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <optional>
#include <string>

using game::DateTime;
using game::Utility;

namespace {

// A started second counts as a full one, so 59.5 becomes 60 and carries into the minutes. Hours
// run on past 23 and may take three digits, as 360000 / 3600 = 100 shows; negative input gives
// zero.
TEST(TimeFormatTest, RoundsUpAndNeverWrapsTheHours) {
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {
        {0.0f, "00:00:00"},    {0.2f, "00:00:01"},      {59.0f, "00:00:59"},      {59.5f, "00:01:00"},
        {3599.0f, "00:59:59"}, {3600.0f, "01:00:00"},   {86399.0f, "23:59:59"},   {86400.0f, "24:00:00"},
        {360000.0f, "100:00:00"}, {-5.0f, "00:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utility::TimeFormat(c.seconds), c.text) << c.seconds;
}

// The query holds a slash of its own, so taking the last slash of the whole text would give def. A
// path ending in a slash gives an empty name, while text without a slash gives no value at all.
TEST(UrlFilenameTest, TakesTheLastPathPartWithoutTheQuery) {
    EXPECT_EQ(Utility::GetUrlFilename("https://cdn.example.com/promo/clip.mp4?sig=abc/def"), "clip.mp4");
    EXPECT_EQ(Utility::GetUrlFilename("https://cdn.example.com/promo/"), "");
    EXPECT_EQ(Utility::GetUrlFilename("clip.mp4"), std::nullopt);
    EXPECT_EQ(Utility::GetUrlFilename(std::nullopt), std::nullopt);
}

TEST(ResizeArrayTest, KeepsThePrefixAndPadsWithTheDefault) {
    const std::vector<int> input{1, 2, 3};
    EXPECT_EQ(Utility::ResizeArray(input, 5, 0), (std::vector<int>{1, 2, 3, 0, 0}));
    EXPECT_EQ(Utility::ResizeArray(input, 2, 0), (std::vector<int>{1, 2}));
    // The helper returns a new vector; the one passed in keeps its length and contents.
    EXPECT_EQ(input, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Utility::ResizeArray(std::vector<float>{}, 2, -1.0f), (std::vector<float>{-1.0f, -1.0f}));
}

// Covers both ends of the supported years and a leap day, since text that did not read back to the
// same value would change a stored date.
TEST(DateTimeTest, TextFormsReadBackExactly) {
    struct Case {
        int y, mo, d, h, mi, s;
        const char* text;
    } cases[] = {
        {1, 1, 1, 0, 0, 0, "0001-01-01 00:00:00"},
        {1970, 1, 1, 0, 0, 0, "1970-01-01 00:00:00"},
        {2024, 2, 29, 23, 59, 59, "2024-02-29 23:59:59"},
        {2100, 12, 31, 7, 5, 3, "2100-12-31 07:05:03"},
        {9999, 12, 31, 23, 59, 59, "9999-12-31 23:59:59"},
    };
    for (const auto& c : cases) {
        auto t = DateTime::FromParts(c.y, c.mo, c.d, c.h, c.mi, c.s);
        ASSERT_TRUE(t) << c.text;
        EXPECT_EQ(t->ToString(), c.text);
        EXPECT_EQ(DateTime::Parse(c.text), t);
        EXPECT_EQ(t->Year(), c.y);
        EXPECT_EQ(t->Month(), c.mo);
        EXPECT_EQ(t->Day(), c.d);
    }
}

// Fields need their full width, seconds may not be left out after a time, and hour 24 is refused.
// A date alone means midnight; outer spaces, a T separator, a fraction and a closing Z are
// accepted.
TEST(DateTimeTest, ParseRefusesWhatIsNotADate) {
    for (const char* bad : {"", "2024-02-30 00:00:00", "2023-02-29", "2024-13-01", "2024-01-01 24:00:00",
                            "15/03/2024 10:00:00", "2024-1-01", "2024-01-01 10:00", "2024-01-01 10:00:00 PM",
                            "0000-01-01"})
        EXPECT_FALSE(DateTime::Parse(bad)) << bad;
    EXPECT_EQ(DateTime::Parse("2024-03-15"), DateTime::FromParts(2024, 3, 15));
    EXPECT_EQ(DateTime::Parse(" 2024-03-15T10:00:00.250Z "), DateTime::FromParts(2024, 3, 15, 10, 0, 0, 250));
}

TEST(DateTimeTest, CalendarFacts) {
    const DateTime friday = *DateTime::FromParts(2024, 3, 15, 10);
    EXPECT_EQ(friday.DayOfWeek(), 5);
    EXPECT_FALSE(friday.IsWeekend());
    EXPECT_TRUE(friday.AddDays(1).IsWeekend());
    // 2024 is a leap year: 31 + 29 + 15 = 75.
    EXPECT_EQ(friday.DayOfYear(), 75);
    EXPECT_EQ(DateTime::FromParts(2023, 12, 31)->DayOfYear(), 365);
    EXPECT_EQ(DateTime::FromParts(2024, 12, 31)->DayOfYear(), 366);
    EXPECT_EQ(friday.ToUnixSeconds(), 1710496800);
    EXPECT_EQ(DateTime::FromUnixMs(1710496800000), friday);
    // The 29th does not exist in 2023, so the day is cut back to the 28th and does not spill into
    // March.
    EXPECT_EQ(DateTime::FromParts(2024, 2, 29)->AddYears(-1), DateTime::FromParts(2023, 2, 28));
    EXPECT_EQ(friday.Date().ToString(), "2024-03-15 00:00:00");
    // File times count 100 ns from 1601-01-01.
    EXPECT_EQ(DateTime::FromParts(1601, 1, 1)->ToFileTime(), 0);
    EXPECT_EQ(DateTime::FromFileTime(friday.ToFileTime()), friday);
    EXPECT_EQ(friday.ToFileTime(), 133549704000000000);
    EXPECT_FALSE(DateTime::FromFileTime(-1));
}

class UtilityClockTest : public ::testing::Test {
protected:
    testsupport::SaveTestEnvironment env;
};

TEST_F(UtilityClockTest, NowIsTheWallClockInUtcAndCountsSecondsFromYearOne) {
    EXPECT_EQ(Utility::GetCurrentTime().ToString(), "2024-03-15 10:00:00");
    EXPECT_EQ(Utility::GetCurrentDate().ToString(), "2024-03-15 00:00:00");
    // The second term is the number of seconds from 0001-01-01 to 1970-01-01, added to the Unix
    // time of the clock.
    EXPECT_DOUBLE_EQ(Utility::GetCurrentTimeSecond(), 1710496800.0 + 62135596800.0);
    EXPECT_EQ(game::TimeServer::CurrentDateTime(), Utility::GetCurrentTime());
    EXPECT_TRUE(game::TimeServer::IsServerTime());
}

TEST_F(UtilityClockTest, LocalDateFollowsTheZoneNotUtc) {
    env.Clock().SetOffsetSeconds(15 * 3600);  // 01:00 the next day locally
    EXPECT_EQ(Utility::GetLocalShortDate(), "2024-03-16");
    env.Clock().SetOffsetSeconds(-11 * 3600);  // 23:00 the day before
    EXPECT_EQ(Utility::GetLocalShortDate(), "2024-03-14");
}

TEST_F(UtilityClockTest, LocalDateCrossesMidnightWithTheZonesDaylightSaving) {
    // 2024-03-10 04:30 UTC is 23:30 EST on the 9th in New York; on 2024-06-10 the same UTC time
    // is 00:30 EDT on the 10th.
    env.Clock().SetZone(*engine::TimeZone::Named("America/New_York"));
    env.Clock().SetUtcMs(1710045000000);  // 2024-03-10 04:30:00 UTC
    EXPECT_EQ(Utility::GetLocalShortDate(), "2024-03-09");
    env.Clock().SetUtcMs(1718001000000);  // 2024-06-10 06:30:00 UTC
    // Back to 04:30 UTC, the same time of day as in March. Four hours behind UTC gives 00:30 on
    // the 10th, where the winter offset of five would still give the 9th.
    env.Clock().AdvanceMs(-2 * 3600 * 1000);
    EXPECT_EQ(Utility::GetCurrentLocalTime().ToString(), "2024-06-10 00:30:00");
    EXPECT_EQ(Utility::GetLocalShortDate(), "2024-06-10");
}

TEST_F(UtilityClockTest, LocalDateTextIsTheClocksCulture) {
    env.Clock().SetOffsetSeconds(9 * 3600);  // 19:00 on 2024-03-15 in Tokyo
    env.Clock().SetCulture(*engine::DateCulture::Named("en-US"));
    EXPECT_EQ(Utility::GetLocalShortDate(), "3/15/2024");
    env.Clock().SetCulture(*engine::DateCulture::Named("ja-JP"));
    EXPECT_EQ(Utility::GetLocalShortDate(), "2024/03/15");
    // Fifteen days before 15 March is the leap day, which also shows that the month and day keep
    // two digits in this culture.
    EXPECT_EQ(Utility::ToShortDate(Utility::GetCurrentLocalTime().AddDays(-15)), "2024/02/29");
    // Stored UTC date-times keep their one form whatever the culture.
    EXPECT_EQ(Utility::GetCurrentTime().ToString(), "2024-03-15 10:00:00");
}

TEST_F(UtilityClockTest, LocalDateTextDoesNotDependOnTheProcessLocale) {
    const std::string before = Utility::GetLocalShortDate();
    // Copied into a string because later setlocale calls may overwrite the text behind the
    // returned pointer.
    const std::string savedC = std::setlocale(LC_ALL, nullptr);
    bool switched = false;
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ja_JP.UTF-8", "C.UTF-8"}) {
        if (std::setlocale(LC_ALL, name)) {
            try {
                // The C++ library may refuse a name that the C library accepts. The C locale is
                // switched by then, so the checks still mean something and the exception is
                // ignored.
                std::locale::global(std::locale(name));
            } catch (...) {
            }
            switched = true;
            EXPECT_EQ(Utility::GetLocalShortDate(), before) << name;
            EXPECT_EQ(Utility::GetCurrentTime().ToString(), "2024-03-15 10:00:00") << name;
        }
    }
    std::setlocale(LC_ALL, savedC.c_str());
    std::locale::global(std::locale::classic());
    EXPECT_EQ(before, "2024-03-15");
    // With no locale to switch to, the loop checked nothing, so the test reports a skip and not a
    // pass. It comes after the locales are restored.
    if (!switched) GTEST_SKIP() << "no other locale installed";
}

TEST_F(UtilityClockTest, DeviceIdIsFixedAtFirstUseAndStored) {
    const std::string id = Utility::GetUDID();
    EXPECT_EQ(id, env.DeviceId());
    EXPECT_EQ(engine::PreferenceStore::Main().GetString("didu"), id);
    EXPECT_FALSE(engine::PreferenceStore::Main().IsDirty());  // stored at once

    // The platform now reports something else: the stored identifier wins in a new run...
    engine::DeviceOverrides other = engine::Device::Overrides();
    other.deviceId = "ffffffffffffffffffffffffffffffff";
    engine::Device::SetOverrides(other);
    env.Restart();
    EXPECT_EQ(Utility::GetUDID(), id);

    // ...until the preference is deleted; then the fresh platform identifier is taken and kept.
    engine::PreferenceStore::Main().DeleteKey("didu");
    // The deletion must reach the disk before the restart, or the new run would read the old
    // identifier back from the file.
    engine::PreferenceStore::Main().Save();
    env.Restart();
    EXPECT_EQ(Utility::GetUDID(), "ffffffffffffffffffffffffffffffff");
    EXPECT_EQ(engine::PreferenceStore::Main().GetString("didu"), "ffffffffffffffffffffffffffffffff");
}

TEST_F(UtilityClockTest, SavePathIsTheDataFolderWithASlash) {
    EXPECT_EQ(Utility::GetSavePath(), env.Folder().string() + "/");
}

TEST_F(UtilityClockTest, ConnectivityIsCachedForThreeSecondsOfUnscaledTime) {
    engine::AppOptions o;
    o.headless = true;
    engine::App app(o);
    // Starts from the current overrides and changes only the reachability, so the environment's
    // other device settings stay in force.
    auto online = [](bool on) {
        engine::DeviceOverrides d = engine::Device::Overrides();
        d.reachability = on ? engine::NetworkReachability::ViaLocalArea : engine::NetworkReachability::NotReachable;
        engine::Device::SetOverrides(d);
    };
    online(false);
    EXPECT_FALSE(Utility::DelayHasInternet());  // the first call always reads
    online(true);
    // The direct query sees the change at once, while the delayed one below still answers from its
    // reading taken about a second earlier.
    EXPECT_TRUE(Utility::HasInternet());
    for (int i = 0; i < 60; ++i) app.Step(1.0 / 60);  // about 1 s
    EXPECT_FALSE(Utility::DelayHasInternet());
    engine::Time::SetTimeScale(0);  // unscaled time goes on while the game is paused
    // 60 + 130 steps of 1/60 s make about 3.17 s since the first reading, just past the three
    // seconds, so the value is read afresh.
    for (int i = 0; i < 130; ++i) app.Step(1.0 / 60);
    EXPECT_TRUE(Utility::DelayHasInternet());
    // The time scale is static and would otherwise leave later tests paused.
    engine::Time::SetTimeScale(1);
}

}  // namespace
