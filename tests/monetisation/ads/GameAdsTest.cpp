// The advert facade: when an interstitial is asked for, and how a rewarded request answers.

#include "monetisation/ads/GameAds.h"

#include "state/GlobalInfo.h"
#include "framework/ui/CanvasManager.h"
#include "services/remoteconfig/GameRemoteConfig.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScriptedAdsNetwork.h"

#include "engine/device/Device.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using ScriptedAds = testsupport::ScriptedAdsNetwork;

class GameAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Boot());
        game.StepSeconds(1);
        Online(true);
        game::GameAds::Reset();
        game::GameAds::SetAdapter(ads);
        game::GameAds::PlayTime = [this] { return playTime; };
    }
    void TearDown() override {
        game::GameAds::Reset();
        game::GameAds::PlayTime = nullptr;
    }
    static void Online(bool on) {
        engine::DeviceOverrides o = engine::Device::Overrides();
        o.reachability = on ? engine::NetworkReachability::ViaLocalArea
                            : engine::NetworkReachability::NotReachable;
        engine::Device::SetOverrides(o);
    }
    // Asks for an interstitial; returns the answer (nullopt when none came) and whether one showed.
    std::optional<bool> Inter(const std::string& location, bool* showed = nullptr) {
        size_t before = ads->shown.size();
        std::optional<bool> answer;
        int calls = 0;
        game::GameAds::ShowInterAds([&](bool ok) { answer = ok, ++calls; }, location);
        EXPECT_EQ(calls, 1) << location;
        if (showed) *showed = ads->shown.size() > before;
        return answer;
    }

    testsupport::GameHarness game;
    std::shared_ptr<ScriptedAds> ads = std::make_shared<ScriptedAds>();
    float playTime = 0;
};

TEST_F(GameAdsTest, PauseReplayShowsOnlyAfterThirtySecondsOfPlay) {
    bool showed = true;
    playTime = 30.0f;
    EXPECT_EQ(Inter("pause_replay", &showed), true);
    EXPECT_FALSE(showed);
    playTime = 30.1f;
    EXPECT_EQ(Inter("pause_replay", &showed), true);
    EXPECT_TRUE(showed);
}

TEST_F(GameAdsTest, ShortLevelsAlternateWithoutRemoteOrder) {
    bool showed = true;
    playTime = 40;
    EXPECT_EQ(Inter("win_next", &showed), true);
    EXPECT_FALSE(showed) << "the first short level arms the flag";
    EXPECT_TRUE(game::GameAds::sIsForceShowAdsInter);
    EXPECT_EQ(Inter("lose_replay", &showed), true);
    EXPECT_TRUE(showed) << "the next transition shows even though short";
    EXPECT_FALSE(game::GameAds::sIsForceShowAdsInter);
    playTime = 120;
    Inter("win_replay", &showed);
    EXPECT_TRUE(showed);
    EXPECT_FALSE(game::GameAds::sIsForceShowAdsInter);
}

TEST_F(GameAdsTest, RemoteOrderCountsTransitions) {
    game::GameRemoteConfig* remote = game::GameRemoteConfig::I();
    remote->SetData(R"({"AdsInterOrder":"1;3"})");
    remote->OnAllDataLoaded();
    ASSERT_TRUE(remote->UseAdsInterOrder());
    std::vector<bool> pattern;
    for (int i = 0; i < 5; ++i) {
        bool showed = false;
        Inter("win_next", &showed);
        pattern.push_back(showed);
    }
    EXPECT_EQ(pattern, (std::vector<bool>{true, false, false, true, false}));
}

TEST_F(GameAdsTest, UnpacedPlacesShowWheneverReadyAndRefusalsAnswerFalse) {
    for (const char* where : {"win_quit", "lose_quit", "pause_quit", "interrupt"}) {
        bool showed = false;
        EXPECT_EQ(Inter(where, &showed), true) << where;
        EXPECT_TRUE(showed) << where;
    }
    ads->interstitialReady = false;
    EXPECT_EQ(Inter("pause_quit"), false);
    Online(false);
    ads->interstitialReady = true;
    EXPECT_EQ(Inter("win_quit"), false);
}

TEST_F(GameAdsTest, SwitchedOffAnswersTrueWithoutShowing) {
    game::GlobalInfo::I()->IsStatusBanerAndAdsInter = false;
    bool showed = true;
    playTime = 500;
    EXPECT_EQ(Inter("win_quit", &showed), true);
    EXPECT_FALSE(showed);
    game::GlobalInfo::I()->IsStatusBanerAndAdsInter = true;
}

TEST_F(GameAdsTest, RewardedAnswersOnceOrNotAtAllWhenNoneIsReady) {
    int calls = 0;
    bool result = false;
    game::GameAds::ShowReward([&](bool ok) { ++calls, result = ok; }, "OutOfMove", "get_3_moves", true);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(result);

    ads->rewardedReady = false;
    calls = 0;
    game::GameAds::ShowReward([&](bool) { ++calls; }, "OutOfMove", "get_3_moves", true);
    game.Step(5);
    EXPECT_EQ(calls, 0) << "no advert ready: the notice is the answer";
    EXPECT_FALSE(game::GameAds::IsRewardAvailable("OutOfMove"));

    Online(false);
    calls = 0;
    result = true;
    game::GameAds::ShowReward([&](bool ok) { ++calls, result = ok; }, "OutOfMove", "get_3_moves", true);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
    game.Step(2);
    EXPECT_NE(game.Screen("Popup/NoNetworkPopup"), nullptr);
}

}  // namespace
