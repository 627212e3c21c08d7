// The advert request engine and its kit binding, on a manual clock over the scripted mediation
// kit: unit lists, request loops, time-outs and back-off, availability caches and every show
// outcome with its one callback.

#include "monetisation/ads/MediationAdsAdapter.h"

#include "kits/ads/ScriptedAdKit.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using game::AdsType;
using game::BaseAdapterConfig;
using kits::ScriptedAdKit;
using Load = kits::ScriptedAdKit::LoadScript;
using ShowScript = kits::ScriptedAdKit::ShowScript;

// Stands in for the game side of the adapter. Most calls become a short text in events, and Count
// compares whole strings, so changing a format here makes the matching Count return 0.
class RecordingHost : public game::IAdsHost {
public:
    // Indexed by the number of the AdsType. Banner is 0, interstitial 1 and rewarded 2, so the
    // default switches on just those three and leaves app-open off until a test sets its entry.
    std::array<bool, 6> enabled{true, true, true, false, false, false};
    int remoteTimeout = -1;
    bool internet = true;
    float volume = 1;
    // Holds the volume changes in order, while volume has just the latest, so a test can tell one
    // mute and one restore from repeated calls.
    std::vector<float> volumes;
    std::vector<std::string> events;
    std::vector<double> downloaded[6];

    bool IsAdEnabled(AdsType t) const override { return enabled[std::size_t(t)]; }
    int GetAdsDownloadTimeout() const override { return remoteTimeout; }
    void OnAdsShowSuccess(AdsType t) override { events.push_back(fmt::format("impression {}", int(t))); }
    bool DelayHasInternet() override { return internet; }
    void SetListenerVolume(float v) override {
        volume = v;
        volumes.push_back(v);
    }
    void OnFullScreenAdsShown() override { events.push_back("fullscreen shown"); }
    void OnBannerAdsChanged(bool shown) override { events.push_back(shown ? "banner on" : "banner off"); }
    void TrackAdsDownloaded(AdsType t, double s) override { downloaded[int(t)].push_back(s); }
    void TrackAdsDownloadFail(AdsType t, const std::string& code, const std::string&) override {
        events.push_back(fmt::format("loadfail {} {}", int(t), code));
    }
    // The message is part of the text here, unlike for load failures. Code -1 with an empty
    // message gives "showfail 1 -1 ", and the expected string must carry that trailing space.
    void TrackAdsShowFail(AdsType t, const std::string& code, const std::string& message) override {
        events.push_back(fmt::format("showfail {} {} {}", int(t), code, message));
    }
    void TrackAdsClick(AdsType t) override { events.push_back(fmt::format("click {}", int(t))); }
    void TrackAdsRevenue(AdsType t, double revenue, const std::string& network, const std::string& currency) override {
        events.push_back(fmt::format("revenue {} {} {} {}", int(t), revenue, network, currency));
    }
    int Count(const std::string& e) const { return int(std::count(events.begin(), events.end(), e)); }
};

// One id per type and no placements, so each switched-on type gets a single high-priority unit and
// the low-priority list stays empty. Tests that need further units put more ids in one string, as
// in "R1;R2".
BaseAdapterConfig Config() {
    BaseAdapterConfig c;
    c.Android.BannerlId = "B1";
    c.Android.InterstitialId = "I1";
    c.Android.RewardedVideoId = "R1";
    c.Android.AppOpenId = "A1";
    return c;
}

class AdsEngineTest : public ::testing::Test {
protected:
    // The host is attached before Init, since the unit lists depend on its switches. The one frame
    // at the end lets the kit report that it started; with a startAfter of 0.5 that frame is still
    // too early.
    void Make(BaseAdapterConfig config = Config()) {
        adapter = std::make_unique<game::MediationAdsAdapter>(kit);
        adapter->AttachHost(&host);
        adapter->Init(config);
        Frame();
    }
    // Scaled and real time move together here; a test that needs them to differ fills in the clock
    // by hand. Nothing in this fixture updates the kit directly, so its scripted events come out
    // through the adapter's Update.
    void Frame() {
        clock.frame += 1;
        clock.dt = kDt;
        clock.scaled += kDt;
        clock.real += kDt;
        adapter->Update(clock);
    }
    void Run(double seconds) {
        // Rounded, because a quotient such as 0.6 / kDt may land just below 36 and a plain cast
        // would then lose a frame. Run(0.98) is 58.8 and steps 59 frames.
        const int frames = int(std::lround(seconds / kDt));
        for (int i = 0; i < frames; ++i) Frame();
    }
    // Tests the condition before each frame and once more after the last, so a condition that
    // already holds costs no frame and one met in the final frame still counts.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
        for (int i = 0; i < int(maxSeconds / kDt); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    // Starts the loops and lets every unit load once.
    void StartAndLoad() {
        adapter->StartAdsThread();
        // The 6 s cover the longest start delay, that of the banner loop when app-open is on, and
        // defaultLoad.after adds the time of the load itself. By then the earlier units have also
        // been ready for the 1 s that a show needs.
        Run(kit->defaultLoad.after + 6);
    }
    // The callback of a show, counted.
    struct Answer {
        // Separates no answer from a doubled one; value alone could not, since a second call just
        // overwrites it.
        int calls = 0;
        std::optional<bool> value;
    };
    // The callback holds a reference, so the Answer has to stay alive until the show has answered.
    game::BaseAdsAdapter::Callback Into(Answer& a) {
        return [&a](bool v) {
            ++a.calls;
            a.value = v;
        };
    }

    static constexpr double kDt = 1.0 / 60.0;
    std::shared_ptr<ScriptedAdKit> kit = std::make_shared<ScriptedAdKit>();
    // The adapter is given the address of host, so host is declared first and destroyed after it.
    // Assigning a new RecordingHost inside a test loop keeps that address valid.
    RecordingHost host;
    std::unique_ptr<game::MediationAdsAdapter> adapter;
    game::AdsClock clock;
};

// ---- start-up and unit lists --------------------------------------------------------------

TEST_F(AdsEngineTest, TheUnitListsWaitForTheKitAndFollowTheirPriority) {
    kit->startAfter = 0.5;
    BaseAdapterConfig c = Config();
    c.Android.RewardedVideoId = "R1;R2;R3";
    c.Android.InterstitialId = "I1;I2";
    // Read as pairs of place and id, so shop gives RP1 and spin gives RP2. First pairs come first
    // across the types: RP1, IP1, then RP2, R2. Position two of the plain ids then adds just I2,
    // because R2 already exists, and position three adds R3.
    c.Android.placementConfig[int(AdsType::RewardedVideo)] = "shop;RP1;spin;RP2";
    c.Android.placementConfig[int(AdsType::Interstitial)] = "win;IP1;dup;R2";
    host.enabled[int(AdsType::AppOpen)] = true;
    Make(c);
    EXPECT_FALSE(adapter->IsInited()) << "nothing before the kit reports started";
    Run(0.6);
    ASSERT_TRUE(adapter->IsInited());
    auto ids = [](const std::vector<game::AdStatusHandler*>& list) {
        std::vector<std::string> out;
        for (auto* u : list) out.push_back(u->_Id);
        return out;
    };
    // The fixed type order: app-open, rewarded, offerwall, interstitial, banner, interstitial-rewarded.
    EXPECT_EQ(ids(adapter->HighPriorityList()), (std::vector<std::string>{"A1", "R1", "I1", "B1"}));
    // Placement pairs by pair number, then the later ids by position; a known id is not made twice.
    EXPECT_EQ(ids(adapter->LowPriorityList()), (std::vector<std::string>{"RP1", "IP1", "RP2", "R2", "I2", "R3"}));
    // R2 was first named by an interstitial placement: it is that placement's unit, not a
    // default rewarded one.
    EXPECT_EQ(ids(adapter->DefaultList(AdsType::RewardedVideo)), (std::vector<std::string>{"R1", "R3"}));
    EXPECT_EQ(ids(adapter->DefaultList(AdsType::Interstitial)), (std::vector<std::string>{"I1", "I2"}));
    EXPECT_EQ(adapter->Unit("R2")->_Type, AdsType::Interstitial);
}

TEST_F(AdsEngineTest, ADisabledTypeGetsNoUnitsAndATypeWithoutIdsNoLoop) {
    host.enabled[int(AdsType::Banner)] = false;
    BaseAdapterConfig c = Config();
    c.Android.InterstitialId = "";
    Make(c);
    EXPECT_EQ(adapter->Unit("B1"), nullptr);
    EXPECT_EQ(adapter->Unit("A1"), nullptr) << "app-open is off by default";
    StartAndLoad();
    EXPECT_TRUE(kit->LoadTimes("B1").empty());
    // A loaded unit is not requested again while it stays available, hence one load in the whole
    // run.
    EXPECT_EQ(kit->LoadTimes("R1").size(), 1u);
}

TEST_F(AdsEngineTest, LoopsStartAfterTheirDelays) {
    struct Case {
        bool appOpen;
        std::vector<std::pair<const char*, double>> firstLoads;
    };
    // Delays are in seconds after StartAdsThread. With app-open on, that type goes first and the
    // others move back by 4 s, so rewarded goes from 0 to 4.
    const Case cases[] = {
        {false, {{"R1", 0}, {"I1", 1}, {"B1", 2}}},
        {true, {{"A1", 0}, {"R1", 4}, {"I1", 5}, {"B1", 6}}},
    };
    for (const Case& c : cases) {
        kit = std::make_shared<ScriptedAdKit>();
        host = RecordingHost{};
        host.enabled[int(AdsType::AppOpen)] = c.appOpen;
        clock = {};
        Make();
        const double started = clock.scaled;
        adapter->StartAdsThread();
        adapter->StartAdsThread();  // a second call changes nothing
        Run(8);
        for (auto [unit, delay] : c.firstLoads) {
            auto times = kit->LoadTimes(unit);
            ASSERT_EQ(times.size(), 1u) << unit << " app-open " << c.appOpen;
            EXPECT_NEAR(times[0] - started, delay, 2 * kDt) << unit << " app-open " << c.appOpen;
        }
    }
}

// ---- request loop ---------------------------------------------------------------------------

TEST_F(AdsEngineTest, FailedLoadsBackOffThreeFiveSevenNineNineAndASuccessResets) {
    Make();
    // Scripts are used up one per load, in this order: loads 1 to 5 fail, load 6 fills, and load
    // 7, made after the show, fails again.
    for (int i = 0; i < 5; ++i) kit->ScriptLoad("R1", Load::Fail(0));
    kit->ScriptLoad("R1", Load::Fill(0));
    kit->ScriptLoad("R1", Load::Fail(0));
    adapter->StartAdsThread();
    // With about three frames of overhead per gap the sixth load goes out near 33.25 s, so the
    // extra second leaves room for it.
    Run(3 + 5 + 7 + 9 + 9 + 1);
    // Reset: the unit is loaded; showing it makes it unavailable and the loop loads it again.
    auto times = kit->LoadTimes("R1");
    ASSERT_EQ(times.size(), 6u);
    const double expected[] = {3, 5, 7, 9, 9};
    // Each gap is the wait plus the few frames the loop steps through (answer, wake, retry).
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(times[i + 1] - times[i], expected[i] + 3 * kDt, 2 * kDt) << "gap " << i;
    EXPECT_EQ(host.Count("loadfail 2 NO_FILL"), 5);
    ASSERT_EQ(host.downloaded[int(AdsType::RewardedVideo)].size(), 1u);

    Answer a;
    // A unit can be shown after 1.0 s of being ready, and the fill is more recent than that.
    Run(1.1);
    ASSERT_TRUE(adapter->ShowAdsReward(Into(a), {}));
    ASSERT_TRUE(RunUntil([&] { return a.calls > 0; }, 5));
    Run(1);
    // After the success the next failure waits the first step again.
    times = kit->LoadTimes("R1");
    ASSERT_EQ(times.size(), 7u);
    // Enough for a 3 s wait and its few frames, but far short of the 9 s that would follow if the
    // fill had not reset the steps.
    Run(3.2);
    times = kit->LoadTimes("R1");
    ASSERT_EQ(times.size(), 8u);
    EXPECT_NEAR(times[7] - times[6], 3 + 3 * kDt, 2 * kDt);
}

TEST_F(AdsEngineTest, TheRemoteLoadTimeOutCountsOnlyAboveThirtySeconds) {
    struct Case {
        int remote;
        double timeout;
    };
    // 30 is ignored and gives the default of 180 s, while 31 is used as it is, so the bound is
    // strict. -1 falls back to the default too.
    for (Case c : {Case{30, 180}, Case{31, 31}, Case{-1, 180}}) {
        kit = std::make_shared<ScriptedAdKit>();
        host = RecordingHost{};
        host.remoteTimeout = c.remote;
        clock = {};
        Make();
        kit->ScriptLoad("R1", Load::Hang());
        adapter->StartAdsThread();
        const double start = clock.scaled;
        ASSERT_TRUE(RunUntil([&] { return host.Count("loadfail 2 timeout") > 0; }, 200)) << c.remote;
        EXPECT_NEAR(clock.scaled - start, c.timeout, 3 * kDt) << c.remote;
        EXPECT_LE(kit->MostLoadsInFlight(kits::AdFormat::Rewarded), 1);
    }
}

TEST_F(AdsEngineTest, ASinglePreferredUnitThatFailedIsTriedAgainWithNoOtherUnits) {
    Make();  // no low-priority units at all
    kit->ScriptLoad("R1", Load::Fail(0));
    adapter->StartAdsThread();
    Run(4);
    // Load two uses the default script and fills, so no third follows within the 4 s.
    EXPECT_EQ(kit->LoadTimes("R1").size(), 2u) << "retried after the back-off";
}

TEST_F(AdsEngineTest, AnAnswerForAnotherUnitFreesTheSlot) {
    BaseAdapterConfig c = Config();
    c.Android.RewardedVideoId = "R1;R2";
    Make(c);
    kit->ScriptLoad("R1", Load::Hang());
    // The first hang holds the download slot. The second is for the request the loop makes once
    // the slot is free, so that R1 is the current download again when the test checks it.
    kit->ScriptLoad("R1", Load::Hang());
    adapter->StartAdsThread();
    Run(0.2);
    ASSERT_EQ(adapter->GetCurrentDownload(AdsType::RewardedVideo), adapter->Unit("R1"));
    // A late answer about R2 (say from a load that had timed out) frees the slot, and the loop
    // goes on with the preferred unit.
    kit->ScriptLoad("R2", Load::Fill(0));
    // Goes straight to the kit, past the adapter, which then hears an answer it did not ask for
    // while R1 is still in its slot.
    kit->Load(kits::AdFormat::Rewarded, "R2");
    Run(0.2);
    EXPECT_TRUE(adapter->Unit("R2")->_Available);
    EXPECT_EQ(kit->LoadTimes("R1").size(), 2u);
    EXPECT_EQ(adapter->GetCurrentDownload(AdsType::RewardedVideo), adapter->Unit("R1"));
    // An answer about a unit nobody knows changes nothing.
    kit->ScriptLoad("ZZ", Load::Fill(0));
    kit->Load(kits::AdFormat::Rewarded, "ZZ");
    Run(0.2);
    EXPECT_EQ(adapter->Unit("ZZ"), nullptr);
    EXPECT_EQ(adapter->GetCurrentDownload(AdsType::RewardedVideo), adapter->Unit("R1"));
}

// ---- availability cache -------------------------------------------------------------------

TEST_F(AdsEngineTest, AvailabilityIsCachedAndNeedsTheSafeTime) {
    Make();
    adapter->StartAdsThread();
    ASSERT_TRUE(RunUntil([&] { return adapter->Unit("R1")->_Available; }, 3));
    EXPECT_FALSE(adapter->IsRewardAdAvailable({})) << "not before 1.0 s of being ready";
    // These 59 frames, about 0.983 s, stay under the 1.0 s limit; the 3 frames of the next run
    // take it to about 1.033 s.
    Run(0.98);
    EXPECT_FALSE(adapter->IsRewardAdAvailable({}));
    Run(0.05);
    EXPECT_TRUE(adapter->IsRewardAdAvailable({}));
    // The advert expires silently: the cache answers for up to 5 s, then the kit is asked again.
    kit->SetReady("R1", false);
    game::AdStatusHandler* unit = adapter->Unit("R1");
    const double checked = unit->mLastCheckTime;
    // Brings the clock to 4.0 s after the last poll, whenever that was. The 1.2 s further on make
    // 5.2, past the 5 s for which a positive answer is kept.
    Run(4.0 - (clock.scaled - checked));
    EXPECT_TRUE(unit->IsAvailable(clock.scaled, 0)) << "within 5 s of the last poll";
    Run(1.2);
    EXPECT_FALSE(unit->IsAvailable(clock.scaled, 0)) << "polled again after 5 s";
    // A missing unit is asked again after 1 s.
    game::AdStatusHandler missing(AdsType::Interstitial, "I9");
    // Used without an adapter, with the time passed in by hand. mLastCheckTime moves when a poll
    // is made: 10.9 is 0.9 s after the poll at 10 and reuses its answer, 11.1 is 1.1 s after it
    // and polls again.
    EXPECT_FALSE(missing.IsAvailable(10, 0));
    EXPECT_DOUBLE_EQ(missing.mLastCheckTime, 10);
    missing.IsAvailable(10.9, 0);
    EXPECT_DOUBLE_EQ(missing.mLastCheckTime, 10);
    missing.IsAvailable(11.1, 0);
    EXPECT_DOUBLE_EQ(missing.mLastCheckTime, 11.1);
}

// ---- shows ----------------------------------------------------------------------------------

TEST_F(AdsEngineTest, RewardedOutcomesCallBackOnceWithTheRightValue) {
    struct Case {
        const char* what;
        ShowScript script;
        bool expected;
        double atMost;  // seconds after the show
    };
    // Comes on screen at 0.1 s and closes 1.0 s later, at 1.1. rewardAfter counts from the
    // display, so 1.5 puts the reward at 1.6 s.
    ShowScript late = ShowScript::Watched(0.1, 1.0);
    late.rewardAfter = 1.5;  // 0.5 s after the close
    ShowScript tooLate = ShowScript::Watched(0.1, 1.0);
    tooLate.rewardAfter = 2.2;  // 1.2 s after the close
    ShowScript failed = ShowScript::DisplayFails(kits::AdKitError{"E42", "broken"});
    // After a close the engine waits 1.0 s for the reward, so a close at 1.1 s without one answers
    // false near 2.1, inside the 2.2 allowed. The last row ends through the 7 s display time-out.
    const Case cases[] = {
        {"reward before the close", ShowScript::Watched(0.1, 1.0), true, 1.2},
        {"reward 0.5 s after the close", late, true, 1.7},
        {"reward 1.2 s after the close", tooLate, false, 2.2},
        {"closed early", ShowScript::ClosedEarly(0.1, 1.0), false, 2.2},
        {"display failed", failed, false, 0.2},
        {"never displayed", ShowScript::NeverDisplays(), false, 7.6},
    };
    for (const Case& c : cases) {
        kit = std::make_shared<ScriptedAdKit>();
        host = RecordingHost{};
        clock = {};
        Make();
        StartAndLoad();
        kit->ScriptShow("R1", c.script);
        Answer a;
        const double start = clock.real;
        ASSERT_TRUE(adapter->ShowAdsReward(Into(a), {})) << c.what;
        EXPECT_TRUE(adapter->FullscreenAdShowing()) << c.what;
        ASSERT_TRUE(RunUntil([&] { return a.calls > 0; }, 10)) << c.what;
        EXPECT_LE(clock.real - start, c.atMost + 2 * kDt) << c.what;
        EXPECT_EQ(a.value, c.expected) << c.what;
        // Leaves time for late events. In the row whose reward comes at 2.3 s, false has already
        // been answered, and the reward must not cause a second call.
        Run(4);
        EXPECT_EQ(a.calls, 1) << c.what;
        EXPECT_FALSE(adapter->FullscreenAdShowing()) << c.what;
        EXPECT_FLOAT_EQ(host.volume, 1.0f) << c.what;
    }
}

TEST_F(AdsEngineTest, TheDisplayTimeOutNeedsSevenSecondsAndNinetyFrames) {
    Make();
    StartAndLoad();
    kit->ScriptShow("I1", ShowScript::NeverDisplays());
    Answer a;
    ASSERT_TRUE(adapter->ShowAdsInterstitial(Into(a), {}));
    // Seven seconds pass in a few long frames: the frame budget still holds the show.
    for (int i = 0; i < 8; ++i) {
        clock.frame += 1;
        clock.real += 1.0;
        clock.scaled += 1.0 / 3.0;
        clock.dt = 1.0 / 3.0;
        adapter->Update(clock);
    }
    EXPECT_EQ(a.calls, 0);
    // The loop above added 8 s of real time in just 8 frames. These 91 bring the total to 99, past
    // the budget of 90, and the show is given up.
    Run(90 * kDt + kDt);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(a.value, false);
    EXPECT_EQ(host.Count("showfail 1 -1 "), 1);
}

TEST_F(AdsEngineTest, ALateEventOfAnOldAdvertDoesNotAnswerANewShow) {
    BaseAdapterConfig c = Config();
    c.Android.InterstitialId = "I1;I2";
    Make(c);
    StartAndLoad();
    // Counted from the first show: I1 is given up near 7 s, I2 is asked for at 7.6, I1 appears at
    // 9.0 and closes at 9.5, I2 appears at 10.6 and closes at 12.6. The check at 9.6 thus falls
    // after the old close and before I2 is on screen.
    ShowScript slow = ShowScript::Watched(9.0, 0.5);  // comes on screen after the time-out
    kit->ScriptShow("I1", slow);
    Answer first;
    ASSERT_TRUE(adapter->ShowAdsInterstitial(Into(first), "I1"));
    Run(7.6);
    ASSERT_EQ(first.calls, 1);
    EXPECT_EQ(first.value, false);
    kit->ScriptShow("I2", ShowScript::Watched(3.0, 2.0));
    Answer second;
    ASSERT_TRUE(adapter->ShowAdsInterstitial(Into(second), "I2"));
    Run(2.0);  // the old advert is displayed and hidden meanwhile
    EXPECT_EQ(second.calls, 0) << "the old advert's close is not the new one's";
    EXPECT_TRUE(adapter->FullscreenAdShowing());
    ASSERT_TRUE(RunUntil([&] { return second.calls > 0; }, 5));
    EXPECT_EQ(second.value, true);
    EXPECT_EQ(first.calls, 1);
}

TEST_F(AdsEngineTest, ARewardedShowStartedInsideTheCallbackKeepsItsOwnCallback) {
    BaseAdapterConfig c = Config();
    c.Android.RewardedVideoId = "R1;R2";
    Make(c);
    StartAndLoad();
    Run(6);
    ASSERT_TRUE(adapter->IsRewardAdAvailable("R2"));
    Answer second;
    bool started = false;
    ASSERT_TRUE(adapter->ShowAdsReward(
        [&](bool) {
            // If the engine cleared its stored callback after calling it, it would wipe the one
            // set here and second would stay unanswered.
            started = adapter->ShowAdsReward(Into(second), "R2");
        },
        "R1"));
    ASSERT_TRUE(RunUntil([&] { return started; }, 5));
    ASSERT_TRUE(RunUntil([&] { return second.calls > 0; }, 5));
    EXPECT_EQ(second.value, true);
}

TEST_F(AdsEngineTest, TheInterstitialCallbackRunsWhileTheAdvertStillCountsAsUp) {
    Make();
    StartAndLoad();
    std::optional<bool> upInside;
    ASSERT_TRUE(adapter->ShowAdsInterstitial([&](bool) { upInside = adapter->FullscreenAdShowing(); }, {}));
    ASSERT_TRUE(RunUntil([&] { return upInside.has_value(); }, 5));
    EXPECT_TRUE(*upInside);
    // RunUntil returns without another frame, so the flag has come down in the same frame as the
    // callback.
    EXPECT_FALSE(adapter->FullscreenAdShowing());
}

TEST_F(AdsEngineTest, AnAppOpenAdvertThatNeverShowsIsGivenUp) {
    host.enabled[int(AdsType::AppOpen)] = true;
    Make();
    StartAndLoad();
    kit->ScriptShow("A1", ShowScript::NeverDisplays());
    Answer a;
    ASSERT_TRUE(adapter->ShowAdAppOpen(Into(a), {}));
    Run(8);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(a.value, false);
    EXPECT_FALSE(adapter->FullscreenAdShowing()) << "the loops and later shows are not blocked for good";
    EXPECT_FLOAT_EQ(host.volume, 1.0f);
}

TEST_F(AdsEngineTest, ADisplayedAdvertMutesReportsAndCountsClicksAndRevenue) {
    Make();
    StartAndLoad();
    ShowScript s = ShowScript::Watched(0.1, 1.0);
    s.click = true;
    s.revenue = kits::AdKitInfo{"house", 0.25};
    kit->ScriptShow("R1", s);
    Answer a;
    ASSERT_TRUE(adapter->ShowAdsReward(Into(a), {}));
    // Lies between the display at 0.1 s and the close at 1.1 s, so the sound is still off.
    Run(0.3);
    EXPECT_FLOAT_EQ(host.volume, 0.0f);
    EXPECT_EQ(host.Count("fullscreen shown"), 1);
    EXPECT_EQ(host.Count("impression 2"), 1);
    EXPECT_EQ(host.Count("click 2"), 1);
    EXPECT_EQ(host.Count("revenue 2 0.25 house USD"), 1);
    ASSERT_TRUE(RunUntil([&] { return a.calls > 0; }, 3));
    EXPECT_EQ(host.volumes, (std::vector<float>{0, 1}));
}

TEST_F(AdsEngineTest, ABannerAskedForBeforeItLoadedShowsOnceItLoads) {
    Make();
    // Position and wish to show are both given before any load, so the adapter has to remember
    // them. The banner loop starts 2 s after StartAdsThread, which the 3 s run covers.
    adapter->SetBannerPosition(game::BannerPosition::TopRight);
    adapter->ShowAdsBanner();
    EXPECT_EQ(host.Count("banner on"), 0);
    adapter->StartAdsThread();
    Run(3);
    EXPECT_EQ(kit->BannerPosition("B1"), kits::AdViewPosition::TopRight);
    EXPECT_TRUE(kit->BannerShown("B1"));
    EXPECT_EQ(host.Count("banner on"), 1);
    adapter->HideAdsBanner();
    EXPECT_FALSE(kit->BannerShown("B1"));
}

TEST_F(AdsEngineTest, BannerPositionsMapToTheKitsPositions) {
    using P = kits::AdViewPosition;
    using B = game::BannerPosition;
    // The last row casts a number outside the enum and expects bottom centre as the fallback.
    const std::pair<B, P> table[] = {{B::Top, P::TopCenter},       {B::Bottom, P::BottomCenter}, {B::TopLeft, P::TopLeft},
                                     {B::TopRight, P::TopRight},   {B::BottomLeft, P::BottomLeft}, {B::BottomRight, P::BottomRight},
                                     {B::Center, P::Centered},     {B::CenterLeft, P::CenterLeft}, {B::CenterRight, P::CenterRight},
                                     {B(42), P::BottomCenter}};
    for (auto [ours, theirs] : table) EXPECT_EQ(game::MediationAdsAdapter::AdapterBannerPosition(ours), theirs) << int(ours);
}

TEST_F(AdsEngineTest, MuteGoesToTheKitOnceItStarted) {
    kit->startAfter = 1.0;
    // Built by hand instead of with Make, because SetMute has to come before Init here.
    adapter = std::make_unique<game::MediationAdsAdapter>(kit);
    adapter->AttachHost(&host);
    adapter->SetMute(true);
    adapter->Init(Config());
    EXPECT_FALSE(kit->Muted());
    Run(1.1);
    EXPECT_TRUE(kit->Muted());
    adapter->SetMute(false);
    EXPECT_FALSE(kit->Muted());
}

TEST(ScriptedAdKitTest, EventsNeverArriveInsideTheCommand) {
    ScriptedAdKit kit;
    int loaded = 0;
    kits::AdKitListener l;
    l.loaded = [&](kits::AdFormat, const std::string&) { ++loaded; };
    kit.SetListener(l);
    kit.ScriptLoad("X", Load::Fill(0));
    // Even a fill with no delay waits for Update, so whoever calls Load can finish setting its own
    // state before the answer arrives.
    kit.Load(kits::AdFormat::Interstitial, "X");
    EXPECT_EQ(loaded, 0);
    kit.Update(0);
    EXPECT_EQ(loaded, 1);
}

}  // namespace
