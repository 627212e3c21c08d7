// The advert facade: when an interstitial is asked for, and how a rewarded request answers.

#include "monetisation/ads/GameAds.h"

#include "state/GlobalInfo.h"
#include "framework/ui/CanvasManager.h"
#include "gameplay/board/LevelManager.h"
#include "monetisation/ads/AdsManager.h"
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
        // A static hook that captures this fixture, so TearDown has to clear it; otherwise it
        // would point at a destroyed object in the next test.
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
        // An advert counts as shown when the network's list has grown during the call. The answer
        // is expected inside the call too, which is why calls is checked without stepping the
        // game.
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
    // True means that the caller may go on, not that an advert was seen. The limit is strict: 30.0
    // s shows nothing and 30.1 s does.
    EXPECT_EQ(Inter("pause_replay", &showed), true);
    EXPECT_FALSE(showed);
    playTime = 30.1f;
    EXPECT_EQ(Inter("pause_replay", &showed), true);
    EXPECT_TRUE(showed);
}

TEST_F(GameAdsTest, ShortLevelsAlternateWithoutRemoteOrder) {
    bool showed = true;
    playTime = 40;
    // At 40 s the level is short, so nothing shows and the flag is set. The next transition uses
    // the flag up and shows. At 120 s the play time alone is enough, and the flag stays clear.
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
    // From level 1, one transition in three: of five, the first and the fourth show. Play time is
    // 0 throughout, so a count order does not look at it.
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
    // Play time is 0 here, so these places depend on neither the time limits nor the force flag.
    for (const char* where : {"win_quit", "lose_quit", "pause_quit", "interrupt"}) {
        bool showed = false;
        EXPECT_EQ(Inter(where, &showed), true) << where;
        EXPECT_TRUE(showed) << where;
    }
    // The two refusals are kept apart: first online with no advert ready, then offline with one
    // ready.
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
    // The switch sits in a shared object, so it is put back for whatever runs next.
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

    // rewardedReady is still false, yet this request answers where the one before stayed silent.
    // The network check therefore has to come before the check for a ready advert.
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

namespace {

// The pacing of the level transitions: location x play time x the force flag x the remote order.
TEST_F(GameAdsTest, PacingTable) {
    struct Case {
        const char* location;
        float playTime;
        bool flag;
        const char* order;  // the remote order: "" none, "1;time_60" a time limit, "1;3" a count
        bool shows;
        bool flagAfter;
    };
    // With the flag clear, win and replay transitions need more than 100 s, or more than the 60 s
    // of a time entry. Falling short sets the flag and showing clears it. Pause replay keeps its
    // own 30 s limit, and the quit places leave the flag as it was.
    const Case cases[] = {
        {"pause_replay", 30.0f, false, "", false, false},
        {"pause_replay", 30.1f, false, "", true, false},
        {"pause_replay", 30.0f, true, "", false, true},  // the flag is not this location's
        {"win_next", 100.0f, false, "", false, true},
        {"win_next", 100.1f, false, "", true, false},
        {"win_replay", 30.0f, true, "", true, false},
        {"lose_replay", 100.0f, true, "", true, false},
        {"lose_replay", 100.1f, true, "", true, false},
        {"win_quit", 0.0f, false, "", true, false},
        {"lose_quit", 0.0f, true, "", true, true},
        {"interrupt", 30.0f, false, "", true, false},
        // A time entry of 60 s from level 1.
        {"win_next", 60.0f, false, "1;time_60", false, true},
        {"win_next", 60.1f, false, "1;time_60", true, false},
        {"win_next", 30.0f, true, "1;time_60", true, false},
        // A count entry: the first counted transition of a run shows, the flag is left alone.
        {"win_next", 500.0f, true, "1;3", true, true},
        {"pause_replay", 30.1f, false, "1;3", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.location) + " " + std::to_string(c.playTime) + " flag " + std::to_string(c.flag) +
                     " order '" + c.order + "'");
        // Starts the transition count afresh, so that the transition in a "1;3" row is the first
        // of its run. The adapter is set again after each Reset.
        game::GameAds::Reset();
        game::GameAds::SetAdapter(ads);
        game::GameRemoteConfig* remote = game::GameRemoteConfig::I();
        // The raw string ends inside the open quote of the value; the order and the closing
        // characters complete it, as in {"AdsInterOrder":"1;3"}.
        remote->SetData(std::string(R"({"AdsInterOrder":")") + c.order + "\"}");
        remote->OnAllDataLoaded();
        ASSERT_EQ(remote->UseAdsInterOrder(), std::string(c.order).size() > 0);
        playTime = c.playTime;
        game::GameAds::sIsForceShowAdsInter = c.flag;
        bool showed = false;
        const auto answer = Inter(c.location, &showed);
        EXPECT_EQ(showed, c.shows);
        EXPECT_EQ(answer, true);  // shown and closed, or not asked for: both answer true
        EXPECT_EQ(game::GameAds::sIsForceShowAdsInter, c.flagAfter);
    }
}

TEST_F(GameAdsTest, AnOrderOfThreeAtLevelTwelveShowsTheFirstAndEveryThirdAfter) {
    game::GameRemoteConfig* remote = game::GameRemoteConfig::I();
    remote->SetData(R"({"AdsInterOrder":"10;3"})");
    remote->OnAllDataLoaded();
    // The index counts from 0, so 11 is level 12, which lies above the 10 where this order begins.
    game::LevelManager::I()->LevelIndex = 11;
    ASSERT_EQ(game::LevelManager::I()->LevelView(), 12);
    std::vector<bool> pattern;
    for (int i = 0; i < 4; ++i) {
        bool showed = false;
        Inter("lose_replay", &showed);
        pattern.push_back(showed);
    }
    EXPECT_EQ(pattern, (std::vector<bool>{true, false, false, true}));
    // Below the first entry nothing shows, though the count still grows.
    game::LevelManager::I()->LevelIndex = 3;
    // Index 3 is level 4, below the order's first level. The count is read before the request
    // because it moves on even when nothing shows.
    const int count = game::GameAds::sInterstitialCount;
    bool showed = true;
    Inter("win_next", &showed);
    EXPECT_FALSE(showed);
    EXPECT_EQ(game::GameAds::sInterstitialCount, count + 1);
}

TEST_F(GameAdsTest, APlayerWhoRemovedAdvertsHearsFalseOnlyWhenTheRulesAskForOne) {
    // Adverts removed: the rules still decide, and a decided advert answers false.
    game::AdsManager::I()->PurchaseRemoveAds();
    bool showed = true;
    // Too short for a level transition, so the first request is not asked for and answers true.
    // Quitting has no time limit, so the second one is asked for and meets the removal.
    playTime = 10;
    EXPECT_EQ(Inter("win_next", &showed), true) << "not asked for: true";
    EXPECT_FALSE(showed);
    EXPECT_EQ(Inter("win_quit", &showed), false) << "asked for but removed: false";
    EXPECT_FALSE(showed);
}

}  // namespace
