/*
 * Feeds saved records, as JSON text, through the game data loader and checks what it repairs,
 * moves on or leaves alone. Each test builds a GameDataSave, turns it into text, loads it and
 * reads the result from data->Data. The expected dates depend on the fixture's clock, which stands
 * at Friday 2024-03-15 10:00 UTC until a test shifts the zone, or a day later in the weekend
 * fixture. Loading is also where a new day takes effect, so the same record can give different
 * results under another clock or date culture.
 */
#include "tests/state/GameDataTestSupport.h"

#include "framework/config/FrameworkGlobalConfig.h"

#include "engine/core/Log.h"
#include "engine/io/JsonRecord.h"

#include <limits>

using game::BoosterType;
using game::ChestDataSave;
using game::GameDataSave;

namespace {

class GameDataLoadTest : public gametest::GameDataFixture {
protected:
    // A record as an older run wrote it.
    static std::string Saved(const GameDataSave& record) { return engine::ToJson(record); }
    // Unlocks the first levels in a row; unlocked must not exceed total. The version is set to the
    // current one, because an older version triggers the weekly event resets. Levels count from 0,
    // so 40 unlocked levels put the frontier at index 39.
    static GameDataSave WithLevels(int total, int unlocked) {
        GameDataSave r;
        r.currentSaveVersion = 1;
        r.Levels.resize(static_cast<std::size_t>(total));
        for (int i = 0; i < unlocked; ++i) r.Levels[static_cast<std::size_t>(i)].IsUnlocked = true;
        return r;
    }
};

TEST_F(GameDataLoadTest, FirstRunBuildsTheWholeRecord) {
    game::FrameworkGlobalConfig::Current().IAPConfig.Data.resize(2);
    game::FrameworkGlobalConfig::Current().IAPConfig.Data[0].PackageName = "Starter Bundle";
    game::FrameworkGlobalConfig::Current().IAPConfig.Data[1].PackageName = "Coin Pack 1";
    int questResets = 0, challengeResets = 0;
    game::GameDataHooks::ResetQuestEditor = [&] { ++questResets; };
    game::GameDataHooks::ResetChallengeEditor = [&] { ++challengeResets; };
    // Empty text means there is no saved record, so a new one is built.
    data->SetData("");
    const GameDataSave& d = data->Data;
    EXPECT_EQ(d.currentSaveVersion, 1);
    EXPECT_EQ(questResets, 1);
    EXPECT_EQ(challengeResets, 1);
    EXPECT_EQ(d.DayPlayed, 0);
    // Year times 1000 plus the day of the year: in the leap year 2024, 15 March is day 31 + 29 +
    // 15 = 75.
    EXPECT_EQ(d.DayPlayInYear, 2024075);
    ASSERT_EQ(d.Levels.size(), 10000u);
    EXPECT_TRUE(d.Levels[0].IsUnlocked);
    EXPECT_FALSE(d.Levels[1].IsUnlocked);
    EXPECT_TRUE(d.Levels[1].IsFirstPlay);
    EXPECT_EQ(d.MaxLevelPlayed, 0);
    EXPECT_EQ(d.NextValueTrackMaxLevelPlayed, 99);
    ASSERT_EQ(d.Boosters.size(), 4u);
    EXPECT_EQ(d.Boosters[0].Type, BoosterType::Bomb);
    EXPECT_EQ(d.Boosters[3].Type, BoosterType::Laser);
    // One unlock record per configured package, in the same order, with the package name as its
    // key.
    ASSERT_EQ(d.IapUnlockInfo.size(), 2u);
    EXPECT_EQ(d.IapUnlockInfo[1].Key, "Coin Pack 1");
    EXPECT_EQ(d.CheckReward, std::vector<bool>(7, false));
    EXPECT_EQ(d.DailyBonusIndex, 0);
    EXPECT_EQ(d.DailyBonusTime, "2024-03-15");
    EXPECT_TRUE(d.IsFirstDaily);
    EXPECT_FALSE(d.IsDailyBonusReady);
    EXPECT_EQ(d.CoinAdsTime, "2024-03-15");
    EXPECT_EQ(d.NextCasinoTime, "2023-03-15 10:00:00");  // the spin is free at once
    // Ten days before the clock, so a new player is already past the five-day wait when the first
    // weekend comes.
    EXPECT_EQ(d.LastWeekendPackTime, "2024-03-05 10:00:00");
    EXPECT_FALSE(d.IsWeekendPackReady);  // a Friday
    EXPECT_EQ(d.ListNameBunble.size(), 5u);
    EXPECT_EQ(*d.LevelChest, ChestDataSave(1, 1, 5));
    EXPECT_EQ(*d.StarChest, ChestDataSave(0, 0, 30));
    EXPECT_EQ(d.LastTimePurchase, "");
    // A record built from nothing must be marked as changed, or it would not count as needing a
    // save.
    EXPECT_TRUE(data->DataChanged());
}

TEST_F(GameDataLoadTest, LevelListIsPaddedAndTheFrontierRecomputed) {
    Load(Saved(WithLevels(250, 40)));
    EXPECT_EQ(data->Data.Levels.size(), 10000u);
    EXPECT_EQ(data->MaxLevelPlayed(), 39);
    EXPECT_EQ(data->Data.NextValueTrackMaxLevelPlayed, 99);
}

// Milestones end in 99 and must lie strictly above the frontier, which is the unlocked count minus
// one. With 351 unlocked the frontier is 350 and the next milestone 399. With 100 unlocked it is
// 99, so a stored 99 is already reached and becomes 199, while with 99 unlocked it stays. A
// milestone far ahead, such as 499, is not pulled back.
TEST_F(GameDataLoadTest, TheMaxStageMilestoneIsMovedAboveTheFrontier) {
    struct Case {
        int unlocked;
        int stored;
        int expected;
    } cases[] = {{351, 99, 399}, {351, -1, 399}, {100, 99, 199}, {99, 99, 99}, {1, 499, 499}};
    for (const auto& c : cases) {
        GameDataSave r = WithLevels(10000, c.unlocked);
        r.NextValueTrackMaxLevelPlayed = c.stored;
        Load(Saved(r));
        EXPECT_EQ(data->Data.NextValueTrackMaxLevelPlayed, c.expected) << c.unlocked << " " << c.stored;
    }
}

// Any change of date moves the calendar by a single day, however long the gap was. Flags of days
// already collected survive the step; only the wrap from index 6 to 0 clears them.
TEST_F(GameDataLoadTest, DailyCalendarMovesOneDayOnANewLocalDateAndWraps) {
    GameDataSave r = WithLevels(10, 1);
    r.CheckReward = {true, true, false, false, false, false, false};
    r.DailyBonusIndex = 2;
    r.DailyBonusTime = "2024-03-15";
    Load(Saved(r));
    EXPECT_EQ(data->Data.DailyBonusIndex, 2);  // same day: untouched
    EXPECT_FALSE(data->Data.IsDailyBonusReady);

    r.DailyBonusTime = "2024-03-01";  // many days ago still moves exactly one day
    Load(Saved(r));
    EXPECT_EQ(data->Data.DailyBonusIndex, 3);
    EXPECT_EQ(data->Data.DailyBonusTime, "2024-03-15");
    EXPECT_TRUE(data->Data.IsDailyBonusReady);
    EXPECT_EQ(data->Data.CheckReward[0], true);

    r.DailyBonusIndex = 6;  // the last day of the calendar
    // Cleared first, so that the flag checked at the end can only have been set by this load.
    data->SetDataChanged(false);
    data->SetData(Saved(r));
    EXPECT_EQ(data->Data.DailyBonusIndex, 0);
    EXPECT_EQ(data->Data.CheckReward, std::vector<bool>(7, false));
    EXPECT_TRUE(data->DataChanged());
}

TEST_F(GameDataLoadTest, TheCalendarDateIsTheLocalOne) {
    GameDataSave r = WithLevels(10, 1);
    r.DailyBonusTime = "2024-03-15";
    r.CheckReward.assign(7, false);
    // 10:00 UTC plus 15 hours is 01:00 on the 16th, while the UTC date is still the 15th. A loader
    // that used UTC would leave the index at 0.
    env.Clock().SetOffsetSeconds(15 * 3600);  // already the 16th locally
    Load(Saved(r));
    EXPECT_EQ(data->Data.DailyBonusIndex, 1);
    EXPECT_EQ(data->Data.DailyBonusTime, "2024-03-16");
}

TEST_F(GameDataLoadTest, ALongerCalendarGetsFlagsForItsNewDays) {
    GameDataSave r = WithLevels(10, 1);
    r.CheckReward = {true, false, true};
    r.DailyBonusTime = "2024-03-15";
    Load(Saved(r));
    EXPECT_EQ(data->Data.CheckReward, (std::vector<bool>{true, false, true, false, false, false, false}));
}

TEST_F(GameDataLoadTest, AShorterCalendarKeepsExactlyOneFlagPerDay) {
    GameDataSave r = WithLevels(10, 1);
    // Ten flags for a seven-day calendar. The three surplus ones are true, so a wrong cut would be
    // visible; the first seven keep their values.
    r.CheckReward = {true, false, true, false, false, false, false, true, true, true};
    r.DailyBonusTime = "2024-03-15";
    Load(Saved(r));
    EXPECT_EQ(data->Data.CheckReward, (std::vector<bool>{true, false, true, false, false, false, false}));
}

TEST_F(GameDataLoadTest, AChangeOfZoneOrCultureThatChangesTheDateTextStepsOnce) {
    GameDataSave r = WithLevels(10, 1);
    r.CheckReward.assign(7, false);
    r.DailyBonusTime = "2024-03-15";
    // Saved and current dates are compared as text. The Japanese form "2024/03/15" differs from
    // the stored "2024-03-15", so the calendar steps although the day is the same. The new text is
    // then stored, which keeps this to one step.
    env.Clock().SetCulture(*engine::DateCulture::Named("ja-JP"));
    Load(Saved(r));
    EXPECT_EQ(data->Data.DailyBonusIndex, 1);
    EXPECT_EQ(data->Data.DailyBonusTime, "2024/03/15");
    // A move west that keeps the same date text gives no step.
    r = data->Data;
    env.Clock().SetOffsetSeconds(-9 * 3600);  // 01:00 on the 15th
    Load(Saved(r));
    EXPECT_EQ(data->Data.DailyBonusIndex, 1);
}

TEST_F(GameDataLoadTest, CoinAdvertsRestartOnANewLocalDay) {
    GameDataSave r = WithLevels(10, 1);
    r.NumCoinAds = 4;
    r.CoinAdsTime = "2024-03-15";
    Load(Saved(r));
    EXPECT_EQ(data->Data.NumCoinAds, 4);
    r.CoinAdsTime = "2024-03-14";
    Load(Saved(r));
    EXPECT_EQ(data->Data.NumCoinAds, 0);
}

// Saved boosters keep their place and amount even when the configuration no longer lists them;
// configured kinds without a record are appended with amount 0. Here the two saved entries plus
// Thunder and Laser make four.
TEST_F(GameDataLoadTest, ANewBoosterKindGetsARecordARemovedOneKeepsIts) {
    GameDataSave r = WithLevels(10, 1);
    r.Boosters = {{BoosterType::Bomb, 3}, {BoosterType::Rainbow, 1}};
    config->BoosterConfig.Boosters.erase(config->BoosterConfig.Boosters.begin() + 1);  // Rainbow withdrawn
    Load(Saved(r));
    ASSERT_EQ(data->Data.Boosters.size(), 4u);
    EXPECT_EQ(data->Data.Boosters[0].Amount, 3);
    EXPECT_EQ(data->Data.Boosters[1].Type, BoosterType::Rainbow);
    EXPECT_EQ(data->Data.Boosters[1].Amount, 1);
    EXPECT_EQ(data->Data.Boosters[2].Type, BoosterType::Thunder);
    EXPECT_EQ(data->Data.Boosters[3].Type, BoosterType::Laser);
    EXPECT_EQ(data->Data.Boosters[3].Amount, 0);
}

TEST_F(GameDataLoadTest, ChestsWrittenWhileAbsentAreRebuiltAroundTheFrontier) {
    GameDataSave r = WithLevels(10000, 13);  // max level 12
    r.LevelChest.reset();  // written as three zeros
    r.StarChest.reset();
    const std::string text = Saved(r);
    // Pins the saved form of an absent chest: all zeros instead of a missing field. The loader has
    // to treat that form as absent, and without this check the rebuild below might be tested with
    // the wrong input.
    ASSERT_NE(text.find(R"("LevelChest":{"Current":0,"Start":0,"End":0})"), std::string::npos);
    Load(text);
    // The chest counts levels from 1, so frontier index 12 becomes 13, which falls in the span
    // from 10 to 15.
    EXPECT_EQ(*data->Data.LevelChest, ChestDataSave(13, 10, 15));
    EXPECT_EQ(*data->Data.StarChest, ChestDataSave(0, 0, 30));

    // This chest lags behind the frontier, yet it has a real span and is therefore kept as saved,
    // not rebuilt.
    r.LevelChest = ChestDataSave(4, 0, 5);
    r.StarChest = ChestDataSave(17, 0, 30);
    Load(Saved(r));
    EXPECT_EQ(*data->Data.LevelChest, ChestDataSave(4, 0, 5));
    EXPECT_EQ(*data->Data.StarChest, ChestDataSave(17, 0, 30));
}

TEST_F(GameDataLoadTest, AnUnreadableCasinoTimeMakesTheSpinFree) {
    GameDataSave r = WithLevels(10, 1);
    r.NextCasinoTime = "3/15/2024 11:00:00 AM";  // another culture's text
    Load(Saved(r));
    // Text that cannot be parsed is replaced by a time one year before the clock, so the wait is
    // over. A readable future time, as in the second half, is kept.
    EXPECT_EQ(data->Data.NextCasinoTime, "2023-03-15 10:00:00");
    r.NextCasinoTime = "2024-03-15 12:00:00";
    Load(Saved(r));
    EXPECT_EQ(data->NextCasinoTime().ToString(), "2024-03-15 12:00:00");
}

// The last purchase time means something only alongside a purchase. With no purchase entries it is
// cleared on load; a single entry is enough to keep it.
TEST_F(GameDataLoadTest, NoPurchasesMeansNoLastPurchaseTime) {
    GameDataSave r = WithLevels(10, 1);
    r.LastTimePurchase = "2024-01-01 00:00:00";
    Load(Saved(r));
    EXPECT_EQ(data->Data.LastTimePurchase, "");
    r.PurchaseData.Set("Coin Pack 1", 1);
    Load(Saved(r));
    EXPECT_EQ(data->Data.LastTimePurchase, "2024-01-01 00:00:00");
}

TEST_F(GameDataLoadTest, TheCurrentFormatDoesNotResetTheWeeklyEvents) {
    int resets = 0;
    game::GameDataHooks::ResetQuestEditor = [&] { ++resets; };
    Load(Saved(WithLevels(10, 1)));
    EXPECT_EQ(resets, 0);
    GameDataSave old = WithLevels(10, 1);
    // A version below the current one runs the reset exactly once and is then raised to 1, so the
    // next load of that record would not reset again.
    old.currentSaveVersion = 0;
    Load(Saved(old));
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(data->Data.currentSaveVersion, 1);
}

TEST_F(GameDataLoadTest, FieldsMissingFromAnOlderRecordKeepTheirNewRecordValues) {
    // Names only a few fields. The others must keep the values of a fresh record, several of which
    // are true or -1, so filling gaps with zero or false would change behaviour. The same holds
    // inside each level entry.
    Load(R"({"currentSaveVersion":1,"Coin":77,"Levels":[{"IsUnlocked":true,"Stars":3}]})");
    EXPECT_EQ(data->Coin(), 77);
    EXPECT_TRUE(data->Data.IsShowFreeAdsPopup);
    EXPECT_TRUE(data->Data.StatusShowTutorialAtt);
    EXPECT_EQ(data->Data.CurrentAvatarID, -1);
    EXPECT_EQ(data->Data.DurationToReturnAttCheck, -1);
    EXPECT_TRUE(data->Data.Levels[0].IsFirstPlay);  // the level record's own default
    EXPECT_EQ(data->Data.Levels[0].Stars, 3);
}

TEST_F(GameDataLoadTest, ADamagedRecordGivesANewOneWithoutThrowing) {
    engine::LogCapture log;
    Load(R"({"Coin":)");
    EXPECT_EQ(data->Coin(), 0);
    EXPECT_EQ(data->Data.Levels.size(), 10000u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot be read"));
}

TEST_F(GameDataLoadTest, ExtremeSavedCountsAreBoundedAsTheyAreRead) {
    GameDataSave r = WithLevels(10, 1);
    // Counting today on top of the largest int would overflow, which is undefined for signed
    // integers. The value is therefore bounded before the step; the upper limit checked below
    // leaves room for that one extra day.
    r.DayPlayed = std::numeric_limits<int>::max();
    r.DayPlayInYear = 2023001;  // an older day, so today counts one more
    r.DailyBonusIndex = std::numeric_limits<int>::max();
    r.DailyBonusTime = "2024-03-14";  // yesterday, so the calendar moves on
    engine::LogCapture log;
    Load(Saved(r));
    EXPECT_GT(data->Data.DayPlayed, 0);
    EXPECT_LE(data->Data.DayPlayed, 1'000'001);
    EXPECT_GE(data->Data.DailyBonusIndex, 0);
    EXPECT_LT(data->Data.DailyBonusIndex, 7);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "out of range"));
    r.DayPlayed = std::numeric_limits<int>::min();
    r.DailyBonusIndex = -5;
    Load(Saved(r));
    EXPECT_EQ(data->Data.DayPlayed, 0);
    // The negative index is first brought to 0, and the new date then moves it on to 1.
    EXPECT_EQ(data->Data.DailyBonusIndex, 1);
}

TEST_F(GameDataLoadTest, LargeIntegersAndTimesSurviveARoundTrip) {
    GameDataSave r = WithLevels(10, 3);
    // Beyond 2^53 a double cannot hold every integer; near this value its steps are 16 wide and
    // the final 1 would be lost. The number must therefore stay an integer through writing and
    // reading.
    r.DurationToReturnAttCheck = 133549704000000001;
    r.Levels[2].MoveBuyLost = -32768;
    r.Exp = 0.1f;
    Load(Saved(r));
    EXPECT_EQ(data->Data.DurationToReturnAttCheck, 133549704000000001);
    EXPECT_EQ(data->Data.Levels[2].MoveBuyLost, -32768);
    EXPECT_FLOAT_EQ(data->Exp(), 0.1f);
    // The float is written in its short form, 0.1, not with the extra digits that widening it to
    // double would reveal.
    EXPECT_NE(engine::ToJson(data->Data).find(R"("Exp":0.1,)"), std::string::npos);
}

// Saturday 2024-03-16 10:00 UTC.
class WeekendPackLoadTest : public gametest::GameDataFixture {
protected:
    // Milliseconds since the Unix epoch, handed to the base fixture as the time at which its clock
    // stands.
    WeekendPackLoadTest() : GameDataFixture(1710583200000) {}
};

// Two conditions have to meet: the clock is on a weekend and more than five days have passed. The
// clock stays on the Saturday throughout, so only the saved time decides between 6 days (offered)
// and 4 days (not offered).
TEST_F(WeekendPackLoadTest, OfferedOnAWeekendMoreThanFiveDaysAfterTheLastPurchase) {
    GameDataSave r;
    r.currentSaveVersion = 1;
    r.LastWeekendPackTime = "2024-03-10 10:00:00";  // 6 days earlier
    Load(engine::ToJson(r));
    EXPECT_TRUE(data->Data.IsWeekendPackReady);
    r.LastWeekendPackTime = "2024-03-12 10:00:00";  // 4 days earlier
    Load(engine::ToJson(r));
    EXPECT_FALSE(data->Data.IsWeekendPackReady);
    r.LastWeekendPackTime = "";  // never bought: offered on a weekend
    Load(engine::ToJson(r));
    EXPECT_TRUE(data->Data.IsWeekendPackReady);
    // The empty time was replaced by one ten days before the clock, which is past the five-day
    // limit and so makes the offer ready at once.
    EXPECT_EQ(data->Data.LastWeekendPackTime, "2024-03-06 10:00:00");
}

}  // namespace
