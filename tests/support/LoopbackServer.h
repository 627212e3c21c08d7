#pragma once
// Real servers on 127.0.0.1 for tests that go through the network stack: an HTTP(S) server
// (cpp-httplib) with request recording, and a raw TCP server for replies that misbehave.
// Each binds a free port of its own, serves from a background thread and stops when it dies.

#include "tests/support/TestCerts.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {
class HttpClient;
}

namespace testsupport {

// A request as the server parsed it off the wire.
struct RecordedRequest {
    std::string method;
    std::string path;    // without the query
    std::string target;  // path and query as sent
    httplib::Headers headers;
    std::string body;

    bool HasHeader(const std::string& name) const { return headers.find(name) != headers.end(); }
    std::string Header(const std::string& name) const;
    // Every value of a repeated header, in the order sent.
    std::vector<std::string> HeaderValues(const std::string& name) const;
};

class LoopbackServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    // Plain HTTP.
    LoopbackServer();
    // HTTPS with the given certificate and key.
    explicit LoopbackServer(const TestCertificates& certs);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Routes (register before Start). Requests reaching them are recorded before the handler runs.
    LoopbackServer& Get(const std::string& pattern, Handler handler);
    LoopbackServer& Post(const std::string& pattern, Handler handler);
    LoopbackServer& Put(const std::string& pattern, Handler handler);
    LoopbackServer& Delete(const std::string& pattern, Handler handler);
    // The same handler for GET, POST, PUT and DELETE.
    LoopbackServer& Any(const std::string& pattern, const Handler& handler);
    // The underlying server, for whatever the wrappers do not cover.
    httplib::Server& Raw() { return *server_; }

    // Binds 127.0.0.1 on a free port and serves until Stop or destruction. Throws on failure.
    void Start();
    void Stop();

    int Port() const { return port_; }
    // "http://127.0.0.1:<port><path>" (https for an HTTPS server).
    std::string Url(const std::string& path = "/") const;

    std::vector<RecordedRequest> Requests() const;
    size_t RequestCount() const;

private:
    Handler Recorded(Handler handler);

    std::unique_ptr<httplib::Server> server_;
    bool https_ = false;
    int port_ = -1;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<RecordedRequest> requests_;
};

// A TCP server that speaks no HTTP: it reads each request head and then holds the
// connection open without answering (Silent), closes it (Close), or writes canned bytes
// and closes (Reply).
class RawTcpServer {
public:
    enum class Mode { Silent, Close, Reply };

    explicit RawTcpServer(Mode mode, std::string reply = {});
    ~RawTcpServer();
    RawTcpServer(const RawTcpServer&) = delete;
    RawTcpServer& operator=(const RawTcpServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path = "/") const;
    int Connections() const { return connections_.load(); }
    // The raw request heads received so far (request line and headers, up to the blank line).
    std::vector<std::string> Heads() const;

private:
    void Run();

    Mode mode_;
    std::string reply_;
    int listenFd_ = -1;
    int port_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> heads_;
    std::thread thread_;
};

// Calls client.Update() with a short sleep between calls until done() holds or the time is
// up; returns done().
bool PumpUntil(engine::HttpClient& client, const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace testsupport
