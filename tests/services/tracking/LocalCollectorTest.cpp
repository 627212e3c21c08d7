// The local analytics collector against a real HTTP server on 127.0.0.1: the body, the event
// counter, retries, switching off, and staying off wherever it was not configured.

#include "TrackingTestSupport.h"

#include "tests/support/LoopbackServer.h"

#include "engine/device/Device.h"
#include "engine/net/Http.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using game::LocalAnalytics;
using game::TrackingParams;
using trackingtest::KitValue;

// Runs the hub against a server whose failures can be scripted. The server works in real time
// while the collector waits in frame time, so the helpers below advance both.
class Collector : public trackingtest::TrackingFixture {
protected:
    Collector() {
        // Requests make progress only when the client is updated. Doing this in the input phase of
        // each frame means that app.Step also drives the posts; without it, waiting for an answer
        // would run into the time limit.
        hook = app.AddFrameHook(engine::FramePhase::Input, [] { engine::HttpClient::Instance().Update(); });
        server.Post("/tracking", [this](const httplib::Request&, httplib::Response& res) {
            // Answers are numbered from 1 over the whole test. With failFirst at 9, answers 1 to 9
            // are errors and the tenth succeeds. To fail later posts, a test has to add the number
            // already answered.
            const int n = ++answered;
            res.status = failFirst.load() >= n ? 500 : 200;
            res.set_content("ignored", "text/plain");
        });
        server.Start();
    }
    // Requests still under way are aborted first, while the server and the counters that its
    // handler uses still exist.
    ~Collector() override {
        engine::HttpClient::Instance().AbortAll();
        app.RemoveFrameHook(hook);
    }

    // Has to be called before the hub starts, as each test here does, because the collector
    // decides then whether it is on. The server is already running, so its URL can be asked for.
    void Configure(const std::string& prefix = "") {
        engine::Settings::I().Set(LocalAnalytics::kUrlSetting, server.Url("/tracking"));
        engine::Settings::I().Set(LocalAnalytics::kNetworkPrefixSetting, prefix);
    }

    // Steps frames of `seconds` each until done() holds; real time passes too, for the server.
    bool StepUntil(const std::function<bool()>& done, double seconds = 1.0 / 60, int limitMs = 20000) {
        // The limit is measured in real time, so a condition that is never met ends in a failed
        // assertion instead of a hang.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            // Frame time is independent of the clock: with 0.25 seconds a frame, a retry wait of
            // one second passes in four frames.
            app.Step(seconds);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Until the collector has posted everything it holds (the replayed FIRST_LAUNCH at first).
    bool WaitIdle() {
        return StepUntil([&] { return hub->Collector()->QueueSize() == 0; });
    }

    // The bodies are in order of arrival, and a retried record appears once for each attempt.
    std::vector<nlohmann::json> Bodies() const {
        std::vector<nlohmann::json> out;
        for (const auto& r : server.Requests()) out.push_back(nlohmann::json::parse(r.body));
        return out;
    }

    testsupport::LoopbackServer server;
    // The server's handler changes this count while the test reads it, so both counters are
    // atomic.
    std::atomic<int> answered{0};
    std::atomic<int> failFirst{0};
    engine::App::HookId hook = 0;
};

TEST_F(Collector, PostsOneEventAtATimeWithTheMembersInOrderAndTheParametersNested) {
    // The capture starts before the hub does, so the check at the end also covers what is logged
    // during start-up.
    engine::LogCapture log;
    Configure();
    ReadyHub();
    ASSERT_TRUE(hub->Collector()->InitSuccess());
    // The collector stands beside the product kit; when it is off, one entry remains.
    ASSERT_EQ(hub->Analytics().size(), 2u);
    ASSERT_TRUE(WaitIdle());
    const std::size_t before = server.RequestCount();

    // One entry of each kind of value. The enumeration has both a number and a name, and the body
    // must contain the name.
    hub->TrackEvent("LEVEL_END", TrackingParams{{"level", std::int32_t{3}},
                                                {"play_time", 12.5f},
                                                {"success", true},
                                                {"mode", std::string("story")},
                                                {"type", game::TrackingEnum{1, "Bomb"}}});
    // The server counts a request before the client has handled its answer. Waiting for the queue
    // as well makes sure that the record is really finished.
    ASSERT_TRUE(StepUntil([&] { return server.RequestCount() == before + 1 && hub->Collector()->QueueSize() == 0; }));

    const auto request = server.Requests().back();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.Header("Content-Type"), "application/json");
    // The ordered type keeps the members as they stand in the text. The plain json type sorts them
    // by name and would hide a wrong order.
    const auto body = nlohmann::ordered_json::parse(request.body);
    std::vector<std::string> members;
    for (const auto& [k, v] : body.items()) members.push_back(k);
    EXPECT_EQ(members, (std::vector<std::string>{"bundleId", "appVersion", "idfa", "eventName", "params"}));
    EXPECT_EQ(body["bundleId"], game::TrackingManager::kDefaultAppId);
    EXPECT_EQ(body["appVersion"], engine::Device::AppVersion());
    EXPECT_FALSE(body["idfa"].get<std::string>().empty());
    EXPECT_EQ(body["eventName"], "LEVEL_END");
    const auto& params = body["params"];
    ASSERT_TRUE(params.is_object());
    EXPECT_EQ(params["level"], 3);
    EXPECT_EQ(params["play_time"], 12.5);
    EXPECT_EQ(params["success"], true);
    EXPECT_EQ(params["mode"], "story");
    EXPECT_EQ(params["type"], "Bomb");
    EXPECT_EQ(params["appsflyer_id"], "scripted-attribution-id");
    EXPECT_TRUE(params["eventCount"].is_number_integer());

    // Identifiers travel in bodies only, never into the log.
    for (const auto& line : log.Lines())
        for (const std::string& secret : {body["idfa"].get<std::string>(), std::string("scripted-installation-id"),
                                         std::string("scripted-attribution-id")})
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}

TEST_F(Collector, TheFirstEventsCarryCountsFromZeroInThePostsAndInTheProductKit) {
    Configure();
    // While the product kit is unavailable, events are held back. All three are then released
    // together, and the counts can be checked from the very first one.
    product.SetAvailable(false);
    StartHub();  // FIRST_LAUNCH waits
    hub->TrackEvent("A");
    hub->TrackEvent("B");
    product.SetAvailable(true);
    ASSERT_TRUE(StepUntil([&] { return server.RequestCount() == 3; }));
    const auto bodies = Bodies();
    EXPECT_EQ(bodies[0]["eventName"], "FIRST_LAUNCH");
    // The three posts arrive in the order of the calls with the counts 0, 1 and 2. The product
    // kit's events below have the same numbers, so both receivers can be matched event by event.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bodies[static_cast<std::size_t>(i)]["params"]["eventCount"], i);
    EXPECT_EQ(KitValue<std::int64_t>(Last("FIRST_LAUNCH"), "eventCount"), 0);
    EXPECT_EQ(KitValue<std::int64_t>(Last("B"), "eventCount"), 2);
}

TEST_F(Collector, APostShowsTheEventAsItWasEvenWhenTheCallerChangesItsSetLater) {
    Configure();
    ReadyHub();
    ASSERT_TRUE(WaitIdle());
    const std::size_t before = server.RequestCount();
    TrackingParams shared{{"stage", std::int32_t{1}}};
    hub->TrackEvent("FIRST", shared);
    // No frame runs between the two calls, so the set changes while the first event may still be
    // queued. The first post can show stage 1 only if its values were taken at the time of the
    // call.
    shared.Set("stage", std::int32_t{2});
    hub->TrackEvent("SECOND", shared);
    ASSERT_TRUE(StepUntil([&] { return server.RequestCount() == before + 2; }));
    const auto bodies = Bodies();
    EXPECT_EQ(bodies[before]["params"]["stage"], 1);
    EXPECT_EQ(bodies[before + 1]["params"]["stage"], 2);
}

TEST_F(Collector, NineFailuresAndASuccessKeepItOnWithTheRecordRetriedEverySecond) {
    Configure();
    ReadyHub();  // FIRST_LAUNCH is posted first
    ASSERT_TRUE(WaitIdle());
    const int base = answered.load();
    // The start-up event has already been answered, so the threshold is moved by that number: the
    // next nine answers fail and the tenth succeeds.
    failFirst = base + 9;
    hub->TrackEvent("RETRIED");
    // A failed post waits a second before the same record goes again.
    ASSERT_TRUE(StepUntil([&] { return answered.load() == base + 1; }));
    // Thirty frames of 1/60 are half a second, less than the one-second wait, so no second attempt
    // is due yet.
    for (int i = 0; i < 30; ++i) app.Step(1.0 / 60);
    // Gives a post that was sent too early the real time it needs to reach the server and be
    // counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    app.Step(1.0 / 60);
    EXPECT_EQ(answered.load(), base + 1);

    ASSERT_TRUE(StepUntil([&] { return answered.load() == base + 10 && hub->Collector()->QueueSize() == 0; }, 0.25));
    EXPECT_TRUE(hub->Collector()->InitSuccess());
    // One success sets the count back to zero, so only an unbroken run of failures can reach the
    // limit of ten.
    EXPECT_EQ(hub->Collector()->ConsecutiveFailures(), 0);
    const auto bodies = Bodies();
    // Earlier posts occupy the indices below base, so this covers all ten attempts, each with the
    // same record.
    for (std::size_t i = static_cast<std::size_t>(base); i < bodies.size(); ++i) EXPECT_EQ(bodies[i]["eventName"], "RETRIED");
}

TEST_F(Collector, TenFailuresInARowSwitchItOffAndEmptyItsQueue) {
    // Far more failures than the limit, so no answer in this test succeeds.
    failFirst = 1000;
    Configure();
    ReadyHub();
    hub->TrackEvent("SECOND");
    ASSERT_TRUE(StepUntil([&] { return !hub->Collector()->InitSuccess(); }, 0.25));
    // The ten attempts all belong to the first record: one post and nine retries. "SECOND" is
    // discarded with the queue without having been posted.
    EXPECT_EQ(answered.load(), 10);
    EXPECT_EQ(hub->Collector()->QueueSize(), 0u);
    for (const auto& body : Bodies()) EXPECT_EQ(body["eventName"], "FIRST_LAUNCH");  // never reordered

    // Off for the rest of the run: later events are ignored and nothing more is posted.
    hub->TrackEvent("LATER");
    // Twenty frames of half a second are ten seconds of frame time, well past the retry wait, so a
    // forgotten retry would show up here.
    for (int i = 0; i < 20; ++i) app.Step(0.5);
    EXPECT_EQ(hub->Collector()->QueueSize(), 0u);
    EXPECT_EQ(answered.load(), 10);
    EXPECT_NE(Last("LATER"), nullptr);  // the product kit still gets it
}

TEST_F(Collector, ANetworkThatIsNotTheConfiguredOneKeepsItOff) {
    // Starts from the overrides already in force and replaces only the addresses, so the rest of
    // the device setup stays.
    engine::DeviceOverrides overrides = engine::Device::Overrides();
    // Neither address begins with "10.1.". The server can still be reached through the loopback
    // address, so the silence comes from the prefix and not from a failed connection.
    overrides.localIPv4 = std::vector<std::string>{"192.168.1.20", "127.0.0.1"};
    engine::Device::SetOverrides(overrides);
    Configure("10.1.");
    ReadyHub();
    EXPECT_FALSE(hub->Collector()->InitSuccess());
    EXPECT_EQ(hub->Analytics().size(), 1u);
    hub->TrackEvent("X");
    for (int i = 0; i < 10; ++i) app.Step(0.5);
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(Collector, OnTheConfiguredNetworkItIsOn) {
    engine::DeviceOverrides overrides = engine::Device::Overrides();
    // One matching address is enough; the loopback address beside it does not match.
    overrides.localIPv4 = std::vector<std::string>{"10.1.4.7", "127.0.0.1"};
    engine::Device::SetOverrides(overrides);
    Configure("10.1.");
    ReadyHub();
    EXPECT_TRUE(hub->Collector()->InitSuccess());
}

TEST(CollectorConfiguration, OnlyAnHttpUrlAndAMatchingAddressPrefixTurnItOn) {
    struct Case {
        const char* url;
        const char* prefix;
        std::vector<std::string> addresses;
        bool on;
    };
    const Case cases[] = {
        {"", "", {"10.0.0.2"}, false},
        {"ftp://10.0.0.1/tracking", "", {"10.0.0.2"}, false},
        {"http://", "", {}, false},
        {"http://127.0.0.1:8080/tracking", "", {}, true},
        {"https://collector.test/tracking", "", {}, true},
        {"http://10.0.0.1/tracking", "10.0.", {"192.168.0.2", "10.0.0.9"}, true},
        // A prefix is matched at the start of an address, not anywhere in it.
        {"http://10.0.0.1/tracking", "10.0.", {"192.110.0.5"}, false},
        {"http://10.0.0.1/tracking", "10.0.", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.url) + " / " + c.prefix);
        EXPECT_EQ(LocalAnalytics::IsConfiguredFor(c.url, c.prefix, c.addresses), c.on);
    }
}

TEST(CollectorBody, WithoutParametersTheBodyHasNoParams) {
    // An empty set leaves the "params" member out altogether instead of writing an empty object.
    // The comparison is with the exact text, so it also fixes the order of the members and the
    // absence of spaces.
    const std::string body = LocalAnalytics::BuildBody("app", "1.0", "ad", LocalAnalytics::LocalEventData{"E", {}});
    EXPECT_EQ(body, R"({"bundleId":"app","appVersion":"1.0","idfa":"ad","eventName":"E"})");
}

}  // namespace
