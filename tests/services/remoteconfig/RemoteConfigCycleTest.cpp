// The fetch cycle of remote configuration on a manual wall clock with a scripted service: when a
// fetch is allowed after each outcome, how received values reach the save record and the working
// values, and the framework keys.

#include "services/remoteconfig/GameRemoteConfig.h"

#include "services/remoteconfig/RemoteConfigHooks.h"
#include "tests/services/remoteconfig/CommaDecimalLocale.h"
#include "tests/support/SaveTestEnvironment.h"

#include "framework/singleton/MainThreadDispatcher.h"
#include "kits/remoteconfig/ScriptedRemoteConfig.h"
#include "monetisation/ads/AdsManager.h"

#include "engine/core/App.h"
#include "engine/io/PreferenceStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using game::GameRemoteConfig;
using kits::FetchFailureReason;
using kits::ScriptedRemoteConfig;

class RemoteConfigCycleTest : public ::testing::Test {
protected:
    RemoteConfigCycleTest() : app(Options()) {
        game::RemoteConfigHooks::Clear();
        game::RemoteConfigHooks::TrackEvent = [this](const std::string& name,
                                                     const game::RemoteConfigHooks::EventParams& params) {
            events.push_back(params.empty() ? name : name + " " + params[0].first + "=" + params[0].second);
        };
        game::MainThreadDispatcher::I();
        service = std::make_shared<ScriptedRemoteConfig>();
        remote = app.GetScene().CreateObject("GameRemoteConfig")->AddComponent<GameRemoteConfig>();
        remote->SetService(service);
    }
    ~RemoteConfigCycleTest() override {
        game::RemoteConfigHooks::Clear();
        game::MainThreadDispatcher::Clear();
    }
    static engine::AppOptions Options() {
        engine::AppOptions o;
        o.headless = true;
        return o;
    }
    void Load(const std::string& record = "") {
        remote->SetData(record);
        remote->OnAllDataLoaded();
        remote->SetDataChanged(false);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Step(1.0 / 60);
    }
    // Starts the component and runs frames until its first fetch has ended.
    void StartAndSettle() {
        Frames(10);
        ASSERT_TRUE(remote->IsInited());
        ASSERT_FALSE(remote->IsLoading());
    }
    void AdvanceSeconds(std::int64_t seconds) { env.Clock().AdvanceMs(seconds * 1000); }
    void Resume() {
        app.NotifyPause(true);
        app.NotifyPause(false);
        Frames(10);
    }

    testsupport::SaveTestEnvironment env;
    engine::App app;
    std::shared_ptr<ScriptedRemoteConfig> service;
    GameRemoteConfig* remote = nullptr;
    std::vector<std::string> events;
};

TEST_F(RemoteConfigCycleTest, TheFetchGateAfterEachOutcome) {
    const std::int64_t start = env.Clock().UtcNowMs();
    struct Case {
        const char* what;
        ScriptedRemoteConfig::Fetch first;
        std::int64_t notBefore;  // seconds after the first fetch at which a resume still does not fetch
        std::int64_t from;       // ... and from which it does
        const char* event;
    };
    const Case cases[] = {
        {"success", ScriptedRemoteConfig::Success({}), 43199, 43200, nullptr},
        {"throttled until +1000 s", ScriptedRemoteConfig::Failure(FetchFailureReason::Throttled, start + 1'000'000),
         999, 1000, "REMOTE_CONFIG_FAIL reason=Throttled"},
        {"error", ScriptedRemoteConfig::Failure(FetchFailureReason::Error), 299, 300,
         "REMOTE_CONFIG_FAIL reason=Error"},
        // A pending fetch is asked again on the error interval, not after a whole day.
        {"pending", ScriptedRemoteConfig::StillPending(), 299, 300, nullptr},
        {"invalid", ScriptedRemoteConfig::Failure(FetchFailureReason::Invalid), -1, 0,
         "REMOTE_CONFIG_FAIL reason=Invalid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        env.Clock().SetUtcMs(start);
        events.clear();
        service = std::make_shared<ScriptedRemoteConfig>();
        service->QueueFetch(c.first);
        remote = app.GetScene().CreateObject("fresh")->AddComponent<GameRemoteConfig>();
        remote->SetService(service);
        Load();
        StartAndSettle();
        EXPECT_EQ(service->FetchCount(), 1);
        EXPECT_EQ(events, c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
        if (c.notBefore >= 0) {
            AdvanceSeconds(c.notBefore);
            Resume();
            EXPECT_EQ(service->FetchCount(), 1) << "resumed " << c.notBefore << " s later";
        }
        env.Clock().SetUtcMs(start + c.from * 1000);
        Resume();
        EXPECT_EQ(service->FetchCount(), 2) << "resumed " << c.from << " s later";
        app.GetScene().DestroyImmediate(remote->gameObject());
    }
}

TEST_F(RemoteConfigCycleTest, NoSecondFetchWhileOneRunsAndNoneWithoutAcceptedDefaults) {
    Load();
    service->QueueFetch(ScriptedRemoteConfig::Success({}, 30));
    Frames(3);
    ASSERT_TRUE(remote->IsLoading());
    AdvanceSeconds(100000);
    Resume();
    EXPECT_EQ(service->FetchCount(), 1);

    auto refusing = std::make_shared<ScriptedRemoteConfig>();
    refusing->SetDefaultsAccepted(false);
    auto* other = app.GetScene().CreateObject("other")->AddComponent<GameRemoteConfig>();
    other->SetService(refusing);
    Frames(5);
    Resume();
    EXPECT_FALSE(other->IsInited());
    EXPECT_EQ(refusing->FetchCount(), 0);
}

TEST_F(RemoteConfigCycleTest, ReceivedValuesAreStoredParsedAndMarkedTheFrameAfterActivation) {
    Load();
    service->SetRemoteValues({{"skip_level", "30;4;5"},
                              {"Vibration", "false"},
                              {"level_show_sub", "12"},
                              {"daily_offer_time", "2.5"},
                              {"offer_price", "3"},
                              {"New_Level", "true"},
                              {"quest_time_open", "day;2;time;24"},
                              {"out_of_move", "6;5"}});
    Frames(10);
    const auto& r = *remote->Record();
    EXPECT_EQ(r.SkipLevel, "30;4;5");
    EXPECT_EQ(remote->StartLevelSkip(), 30);
    EXPECT_EQ(remote->SkipLevelMid(), 5);
    EXPECT_FALSE(remote->IsVibrationSwitchOn());
    EXPECT_EQ(remote->LevelShowSub(), 12);
    EXPECT_FLOAT_EQ(remote->DailyOfferTime(), 2.5f);
    EXPECT_EQ(remote->GetOfferPrice(2), 6);
    EXPECT_TRUE(remote->UseNewLevel());
    EXPECT_EQ(remote->QuestDayStartEvent(), (std::vector<int>{1}));
    EXPECT_FLOAT_EQ(remote->QuestTime(), 24);
    EXPECT_EQ(remote->GetOutOfMoveNumAds(2), 5);
    EXPECT_EQ(r.X2Reward, "24;2;24;2;2") << "keys not received keep their stored text";
    EXPECT_TRUE(remote->DataChanged());
}

TEST_F(RemoteConfigCycleTest, KeysMissingFromALaterFetchKeepTheirValueAndTheRegisteredDefaultNeverCounts) {
    Load(R"({"_StrPiggyBank":"StatusPiggyBank;Off;AB_PiggyBank;A"})");
    service->QueueFetch(ScriptedRemoteConfig::Success({{"remove_ball", "1;2;3;4"}}));
    service->QueueFetch(ScriptedRemoteConfig::Success({{"skip_level", "25"}}));
    StartAndSettle();
    EXPECT_FALSE(remote->GetValue(GameRemoteConfig::PIGGY_BANK_REMOTE)) << "a default is not a received value";
    EXPECT_EQ(service->GetValue(GameRemoteConfig::PIGGY_BANK_REMOTE).Source(), kits::ValueSource::Default);
    EXPECT_EQ(remote->Record()->_StrPiggyBank, "StatusPiggyBank;Off;AB_PiggyBank;A");
    EXPECT_FALSE(remote->StatusPiggyBank());

    AdvanceSeconds(43200);
    Resume();
    EXPECT_EQ(service->FetchCount(), 2);
    EXPECT_EQ(remote->Record()->RemoveBall, "1;2;3;4");
    EXPECT_EQ(remote->PlusBallStreakLose(), std::make_pair(3, 4));
    EXPECT_EQ(remote->StartLevelSkip(), 25);
}

TEST_F(RemoteConfigCycleTest, ReceivedValuesTheLoadWouldReplaceAreReplacedAtOnce) {
    Load(R"({"X2Reward":"12;3;6;4;5"})");
    EXPECT_EQ(remote->GetMultipleRewardWin(true), 3);
    service->SetRemoteValues({{"x2_reward", ""}, {"offer_price", "0"}, {"daily_offer_time", "-1"},
                              {"level_show_sub", "-1"}});
    StartAndSettle();
    const auto& r = *remote->Record();
    EXPECT_EQ(r.X2Reward, "24;2;24;2;2");
    EXPECT_EQ(remote->GetMultipleRewardWin(true), 2);
    EXPECT_EQ(r.OfferPrice, 1);
    EXPECT_FLOAT_EQ(r.DailyOfferTime, 4);
    EXPECT_EQ(r.LevelShowSub, 7);
}

TEST_F(RemoteConfigCycleTest, WithoutARecordTheGameKeysWaitForTheNextFetch) {
    service->SetRemoteValues({{"skip_level", "30"}});
    StartAndSettle();
    EXPECT_FALSE(remote->Record());
    EXPECT_EQ(remote->StartLevelSkip(), 21);
    EXPECT_FALSE(remote->DataChanged());
}

TEST_F(RemoteConfigCycleTest, FrameworkKeysReachTheAdvertManager) {
    auto* ads = game::AdsManager::I();
    ads->SetData("");
    Load();
    service->SetRemoteValues({{"ads_interstitial_for_reward", "true"}, {"ads_download_timeout", "99999999999"}});
    StartAndSettle();
    EXPECT_TRUE(ads->Record()->UseInterstitialForReward);
    EXPECT_EQ(ads->GetAdsDownloadTimeout(), INT_MAX);
}

TEST_F(RemoteConfigCycleTest, FirstLaunchEventOnceAndOnlyWithTheAnalyticsHub) {
    bool hub = false;
    std::vector<std::string> rules, promos;
    game::RemoteConfigHooks::IsTrackingAvailable = [&] { return hub; };
    game::RemoteConfigHooks::UpdateCustomRuleData = [&](const std::string& t) { rules.push_back(t); };
    game::RemoteConfigHooks::ReceivePromoData = [&](const std::string& t) { promos.push_back(t); };
    auto& prefs = engine::PreferenceStore::Main();
    prefs.SetInt(GameRemoteConfig::kFirstEventPreference, 1);  // the analytics hub's own bit
    Load();
    service->SetRemoteValues({{"across_promo", "[]"}});
    StartAndSettle();
    EXPECT_TRUE(events.empty()) << "no hub, no event";
    EXPECT_EQ(promos, std::vector<std::string>{"[]"});

    hub = true;
    service->SetRemoteValues({});
    for (int i = 0; i < 2; ++i) {
        AdvanceSeconds(43200);
        Resume();
    }
    EXPECT_EQ(service->FetchCount(), 3);
    EXPECT_EQ(events, std::vector<std::string>{"FIRST_LAUNCH_FIREBASE"});
    EXPECT_TRUE(rules.empty()) << "no rules were received";
    EXPECT_EQ(prefs.GetInt(GameRemoteConfig::kFirstEventPreference, 0), 3);
}

TEST_F(RemoteConfigCycleTest, ReceivedNumbersReadTheSameUnderADecimalCommaLocale) {
    testsupport::CommaDecimalLocale german;
    ASSERT_TRUE(german.Active()) << "no comma-decimal locale: ./test installs Debian's locales package for it";
    Load();
    service->SetRemoteValues({{"daily_offer_time", "2.5"}, {"offer_time_frequency", "1.5;3;0.5"}});
    StartAndSettle();
    EXPECT_FLOAT_EQ(remote->DailyOfferTime(), 2.5f);
    EXPECT_FLOAT_EQ(remote->GetOfferTimeFrequency(true), 1.5f);
    EXPECT_FLOAT_EQ(remote->GetOfferTimeFrequency(false), 0.5f);
}

}  // namespace
