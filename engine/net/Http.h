#pragma once
// HTTP(S) client over libcurl's multi interface, driven from the frame loop.
//
//   auto req = engine::HttpClient::Instance().Get("https://example.test/hello");
//   ...
//   engine::HttpClient::Instance().Update();        // once a frame, by the app loop
//   if (req->IsDone() && req->Outcome() == engine::HttpOutcome::Success) Use(req->Body());
//
// No threads: Update() does whatever socket work is ready without blocking, and runs
// the completion callbacks of the requests that finished, on the calling thread. A client
// and its requests belong to one thread (the main thread for the game-wide client).
//
// Outcomes. A request ends exactly once, in one of three ways:
//   Success   a reply came with a status below 400 (2xx, and also 1xx/3xx: redirects are
//             never followed, a 3xx is reported as its own status). A download succeeds
//             only with a 2xx, since anything else would not be the file asked for.
//   Failure   no usable reply: a transport error (cannot connect, time-out, TLS failure,
//             connection closed, reply too large, bad URL or header) OR a reply with a
//             status of 400 or more. Status() and Body() are still readable for an HTTP
//             error, and Error() reads "HTTP <status>". Status() is 0 when no complete
//             reply came.
//   Cancelled Abort() was called, or the client was destroyed first. The completion
//             callback never runs for a cancelled request.
// The completion callback runs once, for Success or Failure, inside Update(); never inside
// the call that started the request.
//
// Bodies are raw bytes (UTF-8 text for this game). A non-empty body sent without a
// Content-Type header gets "application/json; charset=utf-8", the only kind of body the
// game posts; set the header to send anything else. An empty POST/PUT/DELETE sends no body
// and no Content-Type. GET never sends a body.
//
// Security: certificates and host names are verified (a CA bundle can be set), only http
// and https URLs are accepted, redirects are not followed, and the reply size is capped.
// The log gets the method, the scheme, host and path of the URL (never its query, user
// info or fragment) and the outcome; never headers or bodies.

#include "engine/core/Task.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post, Put, Delete };
enum class HttpOutcome { Pending, Success, Failure, Cancelled };

const char* ToString(HttpMethod method);
const char* ToString(HttpOutcome outcome);

struct HttpHeader {
    std::string name;
    std::string value;
};
// Sent in this order; a name may repeat.
using HttpHeaders = std::vector<HttpHeader>;

struct HttpRequestSpec {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::string body;  // ignored for GET
    HttpHeaders headers;
    // Whole seconds for the whole exchange; 0 or less means HttpClient::kDefaultTimeoutSeconds.
    int timeoutSeconds = 0;
    // When set, the reply body of a 2xx reply goes to this file instead of Body(). It is
    // written beside it under a temporary name and renamed into place on success only; any
    // other status is a Failure, and on Failure or Cancelled nothing is left behind (an
    // existing file at the destination stays as it was).
    std::filesystem::path downloadTo;
    // Largest reply body accepted, in bytes; 0 means the client's cap.
    std::size_t maxReplyBytes = 0;
};

class HttpClient;

class HttpRequest {
    struct Key {
        explicit Key() = default;
    };

public:
    HttpRequest(Key, HttpRequestSpec order);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    bool IsDone() const { return outcome_ != HttpOutcome::Pending; }
    HttpOutcome Outcome() const { return outcome_; }
    bool Succeeded() const { return outcome_ == HttpOutcome::Success; }
    // The HTTP status of the reply; 0 while pending or when no complete reply came.
    int Status() const { return status_; }
    bool IsHttpError() const { return status_ >= 400; }
    // The reply body (empty for a successful download, whose body is in the file).
    const std::string& Body() const { return body_; }
    // Why a Failure happened; empty otherwise.
    const std::string& Error() const { return error_; }

    // Stops the transfer at once: the outcome becomes Cancelled, the callback is dropped and
    // a partial download is removed. Does nothing once the request is done.
    void Abort();

private:
    friend class HttpClient;
    struct Transfer;

    HttpRequestSpec order_;
    HttpOutcome outcome_ = HttpOutcome::Pending;
    int status_ = 0;
    std::string body_;
    std::string error_;
    std::function<void(const HttpRequest&)> callback_;
    HttpClient* client_ = nullptr;  // while pending
    std::unique_ptr<Transfer> transfer_;
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpRequest&)>;

    static constexpr int kDefaultTimeoutSeconds = 30;
    // The connect phase never waits longer than this (nor longer than the whole time-out).
    static constexpr int kConnectTimeoutSeconds = 10;
    static constexpr std::size_t kDefaultMaxReplyBytes = 16u * 1024u * 1024u;

    // The game-wide client; the app loop calls Instance().Update() once a frame.
    static HttpClient& Instance();

    HttpClient();
    // Cancels every pending request without running callbacks.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a request. Never fails synchronously: a request that cannot even start (bad
    // header, unwritable download file) ends as a Failure at the next Update().
    std::shared_ptr<HttpRequest> Send(HttpRequestSpec order, Callback onDone = {});

    std::shared_ptr<HttpRequest> Get(std::string url, HttpHeaders headers = {}, int timeoutSeconds = 0,
                                     Callback onDone = {});
    std::shared_ptr<HttpRequest> Post(std::string url, std::string body, HttpHeaders headers = {},
                                      int timeoutSeconds = 0, Callback onDone = {});
    std::shared_ptr<HttpRequest> Put(std::string url, std::string body, HttpHeaders headers = {},
                                     int timeoutSeconds = 0, Callback onDone = {});
    std::shared_ptr<HttpRequest> Delete(std::string url, HttpHeaders headers = {}, int timeoutSeconds = 0,
                                        Callback onDone = {});
    std::shared_ptr<HttpRequest> Download(std::string url, std::filesystem::path destination,
                                          HttpHeaders headers = {}, int timeoutSeconds = 0, Callback onDone = {});

    // Advances every transfer without blocking and completes the finished ones. Callbacks may
    // start or abort requests; they must not destroy the client.
    void Update();

    // Cancels every pending request.
    void AbortAll();
    std::size_t PendingCount() const { return pending_.size(); }

    // A PEM file of trusted certificate authorities used instead of the system's; empty
    // restores the system store. Applies to requests started afterwards.
    void SetCaBundle(std::string path) { caBundle_ = std::move(path); }
    const std::string& CaBundle() const { return caBundle_; }
    // Largest reply body accepted; a bigger one fails with "reply too large". 0 restores the default.
    void SetMaxReplyBytes(std::size_t bytes) { maxReplyBytes_ = bytes ? bytes : kDefaultMaxReplyBytes; }
    std::size_t MaxReplyBytes() const { return maxReplyBytes_; }

private:
    friend class HttpRequest;

    void Start(const std::shared_ptr<HttpRequest>& request);
    void Complete(const std::shared_ptr<HttpRequest>& request, int curlCode);
    void Cancel(HttpRequest& request);
    void Forget(HttpRequest& request);

    void* multi_ = nullptr;  // CURLM*
    std::vector<std::shared_ptr<HttpRequest>> pending_;
    std::vector<std::shared_ptr<HttpRequest>> failedEarly_;
    std::string caBundle_;
    std::size_t maxReplyBytes_ = kDefaultMaxReplyBytes;
    bool updating_ = false;
};

// co_await engine::Await(request) inside a task continues once the request is done.
inline auto Await(const std::shared_ptr<HttpRequest>& request) {
    return WaitUntil([request] { return !request || request->IsDone(); });
}

}  // namespace engine
