// The hub: sinks, readiness, the deferred queue and its preference, first launch, the first-run
// user properties and the identifier parameters.

#include "TrackingTestSupport.h"

#include "engine/io/JsonRecord.h"

#include <fmt/format.h>

#include <gtest/gtest.h>

namespace {

using game::TrackingManager;
using game::TrackingParams;
using trackingtest::KitValue;

// The product kit starts unavailable, so events wait in the queue until a test calls
// product.SetAvailable(true).
class HubNotReady : public trackingtest::TrackingFixture {
protected:
    HubNotReady() : TrackingFixture(/*productAvailable=*/false) {}
};

// FIRST_LAUNCH from the hub's start plus E1 to E50 make 51 records, one over the cap, so the
// oldest, FIRST_LAUNCH, is the one lost.
TEST_F(HubNotReady, FiftyOneEventsBeforeReadinessKeepTheNewestFiftyAndReplayThemInOrderWithTheirTypes) {
    StartHub();
    ASSERT_EQ(hub->OfflineEvents().events.size(), 1u);
    EXPECT_EQ(hub->OfflineEvents().events[0].eName, "FIRST_LAUNCH");
    for (int i = 1; i <= 50; ++i)
        hub->TrackEvent(fmt::format("E{}", i), TrackingParams{{"i", std::int32_t{i}},
                                                                {"f", 0.25f * static_cast<float>(i)},
                                                                {"b", i % 2 == 0},
                                                                {"s", std::string("x")}});
    ASSERT_EQ(hub->OfflineEvents().events.size(), 50u);
    // Frames alone must not make the hub ready while the kit is unavailable, and nothing may leak
    // to the sink.
    Step(3);
    EXPECT_FALSE(hub->IsTrackingReady());
    EXPECT_TRUE(product.events.empty());

    product.SetAvailable(true);
    Step(3);
    ASSERT_TRUE(hub->IsTrackingReady());
    EXPECT_TRUE(hub->OfflineEvents().events.empty());

    // The sink's login comes first, then the queue in order; FIRST_LAUNCH was pushed out.
    std::vector<std::string> expected{"login"};
    for (int i = 1; i <= 50; ++i) expected.push_back(fmt::format("E{}", i));
    // The full list is compared, so a lost, repeated or reordered event shows up as well as a
    // missing one.
    EXPECT_EQ(product.EventNames(), expected);

    // E7 traces the types: the 32-bit int reaches the kit as a 64-bit 7, the float 0.25 * 7 as the
    // double 1.75, which is exact in binary, and the bool (7 is odd) as the text "False", because
    // the queue files bools as text. The two identifiers were not in the caller's set; they are
    // present once the event has been replayed.
    const auto* e7 = Last("E7");
    EXPECT_EQ(KitValue<std::int64_t>(e7, "i"), 7);
    EXPECT_EQ(KitValue<double>(e7, "f"), 1.75);
    EXPECT_EQ(KitValue<std::string>(e7, "b"), "False");
    EXPECT_EQ(KitValue<std::string>(e7, "s"), "x");
    EXPECT_EQ(KitValue<std::string>(e7, "af_firebase_id"), "scripted-installation-id");
    EXPECT_EQ(KitValue<std::string>(e7, "appsflyer_id"), "scripted-attribution-id");
}

TEST_F(HubNotReady, AFailedIdentifierRequestKeepsTheHubQueuingForTheRestOfTheRun) {
    // The kit itself is available here; only the request for its identifier fails. Readiness
    // depends on that identifier, so events go on being queued and do not reach the kit.
    product.SetIdMode(kits::ScriptedProductAnalytics::IdMode::Fail);
    product.SetAvailable(true);
    StartHub();
    Step(5);
    EXPECT_FALSE(hub->IsTrackingReady());
    hub->TrackEvent("LATER");
    EXPECT_EQ(hub->OfflineEvents().events.back().eName, "LATER");
    EXPECT_EQ(product.Last("LATER"), nullptr);
}

TEST_F(HubNotReady, TheQueueSurvivesARestartThroughItsPreferenceAndIsReplayedThen) {
    StartHub();
    // 1 << 40 is 1099511627776, too large for 32 bits, so it is stored as kind 5 (LONG) and would
    // be damaged if it were read back as an int.
    hub->TrackEvent("LEVEL", TrackingParams{{"f", 1.5f}, {"n", std::int64_t{1} << 40}});
    hub->TrackLimitedEvent("af_limited", TrackingParams{{"k", std::string("v")}});
    // The pause is what writes the queue to its preference.
    app.NotifyPause(true);
    const std::string stored = engine::PreferenceStore::Main().GetString(TrackingManager::OFFLINE_EVENT_SAVE);
    // A substring is searched for, because the stored text also holds the FIRST_LAUNCH and
    // af_limited records.
    EXPECT_NE(stored.find(R"("eName":"LEVEL","pName":["f","n"],"types":[1,5],"values":["1.5","1099511627776"])"),
              std::string::npos)
        << stored;

    // A new run on the same folder.
    app.GetScene().DestroyImmediate(hub->gameObject());
    // The fixture's destructor destroys whatever `hub` points to, so the pointer must not outlive
    // the object.
    hub = nullptr;
    env.Restart();
    product.SetAvailable(true);
    StartHub();
    Step(3);
    ASSERT_TRUE(hub->IsTrackingReady());
    // The first run's FIRST_LAUNCH waited in the queue too; this run reports none of its own.
    EXPECT_EQ(product.EventNames(), (std::vector<std::string>{"login", "FIRST_LAUNCH", "LEVEL"}));
    const auto* level = Last("LEVEL");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(KitValue<double>(level, "f"), 1.5);
    EXPECT_EQ(KitValue<std::int64_t>(level, "n"), std::int64_t{1} << 40);
    // The stored flag decides the route: af_limited was filed as a limited event, so its replay
    // goes to the attribution kit and it is missing from the product kit's list above.
    ASSERT_EQ(attribution.EventNames(), std::vector<std::string>{"af_limited"});
    EXPECT_EQ(attribution.events[0].Value("k"), "v");
    EXPECT_EQ(attribution.events[0].Has("appsflyer_id"), false);  // limited events go out unchanged

    // After the replay the next pause or resume writes the empty text.
    app.NotifyPause(false);
    // The default "unset" tells a stored empty text from a key that was never written.
    EXPECT_EQ(engine::PreferenceStore::Main().GetString(TrackingManager::OFFLINE_EVENT_SAVE, "unset"), "");
}

TEST_F(HubNotReady, EventsReportedBeforeTheHubStartsComeAfterTheStoredOnes) {
    // With the flag already set, this run queues no FIRST_LAUNCH of its own, which leaves exactly
    // the two records checked below.
    engine::PreferenceStore::Main().SetInt(TrackingManager::FIRST_LAUNCH, 1);
    game::OfflineEventHandler stored;
    stored.AddEvent(true, "STORED", nullptr);
    engine::PreferenceStore::Main().SetString(TrackingManager::OFFLINE_EVENT_SAVE, engine::ToJson(stored));

    // Built by hand because StartHub would also run the first frame, and EARLY has to be reported
    // before it.
    hub = app.GetScene().CreateObject("GameTracking")->AddComponent<game::GameTracking>();
    hub->TrackEvent("EARLY");  // another manager's Awake, before the hub's first frame
    Step();
    // The first frame loads the stored queue. It must put those records ahead of the ones already
    // waiting, not replace them or append after them.
    ASSERT_EQ(hub->OfflineEvents().events.size(), 2u);
    EXPECT_EQ(hub->OfflineEvents().events[0].eName, "STORED");
    EXPECT_EQ(hub->OfflineEvents().events[1].eName, "EARLY");
}

TEST_F(HubNotReady, ADamagedStoredQueueIsReportedAndStartsEmpty) {
    engine::PreferenceStore::Main().SetString(TrackingManager::OFFLINE_EVENT_SAVE, "{not json");
    // Capturing starts before the hub does, since the stored text is read during its first frame.
    engine::LogCapture log;
    StartHub();
    ASSERT_EQ(hub->OfflineEvents().events.size(), 1u);  // only this run's FIRST_LAUNCH
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "deferred analytics queue"));
}

TEST_F(HubNotReady, FirstLaunchIsReportedOncePerInstallationAndStoredWithItsFlag) {
    StartHub();
    // On disk at once, so a run that ends without a pause still keeps the report with its flag.
    const std::string file = testsupport::ReadFileBytes(env.File(engine::PreferenceStore::kFileName));
    // The queue's JSON is a string value inside the preference file, which is JSON too, so its
    // quotes appear escaped there. The flag on the next line is a plain number and has none.
    EXPECT_NE(file.find(R"(\"eName\":\"FIRST_LAUNCH\")"), std::string::npos) << file;
    EXPECT_NE(file.find(R"("FIRST_LAUNCH":1)"), std::string::npos) << file;
    EXPECT_FALSE(hub->TrackFirstLaunch());
}

// Uses the fixture's default, a product kit that is available from the start.
class Hub : public trackingtest::TrackingFixture {};

TEST_F(Hub, SinksAreTheProductSinkAloneWithoutACollectorAndTheAttributionSinkAsLimited) {
    StartHub();
    EXPECT_TRUE(hub->IsInited());
    ASSERT_EQ(hub->Analytics().size(), 1u);
    // The collector object exists but did not start, so it is not counted among the sinks above.
    EXPECT_EQ(hub->Collector()->InitSuccess(), false);
    ASSERT_EQ(hub->LimitedAnalytics().size(), 1u);
    // Fatal, because the sink is dereferenced on the next line.
    ASSERT_NE(hub->AttributionSink(), nullptr);
    EXPECT_EQ(hub->AttributionSink()->gameObject()->Parent(), hub->gameObject());
    EXPECT_EQ(attribution.devKey, TrackingManager::kDefaultAttributionKey);
    EXPECT_EQ(attribution.appId, TrackingManager::kDefaultAppId);
    EXPECT_TRUE(attribution.started);
    EXPECT_EQ(hub->AppsflyerID(), "scripted-attribution-id");
    // The product sink's start: user id, collection, login.
    EXPECT_FALSE(product.userId.empty());
    EXPECT_TRUE(product.collectionEnabled);
}

TEST_F(Hub, ReadinessSetsTheFirstRunUserPropertiesOnce) {
    engine::PreferenceStore::Main().SetFloat(TrackingManager::IAP_TOTAL_VALUE, 2.5f);
    engine::PreferenceStore::Main().SetInt(TrackingManager::IAP_PURCHASE_TIME, 3);
    // The preference is a set of bits shared with other code. Readiness adds its own bit and must
    // keep this one: 2 | 1 gives the 3 expected below.
    engine::PreferenceStore::Main().SetInt(TrackingManager::FIREBASE_FIRST_EVENT, 2);  // remote configuration's bit
    ReadyHub();
    EXPECT_EQ(product.userProperties["userType"], "Free");
    EXPECT_EQ(product.userProperties["totalPaid"], "2");  // halves go to the even neighbour
    EXPECT_EQ(product.userProperties["totalPurchase"], "3");
    EXPECT_FALSE(product.userProperties["newUserVersion"].empty());
    EXPECT_EQ(engine::PreferenceStore::Main().GetInt(TrackingManager::FIREBASE_FIRST_EVENT), 3);

    app.GetScene().DestroyImmediate(hub->gameObject());
    // The preferences are left alone while the kit's record is cleared, so a second hub that set
    // the properties again would fill this map.
    product.userProperties.clear();
    ReadyHub();
    EXPECT_TRUE(product.userProperties.empty());
}

TEST_F(Hub, AReadyNormalEventGetsTheIdentifiersWrittenIntoTheCallersSet) {
    ReadyHub();
    // A named set, because TrackEvent writes the identifiers into the caller's object; they are
    // appended after "a", attribution first.
    TrackingParams set{{"a", std::int32_t{1}}};
    hub->TrackEvent("X", set);
    EXPECT_EQ(set.Names(), (std::vector<std::string>{"a", "appsflyer_id", "af_firebase_id"}));
    hub->TrackEvent("BARE");
    EXPECT_EQ(trackingtest::ParameterNames(*Last("BARE")), (std::vector<std::string>{"appsflyer_id", "af_firebase_id"}));
}

TEST_F(Hub, WithoutAnAttributionKeyTheSinkStaysOffAndNoIdentifierIsAdded) {
    engine::Settings::I().Set(TrackingManager::kAttributionKeySetting, "");
    ReadyHub();
    // Settings are shared by the whole process and the fixture resets only the collector's, so the
    // key is put back here, before a check can fail.
    engine::Settings::I().Set(TrackingManager::kAttributionKeySetting, TrackingManager::kDefaultAttributionKey);
    EXPECT_FALSE(hub->AttributionSink()->InitSuccess());
    EXPECT_EQ(hub->AttributionSink()->UDID(), "");
    EXPECT_EQ(attribution.initCalls, 0);
    hub->TrackEvent("X");
    EXPECT_EQ(KitValue<std::string>(Last("X"), "appsflyer_id"), std::nullopt);
}

TEST_F(Hub, APushTokenReachesTheAttributionKitAtItsStartOrWhenItArrives) {
    // The token arrives before any hub exists, so it has to be kept until the attribution kit
    // starts.
    game::FirebaseMessaging::OnTokenReceived("early-token");
    StartHub();
    EXPECT_EQ(attribution.uninstallTokens, std::vector<std::string>{"early-token"});

    app.GetScene().DestroyImmediate(hub->gameObject());
    // Forgets the early token; otherwise the second hub would pass it on at its start and the
    // check for an empty list would fail.
    game::FirebaseMessaging::Reset();
    attribution.uninstallTokens.clear();
    StartHub();
    EXPECT_TRUE(attribution.uninstallTokens.empty());
    game::FirebaseMessaging::OnTokenReceived("late-token");
    EXPECT_EQ(attribution.uninstallTokens, std::vector<std::string>{"late-token"});
}

TEST_F(Hub, APauseAfterTheReplayWritesTheEmptyTextOnce) {
    ReadyHub();
    app.NotifyPause(true);  // the replay emptied the queue: the empty text
    EXPECT_TRUE(engine::PreferenceStore::Main().HasKey(TrackingManager::OFFLINE_EVENT_SAVE));
    EXPECT_EQ(engine::PreferenceStore::Main().GetString(TrackingManager::OFFLINE_EVENT_SAVE, "unset"), "");
    // Writing clears the mark for unsaved changes, so another pause would have nothing to write.
    EXPECT_FALSE(hub->HasNewOfflineEvent());
}

TEST_F(HubNotReady, LosingFocusWritesAQueueThatChanged) {
    StartHub();
    hub->TrackEvent("WAITING");
    // Focus is lost without a pause, so this path has to save the queue by itself.
    app.NotifyFocus(false);
    EXPECT_NE(engine::PreferenceStore::Main().GetString(TrackingManager::OFFLINE_EVENT_SAVE).find("WAITING"),
              std::string::npos);
}

}  // namespace
