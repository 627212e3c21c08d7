// The remote configuration kit: value sources and conversions, the fetch outcomes of an HTTP
// endpoint on 127.0.0.1 and of a local file, the scripted form, and continuations that arrive
// only through the dispatcher.

#include "kits/remoteconfig/RemoteConfig.h"
#include "kits/remoteconfig/ScriptedRemoteConfig.h"

#include "tests/services/remoteconfig/CommaDecimalLocale.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/net/Http.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using kits::ConfigValue;
using kits::FetchFailureReason;
using kits::FetchInfo;
using kits::LastFetchStatus;
using kits::ValueSource;

// Drives the remote configuration service through its asynchronous steps: defaults, fetch, then
// activation. A step is started by a call, ended by Update, and its continuation is placed in
// Posted, where it waits for RunAll; with no dispatcher set it runs inside Update. Fetched values
// stay invisible until activated, after which they take precedence over defaults. The same Fetch
// and Activate helpers serve scripted, HTTP and file sources, under a manual clock that makes
// fetch and throttle times exact.
constexpr std::int64_t kNowMs = 1710496800000;  // 2024-03-15 10:00:00 UTC
// The result expected when a number is too large for 64 bits: LongValue stops at this limit
// instead of wrapping.
constexpr std::int64_t kLongMax = std::numeric_limits<std::int64_t>::max();

// Collects what the service hands to its dispatcher, so a test sees exactly when it arrives.
struct Posted {
    std::vector<std::function<void()>> queue;
    // The returned function keeps a pointer to this object, so Posted must outlive each service
    // that holds it.
    kits::RemoteConfigService::Dispatcher Dispatcher() {
        return [this](std::function<void()> f) { queue.push_back(std::move(f)); };
    }
    int RunAll() {
        // The queue is moved out first, because a continuation may post another one. That one
        // lands in the member and waits for the next RunAll, and the loop's vector does not change
        // underneath it.
        auto run = std::move(queue);
        // A moved-from vector is valid but its contents are unspecified, so it is emptied
        // explicitly.
        queue.clear();
        for (auto& f : run) f();
        return static_cast<int>(run.size());
    }
};

// Holds the clock, HTTP client and posted queue that the services of a test point to. Being
// fixture members, they outlive the services a test body creates as locals.
class RemoteConfigKitTest : public ::testing::Test {
protected:
    RemoteConfigKitTest() : clock(kNowMs) { engine::WallClock::SetCurrent(&clock); }
    ~RemoteConfigKitTest() override { engine::WallClock::SetCurrent(nullptr); }

    // Fetches through the service, pumping the HTTP client and the service until the fetch ends.
    std::optional<FetchInfo> Fetch(kits::RemoteConfigService& service) {
        std::optional<FetchInfo> result;
        service.FetchAsync([&](const FetchInfo& info) { result = info; });
        EXPECT_FALSE(result) << "a fetch never ends inside the call that started it";
        // Each turn advances the service before running what it posted, so a fetch that ends in
        // this turn is seen in the same turn. For a service without a dispatcher RunAll finds
        // nothing, and the result was already set in Update.
        testsupport::PumpUntil(http, [&] {
            service.Update();
            posted.RunAll();
            return result.has_value();
        });
        return result;
    }
    // One Update is enough to end an activation. The flag passed to the continuation is ignored;
    // only its arrival is required, so callers check the values themselves.
    void Activate(kits::RemoteConfigService& service) {
        bool done = false;
        service.ActivateAsync([&](bool) { done = true; });
        service.Update();
        posted.RunAll();
        ASSERT_TRUE(done);
    }

    engine::ManualWallClock clock;
    engine::HttpClient http;
    Posted posted;
};

TEST(ConfigValueTest, ConversionsReadPlainDecimalText) {
    struct Case {
        const char* text;
        bool asBool;
        std::int64_t asLong;
        double asDouble;
    };
    // The text counts as a whole: "1,5" gives 0, not a leading 1. Surrounding spaces are ignored,
    // "-3.9" is cut toward zero to -3, and "1e30" stops at kLongMax. "nan" and "inf" are refused
    // as numbers. Bool and number are read separately: "TRUE" is true yet 0 as a number, while
    // "1.5" is a number but not true.
    const Case cases[] = {
        {"1.5", false, 1, 1.5},      {"1,5", false, 0, 0.0},     {" 42 ", false, 42, 42.0},
        {"+7", false, 7, 7.0},       {"-3.9", false, -3, -3.9},  {"1e3", false, 1000, 1000.0},
        {"abc", false, 0, 0.0},      {"", false, 0, 0.0},        {"nan", false, 0, 0.0},
        {"inf", false, 0, 0.0},      {"1", true, 1, 1.0},        {"TRUE", true, 0, 0.0},
        {" on ", true, 0, 0.0},      {"false", false, 0, 0.0},   {"1e30", false, kLongMax, 1e30},
        {"9223372036854775807", false, kLongMax, 9223372036854775807.0},
    };
    // Kept as a lambda so that the same table runs twice, first under the current locale and then
    // under one with a decimal comma.
    auto check = [&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text);
            const ConfigValue value(c.text, ValueSource::Remote);
            EXPECT_EQ(value.BoolValue(), c.asBool);
            EXPECT_EQ(value.LongValue(), c.asLong);
            EXPECT_DOUBLE_EQ(value.DoubleValue(), c.asDouble);
        }
    };
    check();
    testsupport::CommaDecimalLocale german;
    if (!german.Active()) GTEST_SKIP() << "no comma-decimal locale on this machine; checked under \"C\" only";
    // Without this proof that the C library now reads "1,5" as 1.5, the second pass could succeed
    // without testing anything.
    ASSERT_DOUBLE_EQ(std::strtod("1,5", nullptr), 1.5) << "the locale really reads a decimal comma";
    check();
}

TEST_F(RemoteConfigKitTest, SourcesAreDefaultThenRemoteAndAFetchReplacesTheWholeSet) {
    kits::ScriptedRemoteConfig service;
    service.SetDispatcher(posted.Dispatcher());
    bool accepted = false;
    service.SetDefaultsAsync({{"piggy", ""}, {"level", "7"}}, [&](bool ok) { accepted = ok; });
    EXPECT_EQ(service.GetValue("level").Source(), ValueSource::Static);  // not yet taken in
    service.Update();
    EXPECT_FALSE(accepted) << "continuations go through the dispatcher";
    posted.RunAll();
    EXPECT_TRUE(accepted);
    EXPECT_EQ(service.GetValue("level").Source(), ValueSource::Default);
    EXPECT_EQ(service.GetValue("unknown").Source(), ValueSource::Static);
    EXPECT_EQ(service.GetValue("unknown").StringValue(), "");

    // The fetched set leaves out piggy and adds extra, so after activation one key exists only as
    // a default, one only as a remote value, and level as both.
    service.QueueFetch(kits::ScriptedRemoteConfig::Success({{"level", "12"}, {"extra", "x"}}));
    auto info = Fetch(service);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(info->fetchTimeUtcMs, kNowMs);
    EXPECT_EQ(service.GetValue("level").Source(), ValueSource::Default) << "fetched values wait for activation";
    Activate(service);
    EXPECT_EQ(service.GetValue("level").Source(), ValueSource::Remote);
    EXPECT_EQ(service.GetValue("level").LongValue(), 12);
    // Keys joins both sets in sorted order and lists level once, although it has a default and a
    // remote value.
    EXPECT_EQ(service.Keys(), (std::vector<std::string>{"extra", "level", "piggy"}));

    service.QueueFetch(kits::ScriptedRemoteConfig::Success({{"extra", "y"}}));
    Fetch(service);
    Activate(service);
    // The second document has no level, so the earlier remote 12 is dropped and the default 7
    // shows again; remote sets are not merged.
    EXPECT_EQ(service.GetValue("level").Source(), ValueSource::Default);
    EXPECT_EQ(service.GetValue("level").StringValue(), "7");
    EXPECT_EQ(service.GetValue("extra").StringValue(), "y");
}

TEST_F(RemoteConfigKitTest, ScriptedFailuresDelaysAndAFetchAskedForDuringAnother) {
    kits::ScriptedRemoteConfig service;
    service.SetDispatcher(posted.Dispatcher());
    // The 2 is a delay in frames, which keeps this fetch running long enough for a second request
    // to overlap it.
    auto first = kits::ScriptedRemoteConfig::Success({{"a", "1"}}, 2);
    service.QueueFetch(first);
    service.QueueFetch(kits::ScriptedRemoteConfig::Failure(FetchFailureReason::Throttled, kNowMs + 5000));

    std::vector<LastFetchStatus> ends;
    service.FetchAsync([&](const FetchInfo& i) { ends.push_back(i.lastFetchStatus); });
    // The status turns Pending inside FetchAsync itself, before any Update.
    EXPECT_EQ(service.Info().lastFetchStatus, LastFetchStatus::Pending);
    EXPECT_TRUE(service.IsFetching());
    service.FetchAsync([&](const FetchInfo& i) { ends.push_back(i.lastFetchStatus); });
    service.Update();  // the second caller learns that a fetch runs; the first waits two more frames
    posted.RunAll();
    EXPECT_EQ(ends, (std::vector<LastFetchStatus>{LastFetchStatus::Pending}));
    service.Update();
    service.Update();
    // Success has arrived by the third Update: the one that answered the second caller and the two
    // that used up the delay.
    posted.RunAll();
    EXPECT_EQ(ends, (std::vector<LastFetchStatus>{LastFetchStatus::Pending, LastFetchStatus::Success}));
    // The overlapping request neither counts as a fetch nor uses up a queued answer, so the
    // Throttled failure is still there for the next Fetch.
    EXPECT_EQ(service.FetchCount(), 1);

    auto throttled = Fetch(service);
    ASSERT_TRUE(throttled);
    EXPECT_EQ(throttled->lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(throttled->failureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(throttled->throttledEndUtcMs, kNowMs + 5000);
    EXPECT_EQ(throttled->fetchTimeUtcMs, kNowMs) << "the last success is remembered";

    service.SetDefaultsAccepted(false);
    std::optional<bool> accepted;
    service.SetDefaultsAsync({{"k", "v"}}, [&](bool ok) { accepted = ok; });
    service.Update();
    posted.RunAll();
    // Comparing the optional itself also fails when the continuation never ran, since an empty
    // optional does not equal false.
    EXPECT_EQ(accepted, false);
    EXPECT_EQ(service.GetValue("k").Source(), ValueSource::Static);
}

TEST_F(RemoteConfigKitTest, WithoutADispatcherContinuationsRunInTheUpdateThatEndsTheStep) {
    kits::ScriptedRemoteConfig service;
    bool accepted = false;
    service.SetDefaultsAsync({}, [&](bool ok) { accepted = ok; });
    EXPECT_FALSE(accepted);
    // Even without a dispatcher the continuation does not run inside the call that asked for it,
    // only in this Update.
    service.Update();
    EXPECT_TRUE(accepted);
}

// Adds a loopback server whose reply is set through status and body.
class RemoteConfigHttpTest : public RemoteConfigKitTest {
protected:
    void SetUp() override {
        // The handler reads status and body when a request arrives, so a test can change the reply
        // between fetches without registering the route again.
        server.Get("/config.json", [this](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, "application/json");
        });
        server.Start();
    }
    // The default path carries a query with a token, giving the log check in the failure test
    // something to search for.
    std::unique_ptr<kits::RemoteConfig> Service(const std::string& path = "/config.json?token=secret") {
        auto service = std::make_unique<kits::RemoteConfig>(server.Url(path), &http);
        service->SetTimeoutSeconds(5);
        return service;
    }
    testsupport::LoopbackServer server;
    int status = 200;
    std::string body;
};

TEST_F(RemoteConfigHttpTest, ADocumentFromTheServerBecomesTheRemoteValues) {
    // Mixes the JSON types: strings, numbers, true, an array and null. Each non-null member
    // becomes text that ConfigValue converts on demand.
    body = R"({"skip_level":"30;1;1","daily_offer_time":2.5,"offer_price":3,"New_Level":true,)"
           R"("af_custom_event_v2":[{"eventName":"LEVEL_END"}],"gone":null})";
    kits::RemoteConfig service(server.Url("/config.json"), &http);
    service.SetDispatcher(posted.Dispatcher());
    auto info = Fetch(service);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(server.RequestCount(), 1u);
    Activate(service);
    EXPECT_EQ(service.GetValue("skip_level").StringValue(), "30;1;1");
    EXPECT_DOUBLE_EQ(service.GetValue("daily_offer_time").DoubleValue(), 2.5);
    EXPECT_EQ(service.GetValue("offer_price").LongValue(), 3);
    EXPECT_TRUE(service.GetValue("New_Level").BoolValue());
    // An array is kept as its compact JSON text, for the reader of the value to parse.
    EXPECT_EQ(service.GetValue("af_custom_event_v2").StringValue(), R"([{"eventName":"LEVEL_END"}])");
    // A null member counts as absent, so the key has no remote value at all rather than an empty
    // one.
    EXPECT_EQ(service.GetValue("gone").Source(), ValueSource::Static);
}

TEST_F(RemoteConfigHttpTest, ServerFailuresGiveTheirReasons) {
    struct Case {
        int status;
        const char* body;
        FetchFailureReason reason;
        std::int64_t throttledEndUtcMs;
    };
    // For 429 the body is read as seconds to wait: "120" ends the throttling at now plus 120,000
    // ms. An empty body gives one hour, and so does 99999999, over three years, which is not taken
    // at its word. A 200 reply that is not JSON, or whose top level is not an object, is Invalid
    // rather than Error.
    const Case cases[] = {
        {500, "oops", FetchFailureReason::Error, 0},
        {404, "", FetchFailureReason::Error, 0},
        {429, "120", FetchFailureReason::Throttled, kNowMs + 120'000},
        {429, "", FetchFailureReason::Throttled, kNowMs + 3'600'000},
        {429, "99999999", FetchFailureReason::Throttled, kNowMs + 3'600'000},
        {200, "{not json", FetchFailureReason::Invalid, 0},
        {200, "[1,2]", FetchFailureReason::Invalid, 0},
    };
    engine::LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        status = c.status;
        body = c.body;
        // A new service per case, so a throttle end or failure remembered from one reply cannot
        // show up in the next.
        auto service = Service();
        auto info = Fetch(*service);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->lastFetchStatus, LastFetchStatus::Failure);
        EXPECT_EQ(info->failureReason, c.reason);
        EXPECT_EQ(info->throttledEndUtcMs, c.throttledEndUtcMs);
    }
    EXPECT_FALSE(log.Contains("secret")) << "the log never carries a query";
}

TEST_F(RemoteConfigKitTest, NoServerAndNoSourceFailCleanlyWithError) {
    // A port nobody listens on: the server is stopped before the fetch.
    std::string url;
    {
        // Starting a real server yields a usable URL; leaving the block destroys the server while
        // the URL is kept.
        testsupport::LoopbackServer gone;
        gone.Start();
        url = gone.Url("/config.json");
    }
    kits::RemoteConfig unreachable(url, &http);
    auto info = Fetch(unreachable);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->failureReason, FetchFailureReason::Error);

    engine::Settings::I().Set(kits::RemoteConfig::kSourceSetting, "");
    auto offline = kits::RemoteConfig::FromSettings();
    EXPECT_EQ(offline->Source(), "");
    // Fetch also checks that the missing source is reported later, not from within FetchAsync.
    auto none = Fetch(*offline);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(none->failureReason, FetchFailureReason::Error);
    // Neither failure may leave a request behind in the shared client.
    EXPECT_EQ(http.PendingCount(), 0u);
}

TEST_F(RemoteConfigKitTest, ALocalFileIsReadByPathOrFileUrl) {
    testsupport::TempDir dir;
    testsupport::WriteFileBytes(dir / "remote.json", R"({"x2_reward":"12;3;6;4;5","Vibration":false})");
    testsupport::WriteFileBytes(dir / "broken.json", "{\"x2_reward\":");
    for (const std::string& source : {(dir / "remote.json").string(), "file://" + (dir / "remote.json").string()}) {
        SCOPED_TRACE(source);
        kits::RemoteConfig service(source, &http);
        auto info = Fetch(service);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->lastFetchStatus, LastFetchStatus::Success);
        Activate(service);
        EXPECT_EQ(service.GetValue("x2_reward").StringValue(), "12;3;6;4;5");
        EXPECT_FALSE(service.GetValue("Vibration").BoolValue());
    }
    kits::RemoteConfig missing((dir / "missing.json").string(), &http);
    // A file that cannot be read is an Error, while one that is read but does not parse is
    // Invalid, the same split as for HTTP replies.
    EXPECT_EQ(Fetch(missing)->failureReason, FetchFailureReason::Error);
    kits::RemoteConfig broken((dir / "broken.json").string(), &http);
    EXPECT_EQ(Fetch(broken)->failureReason, FetchFailureReason::Invalid);
}

// A reply well inside the size limit can nest arrays a million deep; it is refused as Invalid,
// never followed level by level until the stack runs out.
TEST_F(RemoteConfigKitTest, ADocumentNestedWithoutEndIsInvalidAndAHugeNumberOnlyLosesItsMember) {
    constexpr std::size_t kDepth = 1'000'000;
    const std::string deep = R"({"show_popup_main":)" + std::string(kDepth, '[') + std::string(kDepth, ']') + "}";
    // The text is about 2 MB: a million brackets each way plus 20 other characters. It has to stay
    // under the limit, or it would be refused for its size and the depth would go untested.
    ASSERT_LT(deep.size(), kits::RemoteConfig::kMaxDocumentBytes);
    // Checked directly here and again through a whole fetch below, where the refusal must surface
    // as Invalid.
    EXPECT_FALSE(kits::RemoteConfig::ParseDocument(deep));
    testsupport::TempDir dir;
    testsupport::WriteFileBytes(dir / "deep.json", deep);
    kits::RemoteConfig service((dir / "deep.json").string(), &http);
    auto info = Fetch(service);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(info->failureReason, FetchFailureReason::Invalid);

    // Nesting a document really uses stays a value's text.
    auto nested = kits::RemoteConfig::ParseDocument(R"({"across_promo":[[{"a":[1,2]}]],"huge":1e400,"x2_reward":"1;2"})");
    ASSERT_TRUE(nested);
    EXPECT_EQ((*nested)["across_promo"], R"([[{"a":[1,2]}]])");
    EXPECT_EQ((*nested)["x2_reward"], "1;2");
    // 1e400 exceeds the largest double, about 1.8e308. Only that member is left out; its
    // neighbours keep their values.
    EXPECT_EQ(nested->count("huge"), 0u);
}

TEST_F(RemoteConfigKitTest, DocumentsReadTheSameUnderADecimalCommaLocale) {
    // Active before parsing, so it covers both reading the document and turning its numbers back
    // into text.
    testsupport::CommaDecimalLocale german;
    if (!german.Active()) GTEST_SKIP() << "no comma-decimal locale on this machine";
    auto values = kits::RemoteConfig::ParseDocument(R"({"t":2.5,"n":-4,"big":1e3,"s":"0.25"})");
    ASSERT_TRUE(values);
    kits::ConfigValue t((*values)["t"], ValueSource::Remote);
    // A locale-aware conversion would give "2,5" here, which ConfigValue would then read as 0.
    EXPECT_EQ(t.StringValue(), "2.5");
    EXPECT_DOUBLE_EQ(t.DoubleValue(), 2.5);
    EXPECT_EQ((*values)["n"], "-4");
    // Compared as a number, which leaves open how 1e3 is spelled as text.
    EXPECT_DOUBLE_EQ(kits::ConfigValue((*values)["big"], ValueSource::Remote).DoubleValue(), 1000.0);
    EXPECT_DOUBLE_EQ(kits::ConfigValue((*values)["s"], ValueSource::Remote).DoubleValue(), 0.25);
}

}  // namespace
