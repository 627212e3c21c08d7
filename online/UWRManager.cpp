#include "online/UWRManager.h"

#include "online/AuthenManager.h"
#include "online/OnlineManager.h"

#include "engine/core/Log.h"
#include "engine/net/UrlRules.h"

#include <algorithm>
#include <vector>

namespace game {

UWRManager::~UWRManager() = default;

std::string UWRManager::TokenAuthorized() { return AuthenManager::GuestSessionToken(); }

std::string UWRManager::DataHash() {
    OnlineManager* online = OnlineManager::I();
    return online ? online->ProfileHash() : std::string();
}

void UWRManager::OnDestroy() { StopAllUWR(); }

std::string UWRManager::GetKeyUwrDict(std::string_view method, std::string_view url) {
    return std::string(method) + "_" + std::string(url);
}

bool UWRManager::IsAllowedUrl(std::string_view url) { return engine::IsSecureOrLoopbackUrl(url); }

bool UWRManager::IsValidParams(const std::string& url, const std::string* body) {
    if (url.empty()) {
        engine::Log::Error("Unvalid URL");
        return false;
    }
    if (!IsAllowedUrl(url)) {
        // The URL itself may carry a session token in its query, so only the reason is logged.
        engine::Log::Error("Unvalid URL: only https, or http to this machine, is allowed");
        return false;
    }
    if (body && body->empty()) {
        engine::Log::Error("Unvalid jsonBody");
        return false;
    }
    return true;
}

UWRCallPtr UWRManager::GetJsonData(const std::string& url, SuccessCallback onSuccess, FailCallback onFail,
                                   bool useCustomHeader, int retryCount, int timeout) {
    return StartRequest(engine::HttpMethod::Get, url, {}, false, std::move(onSuccess), std::move(onFail), useCustomHeader,
                 retryCount, timeout);
}

UWRCallPtr UWRManager::PostData(const std::string& url, SuccessCallback onSuccess, FailCallback onFail,
                                bool useCustomHeader, int retryCount, int timeout) {
    return StartRequest(engine::HttpMethod::Post, url, {}, false, std::move(onSuccess), std::move(onFail), useCustomHeader,
                 retryCount, timeout);
}

UWRCallPtr UWRManager::PostJsonData(const std::string& url, const std::string& jsonBody, SuccessCallback onSuccess,
                                    FailCallback onFail, bool useCustomHeader, int retryCount, int timeout) {
    return StartRequest(engine::HttpMethod::Post, url, jsonBody, true, std::move(onSuccess), std::move(onFail),
                 useCustomHeader, retryCount, timeout);
}

UWRCallPtr UWRManager::PutJsonData(const std::string& url, const std::string& jsonBody, SuccessCallback onSuccess,
                                   FailCallback onFail, bool useCustomHeader, int retryCount, int timeout) {
    return StartRequest(engine::HttpMethod::Put, url, jsonBody, true, std::move(onSuccess), std::move(onFail), useCustomHeader,
                 retryCount, timeout);
}

UWRCallPtr UWRManager::DeleteJsonData(const std::string& url, const std::string& jsonBody, SuccessCallback onSuccess,
                                      FailCallback onFail, bool useCustomHeader, int retryCount, int timeout) {
    return StartRequest(engine::HttpMethod::Delete, url, jsonBody, true, std::move(onSuccess), std::move(onFail),
                 useCustomHeader, retryCount, timeout);
}

UWRCallPtr UWRManager::StartRequest(engine::HttpMethod method, const std::string& url, const std::string& body,
                             bool bodyRequired, SuccessCallback onSuccess, FailCallback onFail, bool useCustomHeader,
                             int retryCount, int timeout) {
    auto call = std::make_shared<UWRCall>();
    if (!IsValidParams(url, bodyRequired ? &body : nullptr)) {
        call->outcome_ = UWROutcome::Failed;
        if (onFail) onFail();
        return call;
    }
    // CreateUWREntry: a newer request under the same key replaces the older one silently.
    const std::string key = GetKeyUwrDict(engine::ToString(method), url);
    TryStopUWR(url, engine::ToString(method));
    UWREntry entry;
    entry.url = url;
    entry.retryCount = std::max(retryCount, 0);
    entry.routine = call;
    uwrDict.emplace(key, std::move(entry));
    Attempt(key, method, body, std::move(onSuccess), std::move(onFail), useCustomHeader, timeout);
    return call;
}

void UWRManager::Attempt(const std::string& key, engine::HttpMethod method, std::string body, SuccessCallback onSuccess,
                         FailCallback onFail, bool useCustomHeader, int timeout) {
    auto it = uwrDict.find(key);
    if (it == uwrDict.end()) return;
    UWREntry& entry = it->second;

    engine::HttpRequestSpec httpRequest;
    httpRequest.method = method;
    httpRequest.url = entry.url;
    httpRequest.timeoutSeconds = std::max(timeout, 1);
    httpRequest.maxReplyBytes = kMaxReplyBytes;
    if (method != engine::HttpMethod::Get && !body.empty()) {
        httpRequest.body = body;
        httpRequest.headers.push_back({"Content-Type", "application/json"});
    }
    if (useCustomHeader) {
        const std::string token = TokenAuthorized();
        if (!token.empty()) httpRequest.headers.push_back({HeaderTokenAuthorized, token});
        const std::string hash = DataHash();
        if (!hash.empty()) httpRequest.headers.push_back({HeaderDataHash, hash});
    }

    std::shared_ptr<UWRCall> call = entry.routine;
    ++call->attempts_;
    entry.uwr = engine::HttpClient::Instance().Send(
        std::move(httpRequest), [this, key, method, body = std::move(body), onSuccess = std::move(onSuccess),
                          onFail = std::move(onFail), useCustomHeader, timeout, call](const engine::HttpRequest& reply) {
            auto found = uwrDict.find(key);
            if (found == uwrDict.end() || found->second.routine != call) return;  // replaced or stopped
            call->lastStatus_ = reply.Status();
            // A redirect is not followed, so its reply is not the one asked for.
            const bool success = reply.Succeeded() && reply.Status() < 300;
            if (success) {
                uwrDict.erase(found);
                call->outcome_ = UWROutcome::Success;
                if (onSuccess) onSuccess(reply.Body());
                return;
            }
            if (--found->second.retryCount < 0) {
                uwrDict.erase(found);
                call->outcome_ = UWROutcome::Failed;
                if (onFail) onFail();
                return;
            }
            found->second.uwr.reset();
            Attempt(key, method, body, onSuccess, onFail, useCustomHeader, timeout);
        });
}

void UWRManager::TryStopUWR(const std::string& url, std::string_view method) {
    if (url.empty()) return;
    auto it = uwrDict.find(GetKeyUwrDict(method, url));
    if (it == uwrDict.end()) return;
    UWREntry entry = std::move(it->second);
    uwrDict.erase(it);
    if (entry.uwr) entry.uwr->Abort();
    if (entry.routine) entry.routine->outcome_ = UWROutcome::Cancelled;
}

void UWRManager::StopAllUWR() {
    std::vector<UWREntry> stopped;
    stopped.reserve(uwrDict.size());
    for (auto& [key, entry] : uwrDict) stopped.push_back(std::move(entry));
    uwrDict.clear();
    for (auto& entry : stopped) {
        if (entry.uwr) entry.uwr->Abort();
        if (entry.routine) entry.routine->outcome_ = UWROutcome::Cancelled;
    }
}

}  // namespace game
