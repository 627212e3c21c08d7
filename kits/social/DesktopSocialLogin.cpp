/*
 * Signs a test account in by posting its name to a loopback URL and turning the JSON answer into
 * the current token. Init and a refused login only store a callback, which the next Update runs; a
 * login that is sent ends in the HTTP reply's callback instead. Both paths end in onResult, and
 * current_ alone tells whether the login worked.
 */
#include "kits/social/DesktopSocialLogin.h"

#include "engine/core/Log.h"
#include "engine/io/JsonRecord.h"
#include "engine/net/Http.h"
#include "engine/net/UrlRules.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <utility>

namespace kits {

namespace {

// The development server's answer: {"statusCode":0,"accessToken":"...","userId":"...","expires":N}.
std::optional<SocialAccessToken> ReadToken(const std::string& text) {
    // A usable answer needs an integer statusCode of 0 and a non-empty accessToken. The other two
    // fields are optional: {"statusCode":0,"accessToken":"t"} gives a token with an empty userId
    // and expiry 0.
    auto json = engine::ParseJsonText(text);
    if (!json || !json->is_object()) return std::nullopt;
    auto status = json->find("statusCode");
    auto access = json->find("accessToken");
    if (status == json->end() || !status->is_number_integer() || status->get<std::int64_t>() != 0) return std::nullopt;
    if (access == json->end() || !access->is_string() || access->get<std::string>().empty()) return std::nullopt;
    SocialAccessToken token;
    token.tokenString = access->get<std::string>();
    if (auto id = json->find("userId"); id != json->end() && id->is_string()) token.userId = id->get<std::string>();
    if (auto expires = json->find("expires"); expires != json->end() && expires->is_number_integer())
        token.expirationUnixSeconds = expires->get<std::int64_t>();
    return token;
}

}  // namespace

DesktopSocialLogin::DesktopSocialLogin(std::string loginUrl, std::string account)
    : loginUrl_(std::move(loginUrl)), account_(std::move(account)) {}

DesktopSocialLogin::~DesktopSocialLogin() {
    // The reply callback holds this, so a running request must not outlive the kit.
    if (request_) request_->Abort();
}

bool DesktopSocialLogin::IsLocalUrl(const std::string& url) { return engine::IsLoopbackUrl(url); }

void DesktopSocialLogin::Init(std::function<void()> onInitComplete, std::function<void(bool)>) {
    // No screens of its own, so the game is never covered.
    pendingInit_ = onInitComplete ? std::move(onInitComplete) : [] {};
}

void DesktopSocialLogin::Update() {
    if (pendingFail_) {
        // Moved out and cleared before the call, so a login started inside the callback can store
        // its own pendingFail_ without losing it; that one is answered at the next Update.
        auto done = std::move(pendingFail_);
        pendingFail_ = nullptr;
        done();
    }
    if (!pendingInit_) return;
    initialized_ = true;
    auto done = std::move(pendingInit_);
    pendingInit_ = nullptr;
    done();
}

void DesktopSocialLogin::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                  std::function<void()> onResult) {
    if (request_) request_->Abort();
    // The earlier user is dropped up front, so a login that fails leaves nobody logged in.
    current_.reset();
    if (!IsLocalUrl(loginUrl_) || account_.empty()) {
        engine::Log::Warning("social login: the desktop kit signs in against a development server on this machine only");
        // Answers at the next frame, as a login always does.
        pendingFail_ = onResult ? std::move(onResult) : [] {};
        return;
    }
    nlohmann::json body = {{"username", account_}};
    request_ = engine::HttpClient::Instance().Post(
        loginUrl_, body.dump(), {{"Content-Type", "application/json"}}, 5,
        [this, permissions, onResult](const engine::HttpRequest& reply) {
            request_.reset();
            if (reply.Succeeded()) {
                if (auto token = ReadToken(reply.Body())) {
                    // The server's answer is not asked about permissions: the token simply carries
                    // those requested.
                    token->permissions = permissions;
                    current_ = std::move(token);
                } else {
                    engine::Log::Warning("social login: the development server refused the test account");
                }
            } else {
                engine::Log::Warning("social login: the development server did not answer ({})", reply.Error());
            }
            if (onResult) onResult();
        });
}

}  // namespace kits
