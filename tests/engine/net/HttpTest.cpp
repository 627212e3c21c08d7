#include "engine/net/Http.h"

#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::HttpClient;
using engine::HttpMethod;
using engine::HttpOutcome;
using engine::HttpRequest;
using engine::HttpRequestSpec;
using testsupport::LoopbackServer;
using testsupport::PumpUntil;
using testsupport::RawTcpServer;

namespace fs = std::filesystem;

std::vector<std::string> FilesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
}

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.Any("/echo", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
        server.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            if (res.status == 302) res.set_header("Location", "/target");
            if (res.status != 204) res.set_content("status " + std::string(req.matches[1]), "text/plain");
        });
        server.Get("/target", [](const httplib::Request&, httplib::Response& res) { res.set_content("target", "text/plain"); });
        server.Get(R"(/id/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("reply " + std::string(req.matches[1]), "text/plain");
        });
        server.Get(R"(/sized/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
        });
        server.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const size_t total = std::stoul(req.matches[1]);
            res.set_chunked_content_provider("text/plain", [total](size_t offset, httplib::DataSink& sink) {
                if (offset >= total) {
                    sink.done();
                    return true;
                }
                std::string piece(std::min<size_t>(256, total - offset), 'y');
                return sink.write(piece.data(), piece.size());
            });
        });
        server.Start();
    }

    std::shared_ptr<HttpRequest> Finish(const std::shared_ptr<HttpRequest>& r) {
        EXPECT_TRUE(PumpUntil(client, [&] { return r->IsDone(); })) << "request never finished";
        return r;
    }

    // Declared before the client so that the client (and its connections) goes first.
    LoopbackServer server;
    HttpClient client;
};

// ---- What goes on the wire ----

struct WireCase {
    HttpMethod method;
    std::string body;
};

TEST_F(HttpTest, EachMethodSendsItsMethodPathBodyAndHeaders) {
    const WireCase cases[] = {
        {HttpMethod::Get, ""},
        {HttpMethod::Post, R"({"score":12,"name":"\u00e9t\u00e9"})"},
        {HttpMethod::Put, "{\"level\":3}"},
        {HttpMethod::Delete, ""},
        {HttpMethod::Delete, "{\"id\":7}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(engine::ToString(c.method)) + " body=" + c.body);
        const size_t before = server.RequestCount();
        HttpRequestSpec order;
        order.method = c.method;
        order.url = server.Url("/echo?page=2");
        order.body = c.body;
        order.headers = {{"X-Zep-One", "alpha"}, {"X-Order", "first"}, {"X-Order", "second"}};
        auto r = Finish(client.Send(order));

        EXPECT_EQ(r->Outcome(), HttpOutcome::Success);
        EXPECT_EQ(r->Status(), 200);
        EXPECT_EQ(r->Body(), "ok");
        ASSERT_EQ(server.RequestCount(), before + 1);
        const auto got = server.Requests().back();
        EXPECT_EQ(got.method, engine::ToString(c.method));
        EXPECT_EQ(got.path, "/echo");
        EXPECT_EQ(got.target, "/echo?page=2");
        EXPECT_EQ(got.body, c.body);
        EXPECT_EQ(got.Header("X-Zep-One"), "alpha");
        EXPECT_EQ(got.HeaderValues("X-Order"), (std::vector<std::string>{"first", "second"}));
        EXPECT_FALSE(got.HasHeader("Expect"));
        if (c.body.empty()) {
            EXPECT_FALSE(got.HasHeader("Content-Type"));
        } else {
            EXPECT_EQ(got.HeaderValues("Content-Type"), (std::vector<std::string>{"application/json; charset=utf-8"}));
        }
    }
}

TEST_F(HttpTest, HeaderWithEmptyValueIsSentAsIs) {
    // The test server drops empty headers, so read the raw request instead.
    RawTcpServer raw(RawTcpServer::Mode::Reply, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    auto r = Finish(client.Get(raw.Url("/raw"), {{"X-Empty", ""}, {"X-After", "1"}}));
    EXPECT_EQ(r->Outcome(), HttpOutcome::Success);
    EXPECT_EQ(r->Body(), "ok");
    ASSERT_EQ(raw.Heads().size(), 1u);
    const std::string head = raw.Heads()[0];
    EXPECT_EQ(head.rfind("GET /raw HTTP/1.1\r\n", 0), 0u) << head;
    EXPECT_NE(head.find("\r\nX-Empty:\r\nX-After: 1\r\n"), std::string::npos) << head;
}

TEST_F(HttpTest, CallerContentTypeReplacesTheDefault) {
    auto r = Finish(client.Post(server.Url("/echo"), "plain words", {{"content-type", "text/plain; charset=utf-8"}}));
    ASSERT_EQ(r->Outcome(), HttpOutcome::Success);
    const auto got = server.Requests().back();
    EXPECT_EQ(got.HeaderValues("Content-Type"), (std::vector<std::string>{"text/plain; charset=utf-8"}));
    EXPECT_EQ(got.body, "plain words");
}

TEST_F(HttpTest, EmptyPostAndPutSendNoBodyAndNoContentType) {
    for (auto method : {HttpMethod::Post, HttpMethod::Put}) {
        SCOPED_TRACE(engine::ToString(method));
        HttpRequestSpec order;
        order.method = method;
        order.url = server.Url("/echo");
        auto r = Finish(client.Send(order));
        ASSERT_EQ(r->Outcome(), HttpOutcome::Success);
        const auto got = server.Requests().back();
        EXPECT_EQ(got.method, engine::ToString(method));
        EXPECT_TRUE(got.body.empty());
        EXPECT_FALSE(got.HasHeader("Content-Type"));
        if (got.HasHeader("Content-Length")) {
            EXPECT_EQ(got.Header("Content-Length"), "0");
        }
    }
}

TEST_F(HttpTest, LargeBodyArrivesByteForByte) {
    std::string body;
    for (int i = 0; i < 300000; ++i) body += char('a' + i % 26);
    auto r = Finish(client.Put(server.Url("/echo"), body, {{"Content-Type", "application/octet-stream"}}));
    ASSERT_EQ(r->Outcome(), HttpOutcome::Success);
    EXPECT_EQ(server.Requests().back().body, body);
}

// ---- Statuses ----

struct StatusCase {
    int status;
    HttpOutcome outcome;
    std::string body;
};

TEST_F(HttpTest, StatusBelow400SucceedsAndFrom400Fails) {
    const StatusCase cases[] = {
        {200, HttpOutcome::Success, "status 200"},
        {204, HttpOutcome::Success, ""},
        {302, HttpOutcome::Success, "status 302"},
        {404, HttpOutcome::Failure, "status 404"},
        {500, HttpOutcome::Failure, "status 500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        int calls = 0;
        HttpOutcome seen = HttpOutcome::Pending;
        auto r = Finish(client.Get(server.Url("/status/" + std::to_string(c.status)), {}, 0, [&](const HttpRequest& q) {
            ++calls;
            seen = q.Outcome();
        }));
        EXPECT_EQ(r->Outcome(), c.outcome);
        EXPECT_EQ(r->Status(), c.status);
        EXPECT_EQ(r->Body(), c.body);
        EXPECT_EQ(r->IsHttpError(), c.status >= 400);
        EXPECT_EQ(r->Error(), c.status >= 400 ? "HTTP " + std::to_string(c.status) : "");
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(seen, c.outcome);
    }
}

TEST_F(HttpTest, RedirectIsReportedNotFollowed) {
    auto r = Finish(client.Get(server.Url("/status/302")));
    EXPECT_EQ(r->Status(), 302);
    for (const auto& req : server.Requests()) EXPECT_NE(req.path, "/target");
}

// ---- Transport failures ----

TEST_F(HttpTest, ReplyThatNeverComesTimesOut) {
    RawTcpServer silent(RawTcpServer::Mode::Silent);
    int calls = 0;
    const auto start = std::chrono::steady_clock::now();
    auto r = client.Get(silent.Url("/never"), {}, 1, [&](const HttpRequest&) { ++calls; });
    ASSERT_TRUE(PumpUntil(client, [&] { return r->IsDone(); }, std::chrono::seconds(5)));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r->Outcome(), HttpOutcome::Failure);
    EXPECT_EQ(r->Status(), 0);
    EXPECT_FALSE(r->Error().empty());
    EXPECT_EQ(calls, 1);
    EXPECT_GE(elapsed, std::chrono::milliseconds(900));
    EXPECT_LT(elapsed, std::chrono::milliseconds(3000));
    EXPECT_EQ(silent.Connections(), 1);
}

TEST_F(HttpTest, BrokenRepliesFail) {
    struct Case {
        const char* name;
        RawTcpServer::Mode mode;
        std::string reply;
    };
    const Case cases[] = {
        {"closed without reply", RawTcpServer::Mode::Close, ""},
        {"not HTTP", RawTcpServer::Mode::Reply, "\x01\x02 hello there\r\n\r\n"},
        {"cut short", RawTcpServer::Mode::Reply, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly a bit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawTcpServer raw(c.mode, c.reply);
        auto r = Finish(client.Get(raw.Url("/x"), {}, 5));
        EXPECT_EQ(r->Outcome(), HttpOutcome::Failure);
        EXPECT_EQ(r->Status(), 0);
        EXPECT_TRUE(r->Body().empty());
        EXPECT_FALSE(r->Error().empty());
    }
}

TEST_F(HttpTest, OversizedReplyFails) {
    client.SetMaxReplyBytes(1024);
    struct Case {
        std::string path;
        size_t requestCap;
        HttpOutcome outcome;
    };
    const Case cases[] = {
        {"/sized/1024", 0, HttpOutcome::Success},     // exactly the cap
        {"/sized/1025", 0, HttpOutcome::Failure},     // announced by Content-Length
        {"/chunked/4096", 0, HttpOutcome::Failure},   // no length given: caught while reading
        {"/sized/200", 100, HttpOutcome::Failure},    // the request's own cap wins
        {"/chunked/2048", 4096, HttpOutcome::Success},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        HttpRequestSpec order;
        order.url = server.Url(c.path);
        order.maxReplyBytes = c.requestCap;
        auto r = Finish(client.Send(order));
        EXPECT_EQ(r->Outcome(), c.outcome);
        if (c.outcome == HttpOutcome::Failure) {
            EXPECT_EQ(r->Error(), "reply too large");
            EXPECT_TRUE(r->Body().empty());
        } else {
            EXPECT_FALSE(r->Body().empty());
        }
    }
}

TEST_F(HttpTest, RefusedUrlsFailWithoutTraffic) {
    const std::string cases[] = {
        "",
        "http://",
        "file:///etc/hostname",
        "ftp://127.0.0.1:" + std::to_string(server.Port()) + "/",
        "http://127.0.0.1:99999/",
    };
    for (const auto& url : cases) {
        SCOPED_TRACE(url);
        auto r = Finish(client.Get(url));
        EXPECT_EQ(r->Outcome(), HttpOutcome::Failure);
        EXPECT_FALSE(r->Error().empty());
        EXPECT_TRUE(r->Body().empty());
    }
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(HttpTest, HeaderThatWouldInjectLinesIsRefused) {
    const engine::HttpHeaders cases[] = {
        {{"X-Token", "abc\r\nX-Evil: 1"}},
        {{"X-Token", "abc\nX-Evil: 1"}},
        {{"X-Evil: 1\r\nX-Token", "abc"}},
        {{"", "abc"}},
    };
    for (const auto& headers : cases) {
        int calls = 0;
        auto r = client.Get(server.Url("/echo"), headers, 0, [&](const HttpRequest&) { ++calls; });
        EXPECT_FALSE(r->IsDone()) << "results arrive in Update, never inside the call";
        Finish(r);
        EXPECT_EQ(r->Outcome(), HttpOutcome::Failure);
        EXPECT_EQ(calls, 1);
    }
    EXPECT_EQ(server.RequestCount(), 0u);
}

// ---- Callbacks, abort, lifetime ----

TEST_F(HttpTest, CallbackRunsOnceInsideUpdateAndMayStartAnotherRequest) {
    int calls = 0;
    std::shared_ptr<HttpRequest> second;
    auto first = client.Get(server.Url("/id/1"), {}, 0, [&](const HttpRequest& r) {
        ++calls;
        EXPECT_EQ(r.Body(), "reply 1");
        second = client.Get(server.Url("/id/2"));
    });
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(PumpUntil(client, [&] { return second && second->IsDone(); }));
    EXPECT_EQ(second->Body(), "reply 2");
    for (int i = 0; i < 5; ++i) client.Update();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(client.PendingCount(), 0u);
}

TEST_F(HttpTest, ManyRequestsInFlightEachGetTheirOwnReply) {
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (int i = 0; i < 12; ++i) requests.push_back(client.Get(server.Url("/id/" + std::to_string(i))));
    EXPECT_EQ(client.PendingCount(), requests.size());
    ASSERT_TRUE(PumpUntil(client, [&] {
        for (auto& r : requests)
            if (!r->IsDone()) return false;
        return true;
    }));
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(requests[i]->Outcome(), HttpOutcome::Success);
        EXPECT_EQ(requests[i]->Body(), "reply " + std::to_string(i));
    }
}

TEST_F(HttpTest, RequestDroppedByCallerStillCompletes) {
    int calls = 0;
    client.Get(server.Url("/id/5"), {}, 0, [&](const HttpRequest& r) {
        ++calls;
        EXPECT_EQ(r.Body(), "reply 5");
    });
    ASSERT_TRUE(PumpUntil(client, [&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpTest, AbortCancelsAndNoCallbackEverRuns) {
    RawTcpServer silent(RawTcpServer::Mode::Silent);
    int calls = 0;
    auto r = client.Get(silent.Url("/hang"), {}, 1, [&](const HttpRequest&) { ++calls; });
    ASSERT_TRUE(PumpUntil(client, [&] { return silent.Connections() > 0; }));
    r->Abort();
    EXPECT_EQ(r->Outcome(), HttpOutcome::Cancelled);
    EXPECT_TRUE(r->IsDone());
    EXPECT_EQ(client.PendingCount(), 0u);
    // Past the time-out: a transfer still running underneath would now report a failure.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1300);
    PumpUntil(client, [&] { return std::chrono::steady_clock::now() >= until; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(r->Outcome(), HttpOutcome::Cancelled);
}

TEST_F(HttpTest, AbortBeforeFirstUpdateAndAfterDone) {
    int calls = 0;
    auto early = client.Get(server.Url("/id/1"), {}, 0, [&](const HttpRequest&) { ++calls; });
    early->Abort();
    auto done = Finish(client.Get(server.Url("/id/2")));
    done->Abort();  // too late: nothing changes
    for (int i = 0; i < 5; ++i) client.Update();
    EXPECT_EQ(early->Outcome(), HttpOutcome::Cancelled);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(done->Outcome(), HttpOutcome::Success);
    EXPECT_EQ(done->Body(), "reply 2");
}

TEST_F(HttpTest, AbortAllCancelsEverything) {
    RawTcpServer silent(RawTcpServer::Mode::Silent);
    int calls = 0;
    auto a = client.Get(silent.Url("/a"), {}, 0, [&](const HttpRequest&) { ++calls; });
    auto b = client.Post(silent.Url("/b"), "{}", {}, 0, [&](const HttpRequest&) { ++calls; });
    client.Update();
    client.AbortAll();
    for (int i = 0; i < 5; ++i) client.Update();
    EXPECT_EQ(a->Outcome(), HttpOutcome::Cancelled);
    EXPECT_EQ(b->Outcome(), HttpOutcome::Cancelled);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(client.PendingCount(), 0u);
}

TEST_F(HttpTest, DestroyingTheClientCancelsWithoutCallbacks) {
    RawTcpServer silent(RawTcpServer::Mode::Silent);
    testsupport::TempDir dir;
    int calls = 0;
    std::shared_ptr<HttpRequest> get, download;
    {
        HttpClient local;
        get = local.Get(silent.Url("/a"), {}, 0, [&](const HttpRequest&) { ++calls; });
        download = local.Download(silent.Url("/b"), dir / "file.bin", {}, 0, [&](const HttpRequest&) { ++calls; });
        PumpUntil(local, [&] { return silent.Connections() >= 2; });
    }
    EXPECT_EQ(get->Outcome(), HttpOutcome::Cancelled);
    EXPECT_EQ(download->Outcome(), HttpOutcome::Cancelled);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(FilesIn(dir.Path()).empty());
}

TEST_F(HttpTest, CallbackThatThrowsIsContained) {
    engine::LogCapture log;
    auto r = Finish(client.Get(server.Url("/id/1"), {}, 0, [](const HttpRequest&) { throw std::runtime_error("boom"); }));
    EXPECT_EQ(r->Outcome(), HttpOutcome::Success);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
    auto next = Finish(client.Get(server.Url("/id/2")));
    EXPECT_EQ(next->Body(), "reply 2");
}

// ---- Downloads ----

TEST_F(HttpTest, DownloadWritesTheFileAndLeavesNothingElse) {
    testsupport::TempDir dir;
    const fs::path dest = dir / "level.json";
    testsupport::WriteFileBytes(dest, "old contents");
    int calls = 0;
    auto r = Finish(client.Download(server.Url("/sized/5000"), dest, {}, 0, [&](const HttpRequest&) { ++calls; }));
    EXPECT_EQ(r->Outcome(), HttpOutcome::Success);
    EXPECT_EQ(r->Status(), 200);
    EXPECT_TRUE(r->Body().empty());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(testsupport::ReadFileBytes(dest), std::string(5000, 'x'));
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"level.json"});
}

TEST_F(HttpTest, FailedDownloadLeavesNoFileAndKeepsAnOldOne) {
    client.SetMaxReplyBytes(1024);
    RawTcpServer closing(RawTcpServer::Mode::Close);
    struct Case {
        std::string name;
        std::string url;
        std::string error;
    };
    const Case cases[] = {
        {"404", server.Url("/status/404"), "HTTP 404"},
        {"302", server.Url("/status/302"), "HTTP 302"},
        {"too large", server.Url("/chunked/4096"), "reply too large"},
        {"closed", closing.Url("/x"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        auto fresh = Finish(client.Download(c.url, dir / "new.bin"));
        EXPECT_EQ(fresh->Outcome(), HttpOutcome::Failure);
        if (!c.error.empty()) {
            EXPECT_EQ(fresh->Error(), c.error);
        }
        EXPECT_TRUE(FilesIn(dir.Path()).empty());

        testsupport::WriteFileBytes(dir / "old.bin", "keep me");
        auto over = Finish(client.Download(c.url, dir / "old.bin"));
        EXPECT_EQ(over->Outcome(), HttpOutcome::Failure);
        EXPECT_EQ(testsupport::ReadFileBytes(dir / "old.bin"), "keep me");
        EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"old.bin"});
    }
}

TEST_F(HttpTest, HttpErrorBodyOfDownloadIsReadable) {
    testsupport::TempDir dir;
    auto r = Finish(client.Download(server.Url("/status/500"), dir / "f"));
    EXPECT_EQ(r->Status(), 500);
    EXPECT_EQ(r->Body(), "status 500");
}

TEST_F(HttpTest, AbortedDownloadRemovesItsPartialFile) {
    RawTcpServer silent(RawTcpServer::Mode::Silent);
    testsupport::TempDir dir;
    auto r = client.Download(silent.Url("/big"), dir / "video.bin");
    ASSERT_TRUE(PumpUntil(client, [&] { return silent.Connections() > 0; }));
    EXPECT_EQ(FilesIn(dir.Path()).size(), 1u) << "the partial file sits beside the destination";
    r->Abort();
    EXPECT_EQ(r->Outcome(), HttpOutcome::Cancelled);
    EXPECT_TRUE(FilesIn(dir.Path()).empty());
}

TEST_F(HttpTest, DownloadIntoMissingFolderFailsAtUpdate) {
    testsupport::TempDir dir;
    auto r = client.Download(server.Url("/sized/10"), dir / "no" / "such" / "file");
    EXPECT_FALSE(r->IsDone());
    Finish(r);
    EXPECT_EQ(r->Outcome(), HttpOutcome::Failure);
    EXPECT_EQ(server.RequestCount(), 0u);
}

// ---- Logging ----

TEST_F(HttpTest, LogShowsWhereButNeverSecrets) {
    engine::LogCapture log;
    Finish(client.Post(server.Url("/echo?token=SECRET-QUERY#SECRET-FRAG"), "{\"password\":\"SECRET-BODY\"}",
                       {{"Authorization", "Bearer SECRET-HEADER"}}));
    Finish(client.Get(server.Url("/status/404?sig=SECRET-SIG")));
    Finish(client.Get("http://user:SECRET-PASS@127.0.0.1:" + std::to_string(server.Port()) + "/echo"));
    RawTcpServer closing(RawTcpServer::Mode::Close);
    Finish(client.Get(closing.Url("/gone?session=SECRET-SESSION")));

    ASSERT_FALSE(log.Lines().empty());
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("SECRET"), std::string::npos) << line.text;
    EXPECT_TRUE(log.Contains("POST http://127.0.0.1:" + std::to_string(server.Port()) + "/echo"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "/status/404"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "/gone"));
}

// ---- Tasks ----

engine::Task AwaitReply(std::shared_ptr<HttpRequest> request, std::string* out) {
    co_await engine::Await(request);
    *out = request->Body();
}

TEST_F(HttpTest, TaskAwaitsARequest) {
    engine::Time::Reset();
    engine::TaskScheduler scheduler;
    std::string got;
    auto state = scheduler.Start(AwaitReply(client.Get(server.Url("/id/9")), &got), nullptr);
    ASSERT_TRUE(state);
    ASSERT_TRUE(PumpUntil(client, [&] {
        engine::Time::BeginFrame(0.01);
        scheduler.ResumeFrame();
        return state->done;
    }));
    EXPECT_EQ(got, "reply 9");
}

}  // namespace
