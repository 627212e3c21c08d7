#pragma once
// The social-network login kit as a test scripts it: whether initialising works, the outcome
// of each login (a token, or cancelled), and the kit's own screens covering the game. Answers
// come at the next Update, as a real kit's would.

#include "kits/social/SocialLogin.h"

#include <deque>

namespace kits {

class ScriptedSocialLogin final : public SocialLogin {
public:
    // The outcome of the next logins, in order: a token logs the player in, nullopt is a cancel.
    // With none queued a login is cancelled.
    void QueueLogin(std::optional<SocialAccessToken> outcome) { logins_.push_back(std::move(outcome)); }
    void SetInitWorks(bool works) { initWorks_ = works; }
    // Raises the game-shown callback as the kit's screens would.
    void CoverGame(bool covered);

    int LoginCount() const { return loginCount_; }
    int LogoutCount() const { return logoutCount_; }
    int ActivateCount() const { return activateCount_; }
    const std::vector<std::string>& LastPermissions() const { return lastPermissions_; }

    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onGameShown) override;
    void ActivateApp() override { ++activateCount_; }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions, std::function<void()> onResult) override;
    bool IsLoggedIn() const override { return current_.has_value(); }
    std::optional<SocialAccessToken> CurrentAccessToken() const override { return current_; }
    void LogOut() override;
    void Update() override;

private:
    bool initWorks_ = true;
    bool initialized_ = false;
    std::function<void()> pendingInit_;
    std::function<void(bool)> onGameShown_;
    std::deque<std::optional<SocialAccessToken>> logins_;
    std::function<void()> pendingLogin_;
    std::optional<SocialAccessToken> current_;
    std::vector<std::string> lastPermissions_;
    int loginCount_ = 0;
    int logoutCount_ = 0;
    int activateCount_ = 0;
};

}  // namespace kits
