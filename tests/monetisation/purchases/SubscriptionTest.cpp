#include "tests/monetisation/purchases/PurchaseTestSupport.h"

#include "framework/utility/Utility.h"

#include <gtest/gtest.h>

namespace {

using namespace purchasetest;
using game::BoosterType;
using game::DateTime;
using game::SubScriptionManager;

constexpr std::int64_t kDayMs = 86'400'000;
const char* kWeekId = "com.zep.game.subweek";

// --- day tracking and charges (no purchase needed) ----------------------------------------------

using SubscriptionStateTest = PurchaseFixture;

TEST_F(SubscriptionStateTest, CheckResetTable) {
    struct Case {
        int currentDay;
        bool onNewDay;
        bool subscribed;
        int counter;
        std::int64_t advanceMs;
        int wantCounter;
        bool wantNewDay;
    } cases[] = {
        {-1, false, false, -1, 0, -1, true},       // a new record sees a new day, no counter
        {-1, false, true, -1, 0, 0, true},         // a subscriber counts it
        {-2, true, false, -1, 0, -1, false},       // same day (set below): the flag clears
        {-2, false, true, 4, 0, 4, false},         // same day, nothing to clear
        {-2, false, true, 4, kDayMs, 5, true},     // the next day
        {-2, true, true, 4, 30 * kDayMs, 5, true}, // many days later: still one step
    };
    for (const auto& c : cases) {
        env.Clock().SetUtcMs(testsupport::SaveTestEnvironment::kDefaultUtcMs);
        run->sub->SetData("");
        auto& d = const_cast<SubScriptionManager::SaveGameData&>(*run->sub->Record());
        d.CurrentDay = c.currentDay == -2 ? game::Utility::GetCurrentTime().DayOfYear() : c.currentDay;
        d.OnNewDay = c.onNewDay;
        d.StatusEventSubScription = c.subscribed;
        d.CounterDay = c.counter;
        env.Clock().AdvanceMs(c.advanceMs);
        run->sub->CheckReset();
        EXPECT_EQ(run->sub->GetCounterDay(), c.wantCounter) << c.currentDay << " " << c.advanceMs;
        EXPECT_EQ(run->sub->GetNewDay(), c.wantNewDay) << c.currentDay << " " << c.advanceMs;
    }
}

TEST(SubscriptionChargeTest, ChargeTable) {
    testsupport::SaveTestEnvironment env;
    // Charges count to today's date (midnight), so the starts are dates too.
    const DateTime now = game::Utility::GetCurrentDate();
    struct Case {
        int id;
        const char* name;
        double startDaysAgo;
        double endDaysAgo;  // < 0: still running
        int charges;
    } cases[] = {
        {0, "SubScription Week", 2, -1, 0},    // inside the free trial
        {0, "SubScription Week", 10, -1, 2},   // 7 days charged after the trial: 1 + 1
        {0, "SubScription Week", 3, -1, 1},
        {1, "SubScription Month", 31, -1, 2},
        {1, "SubScription Month", 29, -1, 1},
        {2, "SubScription Year", 400, -1, 2},
        {1, "SubScription Week", 30, 20, 2},   // a closed entry counts to its end, not to today
    };
    for (const auto& c : cases) {
        SubScriptionManager::SubSaveInfo info;
        info.Id = c.id;
        info.Name = c.name;
        info.StartDate = now.AddDays(-c.startDaysAgo).ToString();
        info.EndDate = c.endDaysAgo < 0 ? "" : now.AddDays(-c.endDaysAgo).ToString();
        EXPECT_EQ(info.GetTotalChargeNum(), c.charges) << c.name << " " << c.startDaysAgo;
    }
    SubScriptionManager::SubSaveInfo unreadable{1, "SubScription Week", now.AddDays(-14).ToString(), "garbled"};
    EXPECT_EQ(unreadable.GetTotalChargeNum(), 3);  // runs until today: 14 days
}

TEST_F(SubscriptionStateTest, GiftIndexIsClampedAndRandomDrawsABoosterOfThree) {
    run->sub->subScriptionConfig.Data = {{-1, 1, 1}, {-1, 2, 2}, {-1, 5, 3}};
    EXPECT_EQ(run->sub->GiftFor(-1), std::make_pair(BoosterType::Bomb, 1));
    EXPECT_EQ(run->sub->GiftFor(1), std::make_pair(BoosterType::Rainbow, 2));
    for (int i = 0; i < 50; ++i) {
        auto [type, amount] = run->sub->GiftFor(10);
        EXPECT_TRUE(type == BoosterType::Bomb || type == BoosterType::Rainbow || type == BoosterType::Thunder);
        EXPECT_EQ(amount, 3);
    }
}

// --- activation and expiry from the store -------------------------------------------------------

class SubscriptionPurchaseTest : public PurchaseFixture {
protected:
    void Subscribe() {
        run->iap->PurchaseItem("SubScription Week", [this](bool ok, const std::string&) { answered += ok; }, "SubScriptionMenu");
        run->Settle();
    }
    int answered = 0;
};

TEST_F(SubscriptionPurchaseTest, ABoughtSubscriptionStartsWithItsExpiryAndOneThunderGrant) {
    int popups = 0;
    SubScriptionManager::EventOnUpdatePopupSusscesSubScription.Add([&] { ++popups; });
    const int thunders = Boosters(BoosterType::Thunder);
    const DateTime bought = game::Utility::GetCurrentTime();
    Subscribe();
    EXPECT_EQ(answered, 1);
    EXPECT_TRUE(run->sub->IsHaveSubScription());
    EXPECT_EQ(popups, 1);
    ASSERT_TRUE(run->sub->ExpireDateTime());
    EXPECT_NEAR((*run->sub->ExpireDateTime() - bought).TotalDays(), 7.0, 0.01);
    ASSERT_EQ(run->sub->SubSaveInfos().size(), 1u);
    EXPECT_EQ(run->sub->SubSaveInfos()[0].Name, "SubScription Week");
    EXPECT_EQ(Boosters(BoosterType::Thunder), thunders + 3);  // granted once, by the purchase
    EXPECT_EQ(run->sub->Record()->currentInfo.PackageName, "SubScription Week");
    // The sign-up coins wait for the celebration's coin fly, like any purchased coins.
    EXPECT_EQ(run->data->PendingIapCoins(), 1000);
}

TEST_F(SubscriptionPurchaseTest, AtItsExpiryTheSubscriptionEndsUnlessTheStoreRenewedIt) {
    Subscribe();
    const DateTime start = game::Utility::GetCurrentTime();
    // Renewed at the store: the expiry moves on.
    store->SetSubscription(kWeekId, true, false, env.Clock().UtcNowMs() + 14 * kDayMs);
    env.Clock().AdvanceMs(7 * kDayMs + 1000);
    run->Step(150);
    run->Settle();
    EXPECT_TRUE(run->sub->IsHaveSubScription());
    EXPECT_NEAR((*run->sub->ExpireDateTime() - start).TotalDays(), 14.0, 0.01);
    // Not renewed again: it ends at the new expiry and the benefits go.
    store->SetSubscription(kWeekId, false, false, env.Clock().UtcNowMs() + 7 * kDayMs);
    int changes = 0;
    SubScriptionManager::EventOnUpdateUISubScription.Add([&] { ++changes; });
    env.Clock().AdvanceMs(7 * kDayMs + 1000);
    run->Step(150);
    EXPECT_FALSE(run->sub->IsHaveSubScription());
    EXPECT_FALSE(run->sub->ExpireDateTime());
    EXPECT_GE(changes, 1);
    EXPECT_EQ(run->sub->GetMultipDailyReward(), 1);
    ASSERT_EQ(run->sub->SubSaveInfos().size(), 1u);
    EXPECT_FALSE(run->sub->SubSaveInfos()[0].EndDate.empty());
    EXPECT_EQ(run->sub->SubSaveInfos()[0].GetTotalChargeNum(), 2);  // 14 days: 3 free, then 2 weeks
}

TEST_F(SubscriptionPurchaseTest, ASubscriptionRunningAtTheStoreStartsWithoutACelebration) {
    int popups = 0;
    SubScriptionManager::EventOnUpdatePopupSusscesSubScription.Add([&] { ++popups; });
    store->SetSubscription(kWeekId, true, false, env.Clock().UtcNowMs() + 3 * kDayMs);
    store->RaiseRefreshed();
    run->Settle();
    EXPECT_TRUE(run->sub->IsHaveSubScription());
    EXPECT_EQ(popups, 0);
    EXPECT_EQ(run->sub->SubSaveInfos().size(), 1u);
    // The store stops reporting it: it ends at the next refresh.
    store->SetSubscription(kWeekId, false, false, env.Clock().UtcNowMs() - 1);
    store->RaiseRefreshed();
    run->Settle();
    EXPECT_FALSE(run->sub->IsHaveSubScription());
}

TEST_F(SubscriptionPurchaseTest, OneGiftPerDayChange) {
    Subscribe();
    int gifts = 0;
    SubScriptionManager::EventOnUpdateUISubScription.Add([&] { ++gifts; });
    // The purchase's own refresh gave the first gift of the new record's day.
    EXPECT_EQ(run->sub->GetMultipDailyReward(), 2);
    EXPECT_FALSE(run->sub->GetSignUpBonus());
    EXPECT_FALSE(run->sub->GetNewDay());
    store->RaiseRefreshed();
    run->Settle();
    EXPECT_EQ(gifts, 0);  // the same day: nothing
    env.Clock().AdvanceMs(kDayMs);
    run->sub->CheckReset();
    EXPECT_TRUE(run->sub->GetNewDay());
    store->RaiseRefreshed();
    run->Settle();
    store->RaiseRefreshed();
    run->Settle();
    EXPECT_EQ(gifts, 1);
    EXPECT_EQ(run->sub->GetCounterDay(), 0);  // the first day change while subscribed
    EXPECT_EQ(run->sub->GetMultipDailyReward(), 2);
}

}  // namespace
