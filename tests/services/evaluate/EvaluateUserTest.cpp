// The player evaluation on a manual wall clock: the grade from levels 1 to 20, the spending and
// advert milestones, the win-reward multiplier timeline and the daily-offer windows and price.

#include "services/evaluate/EvaluateUserManager.h"

#include "services/remoteconfig/GameRemoteConfig.h"
#include "tests/services/remoteconfig/CommaDecimalLocale.h"
#include "tests/support/SaveTestEnvironment.h"

#include "state/GameData.h"
#include "framework/config/FrameworkGlobalConfig.h"
#include "framework/utility/DateTime.h"
#include "monetisation/ads/AdsManager.h"

#include "engine/core/App.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::DateTime;
using game::EvaluateUserHooks;
using game::EvaluateUserManager;
using game::eSkillUserState;

// Dereferences the parse result unchecked, so it is for literals known to parse.
DateTime At(const char* text) { return *DateTime::Parse(text); }

// Builds the evaluator with the components it works with and records each grade it reports. Time
// stands still until a test calls SetNow, so the expected times can be exact strings.
class EvaluateUserTest : public ::testing::Test {
protected:
    EvaluateUserTest() : app(Options()) {
        // The hooks are static and outlive a fixture. They are cleared here and again in the
        // destructor, because the lambda below keeps a pointer to this object.
        EvaluateUserHooks::Clear();
        EvaluateUserHooks::TrackEvaluateUser = [this](eSkillUserState s) { grades.push_back(s); };
        data = Add<game::GameData>();
        remote = Add<game::GameRemoteConfig>();
        remote->SetData("");
        remote->OnAllDataLoaded();
        ads = Add<game::AdsManager>();
        ads->SetData("");
        // Added last, so the save data, remote settings and advert totals are already in the scene
        // when it loads.
        eval = Add<EvaluateUserManager>();
        eval->SetData("");
    }
    ~EvaluateUserTest() override { EvaluateUserHooks::Clear(); }
    static engine::AppOptions Options() {
        engine::AppOptions o;
        o.headless = true;
        return o;
    }
    template <typename T>
    T* Add() {
        // Each component gets an object of its own, so a test can add a second EvaluateUserManager
        // beside eval.
        return app.GetScene().CreateObject("owner")->AddComponent<T>();
    }
    // Sets the clock outright, so time can also move backwards between cases.
    void SetNow(const char* text) { env.Clock().SetUtcMs(At(text).ToUnixMs()); }
    void SetRemote(const std::string& record) {
        remote->SetData(record);
        remote->OnAllDataLoaded();
    }
    // Looks the record up at each use rather than keeping a reference across a SetData.
    const EvaluateUserManager::SaveGameData& R() const { return *eval->Record(); }

    // Declared before app, so the clock and save environment exist first and are destroyed after
    // it.
    testsupport::SaveTestEnvironment env;  // Friday 2024-03-15 10:00:00 UTC
    engine::App app;
    game::GameData* data = nullptr;
    game::GameRemoteConfig* remote = nullptr;
    game::AdsManager* ads = nullptr;
    EvaluateUserManager* eval = nullptr;
    std::vector<eSkillUserState> grades;
};

// Stages count from 1, while the record's arrays count from 0: stage 5 is stored at index 4.
struct LevelResult {
    int stage, star, moves;
    float time;
};

TEST_F(EvaluateUserTest, GradingTable) {
    struct Case {
        const char* what;
        std::vector<LevelResult> results;
        int progressStars;  // stars of the progress record for levels never played here
        // A lower total is a better grade: 3 is High, 6 is Mid and 7 is Low in this table.
        int score;
        eSkillUserState grade;
    };
    std::vector<LevelResult> strong, average, patchy;
    for (int s = 1; s <= 20; ++s) {
        strong.push_back({s, 3, 30, 10});
        average.push_back({s, 2, 20, 20});
    }
    for (int s = 1; s <= 10; ++s) patchy.push_back({s, 3, 30, 10});
    // Level 20 closes each list and brings the grade, even with levels missing. With 1 progress
    // star for each of the nine gaps the mean is (30 + 9 + 0) / 20 = 1.95 stars; with none it is
    // 1.5, and the score goes from 6 to 7.
    patchy.push_back({20, 0, 0, 60});  // level 20 lost at the first attempt, 11 to 19 never played
    const Case cases[] = {
        {"3 stars, 30 moves, 10 s everywhere", strong, 0, 3, eSkillUserState::High},
        {"2 stars, 20 moves, 20 s on average", average, 0, 6, eSkillUserState::Mid},
        {"levels 11 to 19 skipped, 20 lost", patchy, 1, 6, eSkillUserState::Mid},
        {"the same with no stars in the progress", patchy, 0, 7, eSkillUserState::Low},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        grades.clear();
        data->Data.Levels.assign(25, {});
        for (auto& level : data->Data.Levels) level.Stars = c.progressStars;
        // Loads a new record for each case, since one that is already graded would keep its grade.
        eval->SetData("");
        for (const auto& r : c.results) eval->SetSkillUser(r.stage, r.star, r.moves, r.time, false);
        EXPECT_TRUE(R().IsEvaluate);
        EXPECT_EQ(R().TotalEvalScore, c.score);
        EXPECT_EQ(eval->GetSkillUserState(), c.grade);
        EXPECT_EQ(grades, std::vector<eSkillUserState>{c.grade});
        eval->SetSkillUser(20, 3, 40, 1, true);  // graded once only
        EXPECT_EQ(grades.size(), 1u);
        EXPECT_EQ(eval->GetSkillUserState(), c.grade);
    }
    // The stand-ins were stored in place of the levels never played.
    EXPECT_EQ(R().Star[10], 0);
    // Index 10 is level 11 and index 18 is level 19. Moves and time are filled with the fixed
    // values 15 and 30, while the stars come from the progress record, 0 in the last case.
    EXPECT_EQ(R().MoveLeft[10], 15);
    EXPECT_FLOAT_EQ(R().PlayTime[18], 30);
}

TEST_F(EvaluateUserTest, AReplayKeepsTheBestStarsAndMovesAndTheShortestTime) {
    eval->SetSkillUser(5, 2, 10, 40, true);
    eval->SetSkillUser(5, 1, 12, 25, true);
    // The three values are merged separately: the 2 stars come from the first play, the 12 moves
    // and 25 seconds from the second.
    EXPECT_EQ(R().Star[4], 2);
    EXPECT_EQ(R().MoveLeft[4], 12);
    EXPECT_FLOAT_EQ(R().PlayTime[4], 25);
    eval->SetSkillUser(21, 3, 3, 3, true);  // outside the evaluated levels
    eval->SetSkillUser(0, 3, 3, 3, true);
    // Still -1, the mark of a level without a result: stage 0 was not stored in the first slot.
    EXPECT_EQ(R().Star[0], -1);
    EXPECT_TRUE(grades.empty());
}

TEST_F(EvaluateUserTest, AdvertMilestonesFireOnlyWhenTheTotalEqualsTheMilestone) {
    std::vector<int> totals, stages;
    EvaluateUserHooks::TrackTotalAdsReward = [&](int n) { totals.push_back(n); };
    EvaluateUserHooks::TrackTotalAdsRewardPerStage = [&](int n) { stages.push_back(n); };
    for (int i = 0; i < 101; ++i) {
        ads->OnRewardAdsViewed(true);
        eval->UpdateAdsRewardUserState();
    }
    eval->UpdateAdsRewardUserState();  // no new advert, no event
    // The total is reported after each new advert, 101 times, and the repeated update adds
    // nothing. The per-stage hook fires at 50 and 100 alone, which leaves 150 as the next
    // milestone.
    EXPECT_EQ(totals.size(), 101u);
    EXPECT_EQ(stages, (std::vector<int>{50, 100}));
    EXPECT_EQ(R().NextValueToTrackAdsReward, 150);
}

TEST_F(EvaluateUserTest, SpendingCountsCataloguePacksOnlyAndNeverGoesDown) {
    auto& packs = game::FrameworkGlobalConfig::Current().IAPConfig.Data;
    packs.resize(3);
    packs[0].PackageName = "Coin Pack 1";
    packs[0].Price = 1.5;
    packs[1].PackageName = "Starter Bundle";
    packs[1].Price = 4;
    packs[2].PackageName = "SubScription Month";
    packs[2].Price = 9;
    // Two packs at 1.5 give the expected 3. The name missing from the catalogue adds nothing, and
    // neither does the subscription with its price of 9.
    data->Data.PurchaseData.Set("Coin Pack 1", 2);
    data->Data.PurchaseData.Set("Not In The Catalogue", 5);
    data->Data.PurchaseData.Set("SubScription Month", 1);
    std::vector<float> milestones;
    std::vector<std::string> bought;
    EvaluateUserHooks::TrackIAPUser = [&](float v) { milestones.push_back(v); };
    EvaluateUserHooks::TrackIAPUserBought = [&](float, const std::string& pack, int) { bought.push_back(pack); };

    auto* fresh = Add<EvaluateUserManager>();  // reads the catalogue when it loads
    fresh->SetData("");
    EXPECT_FLOAT_EQ(fresh->Record()->TotalIAPValue, 3);
    fresh->UpdateIAPUserState("Starter Bundle", 1);
    fresh->UpdateIAPUserState("SubScription Month", 2);
    // 3 plus 4 for the bundle. The subscription is still reported as bought, but its price stays
    // out of the total.
    EXPECT_FLOAT_EQ(fresh->Record()->TotalIAPValue, 7);
    EXPECT_EQ(bought, (std::vector<std::string>{"Starter Bundle", "SubScription Month"}));
    // The totals 3 and then 7 lie beyond the milestones 1 and 5, and each of those is reported
    // once.
    EXPECT_EQ(milestones, (std::vector<float>{1, 5}));

    auto* reloaded = Add<EvaluateUserManager>();
    reloaded->SetData(R"({"TotalIAPValue":50,"NextValueToTrackIAP":55})");
    EXPECT_FLOAT_EQ(reloaded->Record()->TotalIAPValue, 50) << "a smaller recount never lowers the total";
}

TEST_F(EvaluateUserTest, MultiplierTimeline) {
    // Read as hours and multipliers in turn: 2 for the first 24 hours, then 3 for 12 hours, then
    // 4. The final 5 is the permanent multiplier reached through adverts.
    SetRemote(R"({"X2Reward":"24;3;12;4;5"})");
    struct Step {
        const char* now;
        int multiplier;
    };
    const Step steps[] = {
        {"2024-03-15 10:00:00", 2},  // starts the first timer
        {"2024-03-16 09:59:59", 2},
        {"2024-03-16 10:00:00", 3},  // first timer over; the second starts
        {"2024-03-16 21:59:59", 3},
        {"2024-03-16 22:00:00", 4},
        {"2024-04-30 00:00:00", 4},
    };
    // Cleared here so that the check after the loop sees changes made by the steps alone.
    eval->SetDataChanged(false);
    for (const auto& s : steps) {
        SCOPED_TRACE(s.now);
        SetNow(s.now);
        // Reading the multiplier also starts the timers, so the steps depend on their order. At
        // exactly the end time a timer counts as over: 09:59:59 still gives 2, 10:00:00 gives 3.
        EXPECT_EQ(eval->GetMultiplyReward(), s.multiplier);
    }
    EXPECT_EQ(R().NextFirstMultiplyTime, "2024-03-16 10:00:00");
    EXPECT_EQ(R().NextSecondMultiplyTime, "2024-03-16 22:00:00");
    EXPECT_FALSE(eval->DataChanged()) << "the timers reach the file with the next write";

    eval->WatchAdsMultiply(4);  // restarts the first timer
    EXPECT_EQ(eval->GetMultiplyReward(), 2);
    EXPECT_EQ(R().NextFirstMultiplyTime, "2024-05-01 00:00:00");
    eval->WatchAdsMultiply(2);  // a multiplier of 2 does not count
    eval->WatchAdsMultiply(3);
    // The adverts at 4 and 3 count. The next one is the third and makes the multiplier permanent,
    // which also clears the first timer.
    EXPECT_EQ(R().NumWatchAdsMultiply, 2);
    EXPECT_FALSE(R().IsApplyMultiplyForever);
    eval->WatchAdsMultiply(3);
    EXPECT_TRUE(R().IsApplyMultiplyForever);
    EXPECT_EQ(R().NextFirstMultiplyTime, "");
    for (const char* now : {"2024-04-30 00:00:00", "2025-01-01 00:00:00"}) {
        SetNow(now);
        // The date no longer matters: the answer is 5 both now and months later.
        EXPECT_EQ(eval->GetMultiplyReward(), 5);
    }
}

TEST_F(EvaluateUserTest, AStoredTimeThatDoesNotParseCountsAsUnset) {
    eval->SetData(R"({"NextFirstMultiplyTime":"15/03/2024 10:00:00"})");
    EXPECT_EQ(eval->GetMultiplyReward(), 2);
    // The unreadable text is replaced by a new timer, 24 hours from the current time.
    EXPECT_EQ(R().NextFirstMultiplyTime, "2024-03-16 10:00:00");
}

TEST_F(EvaluateUserTest, WindowsOfAPlayerWhoNeverBought) {
    struct Step {
        const char* now;
        bool opens;
        const char* next;
    };
    // A window opens when the planned time is reached, and the next is planned at that moment. On
    // 22 March at 09:00, 6 days and 23 hours have passed, which count as 6, so the daily rhythm
    // holds. On 23 March at 20:00, eight more hours would end at 04:00, so midnight is used.
    const Step steps[] = {
        {"2024-03-15 10:00:00", true, "2024-03-16 00:00:00"},  // the first window
        {"2024-03-15 23:59:59", false, "2024-03-16 00:00:00"},
        {"2024-03-16 00:00:00", true, "2024-03-17 00:00:00"},
        {"2024-03-22 09:00:00", true, "2024-03-23 00:00:00"},  // 6 whole days after the first
        {"2024-03-23 00:00:00", true, "2024-03-23 08:00:00"},  // 7: every 8 hours
        {"2024-03-23 20:00:00", true, "2024-03-24 00:00:00"},  // but never past midnight
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.now);
        SetNow(s.now);
        // A copy, because the check below may overwrite the field in place.
        const std::string before = R().StartTimeShowDailyOfferAds;
        eval->CheckDailyOfferAds();
        EXPECT_EQ(R().StartTimeShowDailyOfferAds != before, s.opens);
        EXPECT_EQ(R().NextTimeShowDailyOfferAds, s.next);
    }
    // Set by the first check and not moved by later windows, so the days without a purchase keep
    // adding up.
    EXPECT_EQ(R().TimeCheckNotBuyIAP, "2024-03-15 10:00:00");
}

TEST_F(EvaluateUserTest, WindowsOfAPayer) {
    struct Case {
        const char* lastPurchase;
        const char* now;
        const char* next;
    };
    // Whole days since the last purchase decide the rhythm. From 10:00:01 on 8 March to 10:00:00
    // on 15 March is one second short of 7 days, so the payer rhythm still applies. At 19:00 the
    // eight-hour step is cut at midnight.
    const Case cases[] = {
        {"2024-03-15 09:00:00", "2024-03-15 10:00:00", "2024-03-17 00:00:00"},  // payer rhythm: 2 days
        {"2024-03-08 10:00:01", "2024-03-15 10:00:00", "2024-03-17 00:00:00"},  // 6 whole days
        {"2024-03-01 10:00:00", "2024-03-15 10:00:00", "2024-03-15 18:00:00"},  // 14 days: every 8 hours
        {"2024-03-01 10:00:00", "2024-03-15 19:00:00", "2024-03-16 00:00:00"},
        {"yesterday", "2024-03-15 10:00:00", ""},  // unreadable: the next window stays unplanned
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lastPurchase) + " / " + c.now);
        eval->SetData("");
        data->Data.LastTimePurchase = c.lastPurchase;
        SetNow(c.now);
        // Opens a window at the current time whether or not one is due, unlike CheckDailyOfferAds.
        eval->UpdateTimeDailyOfferAds();
        EXPECT_EQ(R().StartTimeShowDailyOfferAds, c.now);
        EXPECT_EQ(R().NextTimeShowDailyOfferAds, c.next);
        EXPECT_EQ(R().TimeCheckNotBuyIAP, "");
    }
    // After a purchase the next window is planned again from the current window's start.
    eval->SetData("");
    SetNow("2024-03-15 10:00:00");
    eval->CheckDailyOfferAds();
    SetNow("2024-03-15 12:00:00");
    // Nothing is called on eval after this, so the purchase itself has to make it plan again.
    data->PurchasePackage("Coin Pack 1");
    EXPECT_EQ(R().NextTimeShowDailyOfferAds, "2024-03-17 00:00:00");
}

TEST_F(EvaluateUserTest, TheWindowEndAndTheBonusPrice) {
    // The window lasts 2.5 hours, so 10:00 gives 12:30. An offer costs 1 advert with bonus 1 until
    // five claims are made; after that it costs 2 adverts with bonus 2.
    SetRemote(R"({"DailyOfferTime":2.5,"RewardBonus":"5;2","OfferPrice":1})");
    EXPECT_EQ(eval->GetDailyOfferTimeEnd().ToString(), "2024-03-15 12:30:00");  // opens the window first
    EXPECT_EQ(R().StartTimeShowDailyOfferAds, "2024-03-15 10:00:00");
    int bonus = 0;
    for (int claim = 1; claim <= 5; ++claim) {
        SCOPED_TRACE(claim);
        // Opens a new window, which sets the adverts watched back to 0 before each claim.
        eval->UpdateTimeDailyOfferAds();
        EXPECT_EQ(eval->GetProgressDailyOfferAds(bonus), std::make_pair(0.0f, 1.0f));
        EXPECT_EQ(bonus, 1);
        EXPECT_FALSE(eval->HasClaimDailyOfferAds());
        EXPECT_TRUE(eval->WatchDailyOfferAds());
    }
    // The fifth claim raises the price at once. The advert already watched in this window counts
    // as 1 of the new 2, so a single further advert makes the sixth claim.
    EXPECT_EQ(eval->GetProgressDailyOfferAds(bonus), std::make_pair(1.0f, 2.0f));
    EXPECT_EQ(bonus, 2);
    EXPECT_FALSE(eval->HasClaimDailyOfferAds());
    EXPECT_TRUE(eval->WatchDailyOfferAds());
    eval->UpdateTimeDailyOfferAds();
    // The new window starts from 0 again: the first advert is 1 of 2 and claims nothing, the
    // second makes the seventh claim.
    EXPECT_FALSE(eval->WatchDailyOfferAds());
    EXPECT_TRUE(eval->WatchDailyOfferAds());
    EXPECT_EQ(R().NumGetDailyOfferAds, 7);
}

TEST_F(EvaluateUserTest, StoredTimesAreTheSameUnderADecimalCommaLocale) {
    testsupport::CommaDecimalLocale german;
    ASSERT_TRUE(german.Active()) << "no comma-decimal locale: ./test installs Debian's locales package for it";
    // The fractions matter here: a parser that followed the locale would stop at the point and
    // read 1.5 as 1 and 0.5 as 0.
    SetRemote(R"({"X2Reward":"1.5;3;0.5;4;5"})");
    EXPECT_EQ(eval->GetMultiplyReward(), 2);
    // 10:00 plus 1.5 hours. The second timer then adds 0.5 hours to 11:30 and ends at 12:00.
    EXPECT_EQ(R().NextFirstMultiplyTime, "2024-03-15 11:30:00");
    SetNow("2024-03-15 11:30:00");
    EXPECT_EQ(eval->GetMultiplyReward(), 3);
    eval->CheckDailyOfferAds();
    // Copies the saved text before it is loaded back, so the times checked below have been through
    // a full write and read under the comma locale.
    const std::string saved = *eval->GetData();
    eval->SetData(saved);
    EXPECT_EQ(R().StartTimeShowDailyOfferAds, "2024-03-15 11:30:00");
    EXPECT_EQ(R().NextSecondMultiplyTime, "2024-03-15 12:00:00");
}

}  // namespace
