#pragma once
// The online layer's one HTTP client: JSON requests to the game server, the authentication
// server and the geolocation service, on the engine's HTTP client.
//
//   auto call = UWRManager::I()->GetJsonData(url, onSuccess, onFail, true, 2, 5);
//   co_await engine::WaitUntil([call] { return call->IsEnded(); });
//
// A request makes up to retryCount + 1 attempts back to back, each with its own time-out. A
// reply below HTTP 400 goes, unparsed, to onSuccess; when every attempt failed, onFail runs. A
// second request with the same method and URL replaces the one in flight, and StopAllUWR /
// TryStopUWR stop requests: a stopped request runs neither callback. Every request operation
// hands back a UWRCall that also tells that third ending (Cancelled), so that a routine waiting
// for a reply never waits for ever.
//
// With useCustomHeader, every attempt re-reads the two identity headers: "authorization" (the
// guest session token, sent raw) and "x-gdh" (the last known cloud data hash); an empty value is
// left out.
//
// Security: only https URLs, or http to this machine (127.0.0.0/8, ::1, localhost), are sent;
// redirects are never followed (a 3xx reply is a failed attempt, so the authorization header
// never travels to another host); replies are capped in size. Nothing about a request that
// could hold a secret (its URL query, headers or bodies) is ever logged.

#include "framework/singleton/Singleton.h"

#include "engine/net/Http.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace game {

enum class UWROutcome { Pending, Success, Failed, Cancelled };

// What became of one request; shared between the transport and whoever waits for it.
class UWRCall {
public:
    UWROutcome Outcome() const { return outcome_; }
    bool IsEnded() const { return outcome_ != UWROutcome::Pending; }
    // The HTTP status of the last attempt's reply; 0 when none came.
    int LastHttpStatus() const { return lastStatus_; }
    int Attempts() const { return attempts_; }

private:
    friend class UWRManager;
    UWROutcome outcome_ = UWROutcome::Pending;
    int lastStatus_ = 0;
    int attempts_ = 0;
};
using UWRCallPtr = std::shared_ptr<const UWRCall>;

class UWRManager : public SingletonMono<UWRManager> {
public:
    using SuccessCallback = std::function<void(const std::string&)>;
    using FailCallback = std::function<void()>;

    static constexpr const char* HeaderTokenAuthorized = "authorization";
    static constexpr const char* HeaderDataHash = "x-gdh";
    // Replies larger than this are failed attempts; the largest real reply (a cloud snapshot of
    // every level) stays far below it.
    static constexpr std::size_t kMaxReplyBytes = 4u * 1024u * 1024u;

    struct UWREntry {
        std::string url;
        int retryCount = 0;
        std::shared_ptr<UWRCall> routine;
        std::shared_ptr<engine::HttpRequest> uwr;
    };

    // The identity header values, read at every attempt: the guest session token of the
    // account manager and the cloud data hash of the online manager ("" when not known).
    static std::string TokenAuthorized();
    static std::string DataHash();

    ~UWRManager() override;

    UWRCallPtr GetJsonData(const std::string& url, SuccessCallback onSuccess, FailCallback onFail, bool useCustomHeader,
                           int retryCount, int timeout);
    // POST with no body and no Content-Type.
    UWRCallPtr PostData(const std::string& url, SuccessCallback onSuccess, FailCallback onFail, bool useCustomHeader,
                        int retryCount, int timeout);
    UWRCallPtr PostJsonData(const std::string& url, const std::string& jsonBody, SuccessCallback onSuccess,
                            FailCallback onFail, bool useCustomHeader, int retryCount, int timeout);
    UWRCallPtr PutJsonData(const std::string& url, const std::string& jsonBody, SuccessCallback onSuccess,
                           FailCallback onFail, bool useCustomHeader, int retryCount, int timeout);
    UWRCallPtr DeleteJsonData(const std::string& url, const std::string& jsonBody, SuccessCallback onSuccess,
                              FailCallback onFail, bool useCustomHeader, int retryCount, int timeout);

    // Stops every request in flight; none of their callbacks runs.
    void StopAllUWR();
    // Stops the one request under that method and URL, if any.
    void TryStopUWR(const std::string& url, std::string_view method);

    static std::string GetKeyUwrDict(std::string_view method, std::string_view url);
    // https anywhere, http only to this machine.
    static bool IsAllowedUrl(std::string_view url);

    std::size_t InFlightCount() const { return uwrDict.size(); }
    bool IsInFlight(std::string_view method, const std::string& url) const {
        return uwrDict.count(GetKeyUwrDict(method, url)) != 0;
    }

    void OnDestroy() override;

private:
    UWRCallPtr StartRequest(engine::HttpMethod method, const std::string& url, const std::string& body, bool bodyRequired,
                     SuccessCallback onSuccess, FailCallback onFail, bool useCustomHeader, int retryCount, int timeout);
    void Attempt(const std::string& key, engine::HttpMethod method, std::string body, SuccessCallback onSuccess,
                 FailCallback onFail, bool useCustomHeader, int timeout);
    static bool IsValidParams(const std::string& url, const std::string* body);

    std::unordered_map<std::string, UWREntry> uwrDict;
};

}  // namespace game
