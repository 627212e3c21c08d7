// The load rules of the save records of the advert, subscription, piggy bank, remote
// configuration, evaluation and online managers.

#include "tests/support/SaveTestEnvironment.h"

#include "state/GameData.h"
#include "meta/piggybank/PiggyBankManager.h"
#include "monetisation/ads/AdsManager.h"
#include "monetisation/subscriptions/SubScriptionManager.h"
#include "online/AuthenManager.h"
#include "online/OnlineManager.h"
#include "services/evaluate/EvaluateUserManager.h"
#include "services/remoteconfig/GameRemoteConfig.h"

#include "engine/core/App.h"

#include <gtest/gtest.h>

namespace {

// Feeds single save owners hand-written record texts and checks what each makes of them, without a
// save file or the start-up load. Each test that needs an owner puts it on an object of a headless
// app's scene, looks at its answers before any record exists, then passes JSON, or an empty text
// for a fresh record, to SetData and reads the record back. The date arithmetic rests on the
// environment's clock, which begins at 2024-03-15 10:00:00 and moves when a test advances it.
class SaveOwnersTest : public ::testing::Test {
protected:
    SaveOwnersTest() : app(Options()) {}
    static engine::AppOptions Options() {
        engine::AppOptions o;
        o.headless = true;
        return o;
    }
    template <typename T>
    T* Add() {
        return app.GetScene().CreateObject("owner")->AddComponent<T>();
    }
    // Declared before the app, so the clock and save surroundings exist when the app is built and
    // are still there while it is torn down.
    testsupport::SaveTestEnvironment env;
    engine::App app;
};

TEST_F(SaveOwnersTest, AdsRecordBeforeAndAfterLoading) {
    auto* ads = Add<game::AdsManager>();
    EXPECT_FALSE(ads->GetData());
    EXPECT_FALSE(ads->IsAdsRemoved());
    EXPECT_EQ(ads->GetRewardAdsViewNumber(), 0);
    EXPECT_EQ(ads->GetAdsDownloadTimeout(), -1);
    ads->SetAdsDownloadTimeout(30);  // ignored without a record
    ads->SetUseInterstitialForReward(true);
    EXPECT_FALSE(ads->DataChanged());

    // An empty text makes a fresh record and marks it as changed. The switch set above while there
    // was no record is carried into it.
    ads->SetData("");
    EXPECT_TRUE(ads->DataChanged());
    EXPECT_TRUE(ads->Record()->UseInterstitialForReward);  // taken from the switch
    // Here the stored value wins over the switch: the earlier true becomes false. The stored
    // dictionary holds just Gems, and loading adds the Credits entry beside it.
    ads->SetData(R"({"RemoveAds":true,"RewardAdsViewed":3,"UseInterstitialForReward":false,)"
                 R"("TotalOfferwallCreditRewarded":{"_keys":["Gems"],"_values":[4]}})");
    EXPECT_TRUE(ads->IsAdsRemoved());
    EXPECT_FALSE(ads->_UseInterstitialForRewardAd);
    EXPECT_EQ(ads->Record()->TotalOfferwallCreditRewarded.Get("Gems"), 4);
    EXPECT_TRUE(ads->Record()->TotalOfferwallCreditRewarded.Contains("Credits"));
    // Only the call with true counts, so the stored 3 becomes 4 and not 5.
    ads->OnRewardAdsViewed(true);
    ads->OnRewardAdsViewed(false);
    EXPECT_EQ(ads->GetRewardAdsViewNumber(), 4);
}

// The expected counts fit one charge at the start of the paid time plus one for each full period.
// Ten days of a weekly plan hold one full week, giving 2; 2024-01-01 to 2024-03-15 is 74 days, ten
// full weeks, giving 11. An unreadable end date counts as an open entry, while an unreadable start
// date gives 0.
TEST_F(SaveOwnersTest, SubscriptionChargeTable) {
    struct Case {
        int id;
        const char* name;
        const char* start;
        const char* end;
        int charges;
    } cases[] = {
        {0, "SubScription Week", "2024-03-13 00:00:00", "", 0},    // 2 days: still the free trial
        {0, "SubScription Week", "2024-03-05 00:00:00", "", 2},    // 10 days to today
        {1, "SubScription Month", "2024-02-13 00:00:00", "", 2},   // 31 days
        {1, "SubScription Year", "2023-03-15 00:00:00", "", 2},    // 366 days
        {2, "SubScription Week", "2024-01-01 00:00:00", "2024-01-08 00:00:00", 2},  // closed entry
        {2, "SubScription Week", "2024-01-01 00:00:00", "garbage", 11},            // runs until today
        {3, "SubScription Week", "not a date", "", 0},
    };
    for (const auto& c : cases) {
        game::SubScriptionManager::SubSaveInfo info{c.id, c.name, c.start, c.end};
        EXPECT_EQ(info.GetTotalChargeNum(), c.charges) << c.name << " " << c.start << " " << c.end;
    }
}

TEST_F(SaveOwnersTest, SubscriptionDayTrackingAndHistory) {
    auto* sub = Add<game::SubScriptionManager>();
    EXPECT_TRUE(sub->GetViewSubScription());
    sub->SetData("");
    sub->CheckReset();
    EXPECT_TRUE(sub->GetNewDay());
    EXPECT_EQ(sub->GetCounterDay(), -1);  // not subscribed: no count
    // The second check falls on the same day, so the new-day flag set by the first one drops
    // again.
    sub->CheckReset();
    EXPECT_FALSE(sub->GetNewDay());
    sub->SetStatusHaveSubScription(true);
    // One full day in milliseconds: the date becomes 2024-03-16, and the first new day with a
    // subscription lifts the counter from -1 to 0.
    env.Clock().AdvanceMs(86'400'000);
    sub->CheckReset();
    EXPECT_EQ(sub->GetCounterDay(), 0);
    EXPECT_TRUE(sub->GetRemoveAds());

    sub->SaveSubInfo("SubScription Week");
    env.Clock().AdvanceMs(3'600'000);
    // Saving a second entry closes the first with the current time: the start at 10:00 on the 15th
    // plus one day and one hour is 11:00 on the 16th. The new entry takes the next id, 1.
    sub->SaveSubInfo("SubScription Month");
    ASSERT_EQ(sub->SubSaveInfos().size(), 2u);
    EXPECT_EQ(sub->SubSaveInfos()[0].EndDate, "2024-03-16 11:00:00");
    EXPECT_EQ(sub->SubSaveInfos()[1].Id, 1);
    sub->ViewedSubScription();
    EXPECT_FALSE(sub->GetStatusViewSubScription());
}

TEST_F(SaveOwnersTest, RemoteConfigFillsWhatWasNeverReceived) {
    auto* remote = Add<game::GameRemoteConfig>();
    // Valid received values stay as they are. The price of -4 is replaced by 1 and the absent
    // RemoveBall and DailyOfferTime get their defaults, while OutOfMove stays empty because its
    // default is the empty text.
    remote->SetData(R"({"SkipLevel":"30;1;1","UseVibration":false,"LevelShowSub":12,"OfferPrice":-4})");
    const auto& r = *remote->Record();
    EXPECT_EQ(r.SkipLevel, "30;1;1");
    EXPECT_FALSE(r.UseVibration);  // switches are never filled
    EXPECT_EQ(r.LevelShowSub, 12);
    EXPECT_EQ(r.OfferPrice, 1);
    EXPECT_EQ(r.RemoveBall, "0;3;0;3");
    EXPECT_FLOAT_EQ(r.DailyOfferTime, 4.0f);
    EXPECT_EQ(r.OutOfMove, "");
    EXPECT_TRUE(remote->DataChanged());
}

TEST_F(SaveOwnersTest, EvaluationArraysAreBroughtToTwentyEntries) {
    auto* eval = Add<game::EvaluateUserManager>();
    // One array is too short, one too long and MoveLeft is absent. Short and absent ones are
    // filled up with -1; the long one keeps its first twenty values, so index 19 holds 20 and the
    // 21 and 22 are dropped.
    eval->SetData(R"({"Star":[3,2],"PlayTime":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22]})");
    const auto& r = *eval->Record();
    ASSERT_EQ(r.Star.size(), 20u);
    EXPECT_EQ(r.Star[1], 2);
    EXPECT_EQ(r.Star[2], -1);
    EXPECT_EQ(r.MoveLeft, std::vector<int>(20, -1));
    ASSERT_EQ(r.PlayTime.size(), 20u);
    EXPECT_FLOAT_EQ(r.PlayTime[19], 20.0f);
    EXPECT_EQ(r.NextValueToTrackAdsReward, 50);
    EXPECT_EQ(eval->GetSkillUserState(), game::eSkillUserState::None);
}

TEST_F(SaveOwnersTest, PiggyBankRebuildsItsRunningEvent) {
    auto* piggy = Add<game::PiggyBankManager>();
    EXPECT_EQ(piggy->GetPiggyBankState(), game::PiggyBankState::None);
    EXPECT_TRUE(piggy->GetStatusShowPiggyBankPopup());
    piggy->SetData(R"({"AccumulateRewards":5000,"TotalDayPiggyEvent":7,"ActiveDayPiggyBank":133549704000000000,)"
                   R"("piggyBankState":0})");
    // No save manager runs a load here, so the step that follows loading is called by hand. It
    // turns the stored running event into its dates: seven days from 2024-03-15 10:00 end on
    // 2024-03-22 at the same hour.
    piggy->OnAllDataLoaded();
    EXPECT_EQ(piggy->GetPiggyBankState(), game::PiggyBankState::Enable);
    // The stored 5000 is not handed out as it stands: the amount comes back as the configured
    // maximum.
    EXPECT_EQ(piggy->GetCoinPiggy(), piggy->piggyBankConfig.MaxCoin);
    EXPECT_EQ(piggy->StartEventPiggy.ToString(), "2024-03-15 10:00:00");
    EXPECT_EQ(piggy->EndEventPiggy.ToString(), "2024-03-22 10:00:00");
}

TEST_F(SaveOwnersTest, OnlineOwnersHaveNothingBeforeLoadingAndAlwaysMarkTheirRecords) {
    auto* online = Add<game::OnlineManager>();
    auto* authen = Add<game::AuthenManager>();
    EXPECT_FALSE(online->GetData());
    EXPECT_FALSE(authen->GetData());
    EXPECT_EQ(online->TeamName(), "");
    EXPECT_TRUE(authen->IsUserGuest());
    // Both owners are marked as changed straight after reading a stored record, before anything in
    // it was altered. The fields that the text leaves out, such as the guest profile, keep their
    // empty defaults.
    online->SetData(R"({"TeamName":"Rockets","CurrentLeague":2})");
    authen->SetData(R"({"Type":1,"ProfileFB":{"id":"fb-1"}})");
    EXPECT_TRUE(online->DataChanged());
    EXPECT_TRUE(authen->DataChanged());
    EXPECT_EQ(online->TeamName(), "Rockets");
    EXPECT_EQ(online->Record()->CurrentLeague, game::Vorn_Server::eLeagueType::Gold);
    EXPECT_TRUE(authen->IsUserFacebook());
    EXPECT_EQ(authen->Record()->ProfileFB.id, "fb-1");
    EXPECT_EQ(authen->Record()->ProfileGuest.id, "");
}

}  // namespace
