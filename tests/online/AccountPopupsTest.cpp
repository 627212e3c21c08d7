// The account popups in the running game: reached from the home screen's account button,
// against the development server in-process.
#include "online/AuthenManager.h"

#include "state/GameManager.h"
#include "tests/support/GameHarness.h"
#include "tools/devserver/DevServer.h"

#include "kits/social/ScriptedSocialLogin.h"

#include "engine/net/Http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using game::AuthenManager;
using game::Vorn_Server::eUserAuthenType;

// Each test gets its own development server and a harness booted through guest sign-in to the home
// screen. The harness owns the login kit; `kit` only points at it, so it is usable only while
// `game` lives.
class AccountPopupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start()) << server.Error();
        testsupport::GameHarnessOptions o;
        o.settings = {{"server_url", server.BaseUrl()}, {"auth_server_url", server.BaseUrl()}};
        o.reachability = engine::NetworkReachability::ViaLocalArea;
        o.socialKit = [this]() -> std::unique_ptr<kits::SocialLogin> {
            auto made = std::make_unique<kits::ScriptedSocialLogin>();
            // The raw pointer is taken before ownership passes to the harness, so that the tests
            // can queue login answers and count logins later.
            kit = made.get();
            return made;
        };
        game = std::make_unique<testsupport::GameHarness>(o);
        ASSERT_TRUE(game->Boot());
        // The order matters: the guest is signed in first, then a level session must exist,
        // because the boot leads into a level and the home screen is reached by leaving it.
        ASSERT_TRUE(Run([&] { return AuthenManager::IsAuthened(eUserAuthenType::Guest); }, 5));
        ASSERT_TRUE(Run([&] { return game::GameManager::CurrentLevelSession() != nullptr; }, 5));
        game::GameManager::LeaveLevelForHome();
        ASSERT_TRUE(Run([&] { return game->Screen("MainMenu") != nullptr; }, 3));
    }
    void TearDown() override {
        // The harness goes first, so no request of the game is left running against a stopped
        // server.
        game.reset();
        server.Stop();
    }
    // Steps the game until the condition holds, counting 60 steps to a second: 5 seconds allow 301
    // steps. The condition is tested before each step and once more at the end, so it may run many
    // times and can itself contain a tap.
    bool Run(const std::function<bool()>& done, double gameSeconds) {
        for (int i = 0; i <= static_cast<int>(gameSeconds * 60); ++i) {
            if (done()) return true;
            game->Step();
            // A request in flight gets more real time, so a busy machine's server still answers
            // within the game time the test allows.
            const bool waiting = engine::HttpClient::Instance().PendingCount() > 0;
            std::this_thread::sleep_for(std::chrono::microseconds(waiting ? 2000 : 300));
        }
        return done();
    }
    bool Open(const char* id) { return game->Screen(id) != nullptr; }

    devserver::DevServer server;
    std::unique_ptr<testsupport::GameHarness> game;
    kits::ScriptedSocialLogin* kit = nullptr;
};

TEST_F(AccountPopupsTest, LinkFromTheHomeScreenThenDisconnect) {
    ASSERT_TRUE(game->TapNamed("MainMenu", "ButtonFB"));
    ASSERT_TRUE(Run([&] { return Open("Popup/FBLoginPopup"); }, 1));

    // A failed link keeps the popup open and says so.
    kit->QueueLogin(kits::SocialAccessToken{"not-a-real-token", "social-x", 0, {"public_profile"}});
    // The login answer has to be queued before this tap, which starts the login. The server never
    // issued that token, so the link fails although the kit delivers a login.
    ASSERT_TRUE(game->TapNamed("Popup/FBLoginPopup", "ButtonFB"));
    ASSERT_TRUE(Run([&] { return Open("MessageMenu"); }, 5));
    EXPECT_TRUE(Open("Popup/FBLoginPopup"));
    EXPECT_TRUE(AuthenManager::I()->IsUserGuest());

    // A link closes it.
    kit->QueueLogin(kits::SocialAccessToken{server.IssueSocialToken("cleo"), "social-cleo", 0, {"public_profile"}});
    ASSERT_TRUE(game->TapNamed("Popup/FBLoginPopup", "ButtonFB"));
    ASSERT_TRUE(Run([&] { return AuthenManager::I()->IsUserFacebook(); }, 5));
    game->Step(2);
    EXPECT_FALSE(Open("Popup/FBLoginPopup"));

    // The same button now offers the unlink; cancel keeps the link.
    ASSERT_TRUE(Run([&] { return game->TapNamed("MainMenu", "ButtonFB") && Open("Popup/FBLogoutPopup"); }, 2));
    ASSERT_TRUE(game->TapNamed("Popup/FBLogoutPopup", "ButtonCancel"));
    game->Step(2);
    EXPECT_FALSE(Open("Popup/FBLogoutPopup"));
    EXPECT_TRUE(AuthenManager::I()->IsUserFacebook());

    const std::string oldGuest = AuthenManager::I()->Record()->ProfileGuest.id;
    // The tap sits inside the condition, so it is tried again on each step until it lands and the
    // popup is open.
    ASSERT_TRUE(Run([&] { return game->TapNamed("MainMenu", "ButtonFB") && Open("Popup/FBLogoutPopup"); }, 2));
    ASSERT_TRUE(game->TapNamed("Popup/FBLogoutPopup", "ButtonDisconnect"));
    game->Step(2);
    EXPECT_FALSE(Open("Popup/FBLogoutPopup"));
    EXPECT_TRUE(Open("MessageMenu"));  // "Disconnected"
    EXPECT_TRUE(AuthenManager::I()->IsUserGuest());
    EXPECT_EQ(AuthenManager::I()->Record()->ProfileFB.id, "");
    // The new guest arrives from the server some frames later. Comparing ids alone would not do,
    // since an id that was merely cleared also differs from the old one.
    ASSERT_TRUE(Run([&] { return AuthenManager::I()->Record()->HasProfileGuest &&
                                 AuthenManager::I()->Record()->ProfileGuest.id != oldGuest; },
                    5));
}

TEST_F(AccountPopupsTest, TheBackKeyClosesTheLinkPopup) {
    ASSERT_TRUE(game->TapNamed("MainMenu", "ButtonFB"));
    ASSERT_TRUE(Run([&] { return Open("Popup/FBLoginPopup"); }, 1));
    game->PressKey(engine::Key::Escape);
    game->Step(2);
    EXPECT_FALSE(Open("Popup/FBLoginPopup"));
    // Closing the popup must not start a login on the way out.
    EXPECT_EQ(kit->LoginCount(), 0);
}

}  // namespace
