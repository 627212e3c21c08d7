// The advert facade in the running game, over the real engine and kit binding with the scripted
// mediation kit: the rewarded request table, the interstitial standing in, the saved record and
// the remove-ads switch.

#include "monetisation/ads/GameAds.h"
#include "monetisation/ads/MediationAdsAdapter.h"

#include "kits/ads/ScriptedAdKit.h"
#include "tests/support/GameHarness.h"

#include "engine/device/Device.h"
#include "engine/io/JsonRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using game::AdsManager;
using game::AdsType;
using kits::ScriptedAdKit;

class AdsFacadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Boot());
        game.StepSeconds(1);
        Online(true);
        ads = AdsManager::I();
        ads->_UseInterstitialForRewardAd = false;
    }
    void TearDown() override { game::GameAds::Reset(); }
    static void Online(bool on) {
        // Starts from the overrides in force and changes just the reachability, so the others are
        // kept.
        engine::DeviceOverrides o = engine::Device::Overrides();
        o.reachability = on ? engine::NetworkReachability::ViaLocalArea : engine::NetworkReachability::NotReachable;
        engine::Device::SetOverrides(o);
    }
    // A fresh engine over the scripted kit in front of the facade, with its units loaded as asked.
    void Install(bool rewardedFills, bool interstitialFills) {
        kit = std::make_shared<ScriptedAdKit>();
        // Hang rather than Fail: a failed load would be retried after the 3 s back-off, and the
        // default script could then fill the unit within the 4 s below.
        if (!rewardedFills) kit->ScriptLoad("R1", ScriptedAdKit::LoadScript::Hang());
        if (!interstitialFills) kit->ScriptLoad("I1", ScriptedAdKit::LoadScript::Hang());
        adapter = std::make_shared<game::MediationAdsAdapter>(kit);
        game::BaseAdapterConfig c;
        c.Android.InterstitialId = "I1";
        c.Android.RewardedVideoId = "R1";
        game::GameAds::SetAdapter(adapter);
        adapter->Init(c);
        // Lets the kit start and the units be built before the loops begin. The game's own steps
        // drive the adapter here. The 4 s that follow cover the interstitial loop's 1 s start
        // delay, its load and the 1 s of being ready.
        game.Step(2);
        adapter->StartAdsThread();
        game.StepSeconds(4);
    }
    AdsManager* ads = nullptr;
    std::shared_ptr<ScriptedAdKit> kit;
    std::shared_ptr<game::MediationAdsAdapter> adapter;
    testsupport::GameHarness game;
};

TEST_F(AdsFacadeTest, ShowRewardVideoTable) {
    struct Case {
        bool rewardedReady, interstitialReady, rewardAdOnly, useInterstitial, fullscreenUp, online;
        bool result;
        const char* shown;  // "rewarded", "interstitial" or ""
        int callbacks;
        bool answer;
    };
    // In row three the interstitial stands in: no rewarded advert, the switch on, rewardAdOnly
    // off. Setting rewardAdOnly (row four) or clearing the switch (row five) refuses instead. The
    // last two rows refuse although both adverts are loaded. A refusal returns false and does not
    // call back.
    const Case cases[] = {
        {true, true, false, false, false, true, true, "rewarded", 1, true},
        {true, true, true, true, false, true, true, "rewarded", 1, true},
        {false, true, false, true, false, true, true, "interstitial", 1, true},
        {false, true, true, true, false, true, false, "", 0, false},
        {false, true, false, false, false, true, false, "", 0, false},
        {false, false, false, true, false, true, false, "", 0, false},
        {true, true, false, false, true, true, false, "", 0, false},
        {true, true, false, false, false, false, false, "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rewarded " << c.rewardedReady << " inter " << c.interstitialReady << " only "
                                          << c.rewardAdOnly << " use " << c.useInterstitial << " up " << c.fullscreenUp
                                          << " online " << c.online);
        // Each row gets a new kit, so the show counts checked below start from zero.
        Install(c.rewardedReady, c.interstitialReady);
        ads->_UseInterstitialForRewardAd = c.useInterstitial;
        std::optional<bool> blocker;
        if (c.fullscreenUp) {
            // Puts a real interstitial on screen right before the request. It accounts for the one
            // show of I1 expected in that row.
            ASSERT_TRUE(ads->ShowInterstitial([&](bool v) { blocker = v; }, "win_quit"));
        }
        Online(c.online);
        // The manager lives on across the rows and its count with it, so the check compares
        // against the value read here.
        const int viewed = ads->GetRewardAdsViewNumber();
        int calls = 0;
        std::optional<bool> answer;
        const bool result = ads->ShowRewardVideo([&](bool v) { ++calls, answer = v; }, "OutOfMove", "get_3_moves", {},
                                                 c.rewardAdOnly);
        EXPECT_EQ(result, c.result);
        game.StepSeconds(3);
        EXPECT_EQ(calls, c.callbacks);
        if (c.callbacks) {
            EXPECT_EQ(answer, c.answer);
        }
        EXPECT_EQ(kit->Shows("R1"), std::string(c.shown) == "rewarded" ? 1 : 0);
        EXPECT_EQ(kit->Shows("I1"), std::string(c.shown) == "interstitial" || c.fullscreenUp ? 1 : 0);
        // An interstitial that stands in for a rewarded advert raises the view count as well, as
        // in row three.
        EXPECT_EQ(ads->GetRewardAdsViewNumber(), viewed + (c.answer ? 1 : 0));
        Online(true);
        if (c.result) {
            // The parameters are filed under the type that was shown, not the type that was asked
            // for.
            const auto& params = ads->LastShowData(std::string(c.shown) == "rewarded" ? AdsType::RewardedVideo : AdsType::Interstitial);
            ASSERT_TRUE(params);
            EXPECT_EQ(params->Text("location"), "OutOfMove");
            EXPECT_EQ(params->Text("type"), "get_3_moves");
        }
    }
}

TEST_F(AdsFacadeTest, AnInterstitialRequestCallsBackOnceAndKeepsItsParametersWhenAdvertsAreRemoved) {
    Install(true, true);
    int calls = 0;
    std::optional<bool> answer;
    ads->PurchaseRemoveAds();
    EXPECT_FALSE(ads->ShowInterstitial([&](bool v) { ++calls, answer = v; }, "lose_quit"));
    // Checked without stepping the game: the refusal answers inside the call. This differs from a
    // refused rewarded request, which returns false and stays silent.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(answer, false);
    ASSERT_TRUE(ads->LastShowData(AdsType::Interstitial));
    EXPECT_EQ(ads->LastShowData(AdsType::Interstitial)->Text("location"), "lose_quit");
    EXPECT_EQ(kit->Shows("I1"), 0);
    // Rewarded adverts keep working.
    EXPECT_TRUE(ads->ShowRewardVideo([&](bool) { ++calls; }, "shop", "pack"));
    game.StepSeconds(3);
    // The counter is shared: one call from the refused interstitial and one from the rewarded
    // advert.
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(ads->IsAdEnabled(AdsType::Banner));
    EXPECT_FALSE(ads->IsAdEnabled(AdsType::Interstitial));
    EXPECT_TRUE(ads->IsAdEnabled(AdsType::RewardedVideo));
    EXPECT_FALSE(ads->IsAdEnabled(AdsType::OfferWall));
    // A number outside the enum reads as switched off.
    EXPECT_FALSE(ads->IsAdEnabled(AdsType(9)));
}

TEST_F(AdsFacadeTest, TheSavedRecordLoadsWithItsDefaultsAndKeepsItsFieldOrder) {
    game::GameAds fresh;  // a manager that never saw a record
    EXPECT_FALSE(fresh.IsAdsRemoved());
    EXPECT_EQ(fresh.GetRewardAdsViewNumber(), 0);
    EXPECT_EQ(fresh.GetAdsDownloadTimeout(), -1);
    // Without a record the time-out has nowhere to go and stays -1. The switch set next is held by
    // the manager itself, so it carries over into the record made later, whose text has
    // UseInterstitialForReward as true.
    fresh.SetAdsDownloadTimeout(60);
    EXPECT_EQ(fresh.GetAdsDownloadTimeout(), -1);
    fresh.SetUseInterstitialForReward(true);
    EXPECT_TRUE(fresh._UseInterstitialForRewardAd);
    EXPECT_FALSE(fresh.Record());

    fresh.SetData("");
    EXPECT_TRUE(fresh.DataChanged());
    // Compared as text, so renaming or reordering a field of the record fails here.
    EXPECT_EQ(*fresh.GetData(),
              R"({"RemoveAds":false,"RewardAdsViewed":0,"UseInterstitialForReward":true,)"
              R"("TotalOfferwallCreditRewarded":{"_keys":["Credits"],"_values":[0]},"AdsDownloadTimeout":-1})");

    game::GameAds saved;
    saved.SetData(R"({"RemoveAds":true,"RewardAdsViewed":7,"UseInterstitialForReward":true,)"
                  R"("TotalOfferwallCreditRewarded":{"_keys":["Gems"],"_values":[3]},"AdsDownloadTimeout":45})");
    EXPECT_FALSE(saved.DataChanged()) << "adding the missing credit name does not count as a change";
    EXPECT_TRUE(saved.IsAdsRemoved());
    EXPECT_EQ(saved.GetRewardAdsViewNumber(), 7);
    EXPECT_EQ(saved.GetAdsDownloadTimeout(), 45);
    EXPECT_TRUE(saved._UseInterstitialForRewardAd);
    EXPECT_EQ(saved.Record()->TotalOfferwallCreditRewarded.Get("Gems"), 3);
    // -1 would come back if the name were absent, so 0 shows that Credits was added beside the
    // loaded Gems.
    EXPECT_EQ(saved.Record()->TotalOfferwallCreditRewarded.Get("Credits", -1), 0);

    game::GameAds damaged;
    // Text that does not parse leaves the defaults in place instead of throwing.
    damaged.SetData("{not json");
    EXPECT_FALSE(damaged.IsAdsRemoved());
    EXPECT_EQ(damaged.GetAdsDownloadTimeout(), -1);
}

}  // namespace
