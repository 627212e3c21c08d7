/*
 * Plays back logins and an init result set by a test. Calls only store their callbacks; Update
 * applies the outcome first and then runs the callback, so the callback already sees the new
 * state.
 */
#include "kits/social/ScriptedSocialLogin.h"

#include <utility>

namespace kits {

void ScriptedSocialLogin::Init(std::function<void()> onInitComplete, std::function<void(bool)> onGameShown) {
    onGameShown_ = std::move(onGameShown);
    pendingInit_ = onInitComplete ? std::move(onInitComplete) : [] {};
}

void ScriptedSocialLogin::CoverGame(bool covered) {
    if (onGameShown_) onGameShown_(!covered);
}

void ScriptedSocialLogin::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                   std::function<void()> onResult) {
    ++loginCount_;
    lastPermissions_ = permissions;
    pendingLogin_ = onResult ? std::move(onResult) : [] {};
}

void ScriptedSocialLogin::LogOut() {
    ++logoutCount_;
    current_.reset();
}

void ScriptedSocialLogin::Update() {
    if (pendingInit_) {
        // initWorks_ is read here, not in Init, so a test may still change it between the two.
        initialized_ = initWorks_;
        auto done = std::move(pendingInit_);
        pendingInit_ = nullptr;
        done();
    }
    if (pendingLogin_) {
        // Checked after init, so a login started by the init callback is answered in this same
        // Update. A queued nullopt clears current_ just as an empty queue does.
        if (!logins_.empty()) {
            current_ = std::move(logins_.front());
            logins_.pop_front();
        } else {
            current_.reset();
        }
        auto done = std::move(pendingLogin_);
        pendingLogin_ = nullptr;
        done();
    }
}

}  // namespace kits
