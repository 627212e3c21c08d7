/*
 * Sends real HTTP requests through UWRManager to servers on the loopback interface and checks what
 * comes back. A test starts a call, pumps the shared HttpClient until the call ends, then compares
 * the callback counts in a Seen, the call's own outcome and the requests the server recorded.
 * Handlers run on server threads, so a test that needs a request caught in mid-flight closes the
 * gate in ScriptedReplies, waits until a handler is counted as waiting, acts, and opens the gate
 * again. The client and the access token are static, so state left by one test could reach the
 * next.
 */
#include "online/UWRManager.h"

#include "online/AuthenManager.h"
#include "online/OnlineManager.h"

#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestCerts.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/net/Http.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace {

using game::UWRCallPtr;
using game::UWRManager;
using game::UWROutcome;
using testsupport::LoopbackServer;

// What a request's callbacks saw.
struct Seen {
    // Counters rather than flags, so a callback that fires twice shows up as 2.
    int successes = 0;
    int failures = 0;
    std::string body;
    // The callback holds a pointer to this Seen, so the object must keep its address until the
    // call has ended or been stopped.
    UWRManager::SuccessCallback OnSuccess() {
        return [this](const std::string& text) {
            ++successes;
            body = text;
        };
    }
    UWRManager::FailCallback OnFail() {
        return [this] { ++failures; };
    }
};

// Replies the test lines up: statuses in order (200 once they run out), and a gate that holds
// every request until the test opens it.
class ScriptedReplies {
public:
    // Replaces the list instead of adding to it. A case with 401, 401, 401, 200 and three attempts
    // leaves the 200 behind, and the next case must not start with it.
    void Queue(std::vector<int> statuses) {
        std::lock_guard<std::mutex> lock(mutex_);
        statuses_.assign(statuses.begin(), statuses.end());
    }
    void Hold(bool hold) {
        {
            // The flag changes under the lock so that a handler between testing it and going to
            // sleep cannot miss the change.
            std::lock_guard<std::mutex> lock(mutex_);
            hold_ = hold;
        }
        // Several handlers can be waiting together; waking a single one would leave the others
        // asleep until their time limit.
        changed_.notify_all();
    }
    // Counts the handlers inside Serve's wait. A test that sees the expected number knows its
    // requests have reached the server and are still unanswered.
    int Waiting() {
        std::lock_guard<std::mutex> lock(mutex_);
        return waiting_;
    }
    // Runs on a server thread. The wait releases the mutex, so Hold, Queue and Waiting can be
    // called meanwhile and several requests can wait side by side.
    void Serve(const httplib::Request&, httplib::Response& res) {
        std::unique_lock<std::mutex> lock(mutex_);
        ++waiting_;
        // The condition is tested before sleeping, so an open gate lets the request straight
        // through. With a closed gate the handler answers anyway after 20 seconds, so a test that
        // stops early does not block it for good.
        changed_.wait_for(lock, std::chrono::seconds(20), [&] { return !hold_; });
        --waiting_;
        int status = 200;
        // The status is taken after the gate, so requests held together get theirs in the order
        // they regain the lock, which need not be their order of arrival.
        if (!statuses_.empty()) {
            status = statuses_.front();
            statuses_.pop_front();
        }
        res.status = status;
        res.set_content(status < 400 ? R"({"statusCode":0,"message":"ok"})" : "broken", "application/json");
    }

private:
    // Guards the queue, the gate flag and the count, which the test and the handlers touch from
    // different threads.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<int> statuses_;
    bool hold_ = false;
    int waiting_ = 0;
};

class UWRManagerTest : public ::testing::Test {
protected:
    UWRManagerTest() : app(Options()) {}
    // Static because it is called to construct app, before the fixture's later members exist.
    static engine::AppOptions Options() {
        engine::AppOptions o;
        o.headless = true;
        return o;
    }

    void SetUp() override {
        server.Any("/echo", [](const httplib::Request&, httplib::Response& res) { res.set_content("echoed", "text/plain"); });
        server.Any("/scripted", [this](const httplib::Request& req, httplib::Response& res) { replies.Serve(req, res); });
        // The target is on the second server, so a followed redirect would show up in that
        // server's request count.
        server.Get("/redirect", [this](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_header("Location", other.Url("/landing"));
        });
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            // Ten bytes over the limit, so that size alone is the reason for refusal.
            res.set_content(std::string(UWRManager::kMaxReplyBytes + 10, 'x'), "application/json");
        });
        server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Longer than the one-second limit the time-out test sets, so an attempt that did get
            // this reply would have outlived its limit.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("late", "text/plain");
        });
        server.Start();
        other.Get("/landing", [](const httplib::Request&, httplib::Response& res) { res.set_content("landed", "text/plain"); });
        other.Start();
    }
    void TearDown() override {
        // Opened first: handlers still held would otherwise sit in Serve while the servers are
        // being destroyed.
        replies.Hold(false);
        // The test body has returned and its Seen objects are gone, so calls still running must
        // end without a callback.
        uwr()->StopAllUWR();
        // Tests write to the static GameAccessToken, which would otherwise carry over.
        game::AuthenManager::ResetStatics();
    }

    UWRManager* uwr() { return UWRManager::I(); }
    bool Pump(const std::function<bool()>& done) { return testsupport::PumpUntil(engine::HttpClient::Instance(), done); }
    // Ended covers success, failure and cancellation alike, so callers still have to check the
    // outcome or the counts.
    bool Finish(const UWRCallPtr& call) { return Pump([&] { return call->IsEnded(); }); }
    // An online manager in the scene whose known data hash is `hash`.
    void PlaceOnlineManager(const std::string& hash) {
        auto* online = app.GetScene().CreateObject("OnlineManager")->AddComponent<game::OnlineManager>();
        // The hash is pasted into the JSON text unescaped, so it must not contain a quote or a
        // backslash.
        online->SetData(R"({"ProfileHash":")" + hash + R"("})");
    }

    engine::App app;
    // Members are destroyed in reverse order, so both servers go before the replies their handlers
    // use, and app goes last.
    ScriptedReplies replies;
    LoopbackServer other;  // declared before server: the redirect target outlives nothing it needs
    LoopbackServer server;
};

TEST_F(UWRManagerTest, EachOperationSendsItsMethodBodyAndContentType) {
    struct Case {
        const char* method;
        std::function<UWRCallPtr(Seen&)> send;
        // Expected at the server byte for byte. An empty body also means that no Content-Type may
        // be sent.
        std::string body;
    };
    // The query must survive: the route matches on /echo, but the recorded target is compared with
    // "?q=1" included.
    const std::string url = server.Url("/echo?q=1");
    const std::vector<Case> cases = {
        {"GET", [&](Seen& s) { return uwr()->GetJsonData(url, s.OnSuccess(), s.OnFail(), false, 2, 5); }, ""},
        {"POST", [&](Seen& s) { return uwr()->PostData(url, s.OnSuccess(), s.OnFail(), false, 2, 5); }, ""},
        {"POST", [&](Seen& s) { return uwr()->PostJsonData(url, R"({"a":"\u00e9"})", s.OnSuccess(), s.OnFail(), false, 2, 5); },
         R"({"a":"\u00e9"})"},
        {"PUT", [&](Seen& s) { return uwr()->PutJsonData(url, R"({"b":2})", s.OnSuccess(), s.OnFail(), false, 2, 5); }, R"({"b":2})"},
        {"DELETE", [&](Seen& s) { return uwr()->DeleteJsonData(url, R"({"giftIds":["x"]})", s.OnSuccess(), s.OnFail(), false, 2, 5); },
         R"({"giftIds":["x"]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.body);
        Seen seen;
        const std::size_t before = server.RequestCount();
        auto call = c.send(seen);
        ASSERT_TRUE(Finish(call));
        EXPECT_EQ(call->Outcome(), UWROutcome::Success);
        EXPECT_EQ(seen.successes, 1);
        EXPECT_EQ(seen.body, "echoed");
        // One more request exactly, although two repeats were allowed: a success ends the
        // attempts.
        ASSERT_EQ(server.RequestCount(), before + 1);
        const auto got = server.Requests().back();
        EXPECT_EQ(got.method, c.method);
        EXPECT_EQ(got.target, "/echo?q=1");
        EXPECT_EQ(got.body, c.body);
        // An Expect header would ask the server for an interim reply before the body is sent.
        EXPECT_FALSE(got.HasHeader("Expect"));
        EXPECT_FALSE(got.HasHeader("authorization"));
        if (c.body.empty())
            EXPECT_FALSE(got.HasHeader("Content-Type"));
        else
            EXPECT_EQ(got.HeaderValues("Content-Type"), (std::vector<std::string>{"application/json"}));
    }
    EXPECT_EQ(uwr()->InFlightCount(), 0u);
}

TEST_F(UWRManagerTest, InvalidArgumentsFailAtOnceAndLeaveTheRequestInFlight) {
    engine::LogCapture log;
    // The gate keeps the first POST pending, so the refused POST to the same URL meets a live
    // request under its key.
    replies.Hold(true);
    Seen running;
    auto inFlight = uwr()->PostJsonData(server.Url("/scripted"), "{}", running.OnSuccess(), running.OnFail(), false, 0, 5);
    ASSERT_TRUE(Pump([&] { return replies.Waiting() == 1; }));

    // Three grounds for refusal: an empty URL, an empty JSON body, and plain HTTP to a host that
    // is not loopback.
    Seen empty, noBody, plainHttp;
    auto a = uwr()->GetJsonData("", empty.OnSuccess(), empty.OnFail(), false, 2, 5);
    auto b = uwr()->PostJsonData(server.Url("/scripted"), "", noBody.OnSuccess(), noBody.OnFail(), false, 2, 5);
    auto c = uwr()->GetJsonData("http://example.com/api/user", plainHttp.OnSuccess(), plainHttp.OnFail(), true, 2, 5);
    for (auto* s : {&empty, &noBody, &plainHttp}) {
        EXPECT_EQ(s->failures, 1);  // at once, inside the call
        EXPECT_EQ(s->successes, 0);
    }
    EXPECT_EQ(a->Outcome(), UWROutcome::Failed);
    EXPECT_EQ(c->Outcome(), UWROutcome::Failed);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Unvalid URL"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Unvalid jsonBody"));
    // The older request under the refused one's key keeps running and reports.
    EXPECT_TRUE(uwr()->IsInFlight("POST", server.Url("/scripted")));
    replies.Hold(false);
    ASSERT_TRUE(Finish(inFlight));
    EXPECT_EQ(running.successes, 1);
    // The held POST accounts for the one request, so none of the refused calls was sent.
    EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(UWRManagerTest, FailedAttemptsAreRepeatedAtOnceUntilTheBudgetIsSpent) {
    const struct {
        std::vector<int> statuses;
        int retryCount;
        // One first try plus up to retryCount repeats, so 2 allows three requests. A negative
        // count acts like 0 and still sends one. In the 401 row the budget is gone before the
        // fourth status, a 200, could be served.
        int attempts;
        bool success;
    } cases[] = {
        {{500, 500, 200}, 2, 3, true},
        {{500, 500, 500}, 2, 3, false},
        {{401, 401, 401, 200}, 2, 3, false},
        {{500}, -1, 1, false},
        {{404, 200}, 0, 1, false},
        {{200}, 2, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("retryCount " + std::to_string(c.retryCount) + ", first status " + std::to_string(c.statuses[0]));
        replies.Queue(c.statuses);
        Seen seen;
        const std::size_t before = server.RequestCount();
        auto call = uwr()->GetJsonData(server.Url("/scripted"), seen.OnSuccess(), seen.OnFail(), false, c.retryCount, 5);
        ASSERT_TRUE(Finish(call));
        // The server's count and the call's own count must agree, which shows that the repeats
        // really went out.
        EXPECT_EQ(server.RequestCount() - before, static_cast<std::size_t>(c.attempts));
        EXPECT_EQ(call->Attempts(), c.attempts);
        EXPECT_EQ(seen.successes, c.success ? 1 : 0);
        // Failure is reported once for the whole call, not once for each failed attempt.
        EXPECT_EQ(seen.failures, c.success ? 0 : 1);
        if (c.success) {
            EXPECT_EQ(seen.body, R"({"statusCode":0,"message":"ok"})");  // unparsed
        }
        EXPECT_EQ(uwr()->InFlightCount(), 0u);
    }
}

TEST_F(UWRManagerTest, AnErrorEnvelopeInAnOkReplyIsASuccessForTheTransport) {
    server.Get("/envelope401", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"statusCode":401,"message":"Unauthorized"})", "application/json");
    });
    // Routes added after Start are still served by cpp-httplib.
    Seen seen;
    auto call = uwr()->GetJsonData(server.Url("/envelope401"), seen.OnSuccess(), seen.OnFail(), false, 2, 5);
    ASSERT_TRUE(Finish(call));
    // The manager judges by the HTTP status, 200 here, and passes the body on. Callers have to
    // look at the envelope's statusCode themselves.
    EXPECT_EQ(seen.successes, 1);
    EXPECT_EQ(call->LastHttpStatus(), 200);
}

TEST_F(UWRManagerTest, ASecondRequestUnderTheSameKeyReplacesTheFirstSilently) {
    replies.Hold(true);
    Seen first, second, post;
    const std::string url = server.Url("/scripted");
    auto a = uwr()->GetJsonData(url, first.OnSuccess(), first.OnFail(), false, 2, 5);
    // The first request must be at the server before it is replaced; otherwise there would be no
    // late reply to test against.
    ASSERT_TRUE(Pump([&] { return replies.Waiting() == 1; }));
    auto b = uwr()->GetJsonData(url, second.OnSuccess(), second.OnFail(), false, 2, 5);
    auto c = uwr()->PostData(url, post.OnSuccess(), post.OnFail(), false, 2, 5);  // another key
    // Nothing has been pumped since the second GET was started, so the replacement takes place
    // inside that call.
    EXPECT_EQ(a->Outcome(), UWROutcome::Cancelled);
    // The second GET and the POST. The method is part of the key, so the same URL can be in flight
    // once for each.
    EXPECT_EQ(uwr()->InFlightCount(), 2u);
    replies.Hold(false);
    ASSERT_TRUE(Pump([&] { return b->IsEnded() && c->IsEnded(); }));
    // Let the abandoned transfer's reply come and go.
    Pump([&] { return server.RequestCount() >= 3; });
    // Further updates give the abandoned reply a chance to be delivered by mistake.
    for (int i = 0; i < 20; ++i) engine::HttpClient::Instance().Update();
    EXPECT_EQ(first.successes + first.failures, 0);
    EXPECT_EQ(second.successes, 1);
    EXPECT_EQ(post.successes, 1);
}

TEST_F(UWRManagerTest, StopAllEndsEveryRequestWithoutACallback) {
    replies.Hold(true);
    Seen a, b;
    auto x = uwr()->GetJsonData(server.Url("/scripted?n=1"), a.OnSuccess(), a.OnFail(), false, 2, 5);
    auto y = uwr()->PostJsonData(server.Url("/scripted?n=2"), "{}", b.OnSuccess(), b.OnFail(), true, 2, 5);
    ASSERT_TRUE(Pump([&] { return replies.Waiting() == 2; }));
    uwr()->StopAllUWR();
    EXPECT_EQ(uwr()->InFlightCount(), 0u);
    EXPECT_EQ(x->Outcome(), UWROutcome::Cancelled);
    EXPECT_EQ(y->Outcome(), UWROutcome::Cancelled);
    replies.Hold(false);
    // The handlers are free to answer now, so a stopped call that was still listening would get
    // its callback during these updates.
    for (int i = 0; i < 50; ++i) engine::HttpClient::Instance().Update();
    EXPECT_EQ(a.successes + a.failures + b.successes + b.failures, 0);

    // TryStopUWR: only the named one.
    replies.Hold(true);
    // These two differ in the query alone, which is part of the key, so stopping n=3 must leave
    // n=4 running.
    auto p = uwr()->GetJsonData(server.Url("/scripted?n=3"), a.OnSuccess(), a.OnFail(), false, 2, 5);
    auto q = uwr()->GetJsonData(server.Url("/scripted?n=4"), b.OnSuccess(), b.OnFail(), false, 2, 5);
    uwr()->TryStopUWR(server.Url("/scripted?n=3"), "GET");
    // An empty URL, and below it the right URL under the wrong method, must match nothing; q is
    // still running afterwards.
    uwr()->TryStopUWR("", "GET");
    uwr()->TryStopUWR(server.Url("/scripted?n=4"), "POST");
    EXPECT_EQ(p->Outcome(), UWROutcome::Cancelled);
    EXPECT_FALSE(q->IsEnded());
    replies.Hold(false);
    ASSERT_TRUE(Finish(q));
    EXPECT_EQ(b.successes, 1);
    EXPECT_EQ(a.successes + a.failures, 0);
}

TEST_F(UWRManagerTest, IdentityHeadersFollowTheTableAndAreReadAtEveryAttempt) {
    // The x-gdh value comes from this component, so it has to be in the scene before a request is
    // built.
    PlaceOnlineManager("");
    auto* online = game::OnlineManager::I();
    ASSERT_NE(online, nullptr);
    const struct {
        std::string token, hash;
        bool custom;
    } cases[] = {
        {"", "", true}, {"tok", "", true}, {"", "h1", true}, {"tok", "h1", true}, {"tok", "h1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("token '" + c.token + "' hash '" + c.hash + "' custom " + std::to_string(c.custom));
        game::AuthenManager::GameAccessToken[0] = c.token;
        online->SetData(R"({"ProfileHash":")" + c.hash + R"("})");
        // Empty callbacks are allowed; the result is read from the call and the server.
        auto call = uwr()->GetJsonData(server.Url("/echo"), {}, {}, c.custom, 0, 5);
        ASSERT_TRUE(Finish(call));
        const auto got = server.Requests().back();
        // Each header depends on its own value and on the custom flag, not on the other header.
        // With no token and hash h1, x-gdh goes out alone.
        EXPECT_EQ(got.HasHeader("authorization"), c.custom && !c.token.empty());
        EXPECT_EQ(got.HasHeader("x-gdh"), c.custom && !c.hash.empty());
        if (got.HasHeader("authorization")) {
            EXPECT_EQ(got.Header("authorization"), c.token);  // raw, no scheme
        }
        if (got.HasHeader("x-gdh")) {
            EXPECT_EQ(got.Header("x-gdh"), c.hash);
        }
    }

    // A token that arrives while a request is being retried goes with the next attempt.
    game::AuthenManager::GameAccessToken[0] = "";
    online->SetData(R"({"ProfileHash":"h1"})");
    replies.Queue({500, 200});
    // The first attempt is held after its headers were sent, with no token and h1. Both values
    // change before the 500 releases it, so the repeat has to carry the new ones.
    replies.Hold(true);
    const std::size_t before = server.RequestCount();
    auto call = uwr()->GetJsonData(server.Url("/scripted"), {}, {}, true, 2, 5);
    ASSERT_TRUE(Pump([&] { return replies.Waiting() == 1; }));
    game::AuthenManager::GameAccessToken[0] = "fresh";
    online->SetData(R"({"ProfileHash":"h2"})");
    replies.Hold(false);
    ASSERT_TRUE(Finish(call));
    EXPECT_EQ(call->Outcome(), UWROutcome::Success);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size() - before, 2u);
    EXPECT_FALSE(requests[before].HasHeader("authorization"));
    EXPECT_EQ(requests[before].Header("x-gdh"), "h1");
    EXPECT_EQ(requests[before + 1].Header("authorization"), "fresh");
    EXPECT_EQ(requests[before + 1].Header("x-gdh"), "h2");
}

TEST_F(UWRManagerTest, RedirectsAreNotFollowedAndOversizedRepliesFail) {
    // With a token set and custom headers on, a followed redirect would have carried the token to
    // the other server.
    game::AuthenManager::GameAccessToken[0] = "secret-session";
    Seen redirected, big;
    auto r = uwr()->GetJsonData(server.Url("/redirect"), redirected.OnSuccess(), redirected.OnFail(), true, 0, 5);
    auto b = uwr()->GetJsonData(server.Url("/big"), big.OnSuccess(), big.OnFail(), false, 0, 5);
    ASSERT_TRUE(Pump([&] { return r->IsEnded() && b->IsEnded(); }));
    EXPECT_EQ(redirected.failures, 1);
    // With no repeats allowed, the 302 itself is the final result and counts as a failure.
    EXPECT_EQ(r->LastHttpStatus(), 302);
    EXPECT_EQ(other.RequestCount(), 0u);  // the header never went anywhere else
    EXPECT_EQ(big.failures, 1);
    EXPECT_EQ(big.successes, 0);
}

TEST_F(UWRManagerTest, EveryAttemptHasItsOwnTimeOut) {
    Seen seen;
    const auto start = std::chrono::steady_clock::now();
    // One repeat and a limit of one second: two attempts are each cut off before the 1.5-second
    // reply arrives.
    auto call = uwr()->GetJsonData(server.Url("/slow"), seen.OnSuccess(), seen.OnFail(), false, 1, 1);
    ASSERT_TRUE(Finish(call));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(seen.failures, 1);
    EXPECT_EQ(call->Attempts(), 2);
    // Two limits of one second make about 2000 ms, less 100 ms of slack for timers. A single limit
    // for the whole call would end it after about 1000 ms.
    EXPECT_GE(took, std::chrono::milliseconds(1900));
}

TEST(UWRManagerUrlTest, OnlyHttpsOrLoopbackHttpIsAllowed) {
    const std::pair<const char*, bool> cases[] = {
        {"https://game.example/api", true},    {"HTTPS://game.example", true},
        {"http://127.0.0.1:8787/api", true},   {"http://127.3.4.5/x", true},
        {"http://localhost:1/", true},         {"http://[::1]:80/", true},
        {"http://game.example/api", false},    {"http://127.0.0.1.evil.test/", false},
        {"http://user@evil.test/", false},     {"http://evil.test@127.0.0.1/", true},
        {"ftp://127.0.0.1/", false},           {"file:///etc/passwd", false},
        {"", false},                           {"https://", false},
        {"http://128.0.0.1/", false},          {"http://127.0.0.256/", false},
    };
    for (auto [url, allowed] : cases) EXPECT_EQ(UWRManager::IsAllowedUrl(url), allowed) << url;
}

// HTTPS with a certificate made here: refused without its authority, accepted with it.
TEST_F(UWRManagerTest, TlsCertificatesAreVerified) {
    // Declared before the server, so the certificate directory is removed after the server is
    // gone.
    testsupport::TempDir dir;
    auto certs = testsupport::MakeTestCertificates(dir.Path());
    LoopbackServer tls(certs);
    tls.Get("/api/user", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"statusCode":0})", "application/json");
    });
    tls.Start();
    Seen untrusted, trusted;
    auto a = uwr()->GetJsonData(tls.Url("/api/user"), untrusted.OnSuccess(), untrusted.OnFail(), true, 0, 5);
    ASSERT_TRUE(Finish(a));
    EXPECT_EQ(untrusted.failures, 1);
    // The TLS handshake fails first, so no HTTP request, and none of its headers, reaches the
    // server.
    EXPECT_EQ(tls.RequestCount(), 0u);

    engine::HttpClient::Instance().SetCaBundle(certs.caCert.string());
    auto b = uwr()->GetJsonData(tls.Url("/api/user"), trusted.OnSuccess(), trusted.OnFail(), true, 0, 5);
    ASSERT_TRUE(Finish(b));
    // The client is one instance for the process, so the bundle set above would otherwise stay in
    // force for later tests.
    engine::HttpClient::Instance().SetCaBundle("");
    EXPECT_EQ(trusted.successes, 1);
    EXPECT_EQ(trusted.body, R"({"statusCode":0})");
}

}  // namespace
