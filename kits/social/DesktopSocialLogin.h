#pragma once
// The social-network login kit on the desktop: a development stand-in that signs a local test
// account in against the development server (zep_devserver), which hands out the social-network
// token that its authentication server then accepts. It has no screens of its own.
//
// It talks only to this machine (http or https to 127.0.0.1, ::1 or localhost): with any other
// login URL every login ends without a user, so a build pointed at a real server can never link
// a made-up social account.

#include "kits/social/SocialLogin.h"

#include <memory>

namespace engine {
class HttpRequest;
}

namespace kits {

class DesktopSocialLogin final : public SocialLogin {
public:
    // loginUrl: the development server's "/dev-social/login"; account: the test account's name.
    DesktopSocialLogin(std::string loginUrl, std::string account);
    ~DesktopSocialLogin() override;

    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onGameShown) override;
    void ActivateApp() override {}
    void LogInWithReadPermissions(const std::vector<std::string>& permissions, std::function<void()> onResult) override;
    bool IsLoggedIn() const override { return current_.has_value(); }
    std::optional<SocialAccessToken> CurrentAccessToken() const override { return current_; }
    void LogOut() override { current_.reset(); }
    void Update() override;

    static bool IsLocalUrl(const std::string& url);

private:
    std::string loginUrl_;
    std::string account_;
    bool initialized_ = false;
    std::function<void()> pendingInit_;
    std::function<void()> pendingFail_;
    std::optional<SocialAccessToken> current_;
    std::shared_ptr<engine::HttpRequest> request_;
};

}  // namespace kits
