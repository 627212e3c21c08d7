// The desktop social-login kit against the development server.
#include "kits/social/DesktopSocialLogin.h"

#include "tests/support/LoopbackServer.h"
#include "tools/devserver/DevServer.h"

#include "engine/net/Http.h"

#include <gtest/gtest.h>

namespace {

// Update runs on every pass before done is asked, so a callback the kit delivers from Update is
// seen in that same pass. Callers assert the result, because the checks after it rely on the
// callback having run.
bool Pump(kits::SocialLogin& kit, const std::function<bool()>& done) {
    return testsupport::PumpUntil(engine::HttpClient::Instance(), [&] {
        kit.Update();
        return done();
    });
}

TEST(DesktopSocialLoginTest, SignsTheTestAccountInAgainstTheDevelopmentServer) {
    devserver::DevServer server;
    ASSERT_TRUE(server.Start()) << server.Error();
    kits::DesktopSocialLogin kit(server.BaseUrl() + "/dev-social/login", "player");
    bool initDone = false;
    kit.Init([&] { initDone = true; }, {});
    EXPECT_FALSE(initDone);  // never inside the call
    ASSERT_TRUE(Pump(kit, [&] { return initDone; }));
    EXPECT_TRUE(kit.IsInitialized());

    int results = 0;
    kit.LogInWithReadPermissions({"public_profile"}, [&] { ++results; });
    ASSERT_TRUE(Pump(kit, [&] { return results == 1; }));
    ASSERT_TRUE(kit.IsLoggedIn());
    // Taken after the login is asserted, because the lines below dereference it straight away.
    const auto token = kit.CurrentAccessToken();
    // The kit was built with "player"; the id that comes back carries the "social-" prefix.
    EXPECT_EQ(token->userId, "social-player");
    EXPECT_EQ(token->permissions, std::vector<std::string>{"public_profile"});
    EXPECT_FALSE(token->tokenString.empty());
    EXPECT_EQ(server.CountOf("POST /dev-social/login"), 1);
    kit.LogOut();
    EXPECT_FALSE(kit.IsLoggedIn());
}

TEST(DesktopSocialLoginTest, AServerOffThisMachineOrARefusalLeavesNoUser) {
    devserver::DevServer server;
    ASSERT_TRUE(server.Start()) << server.Error();
    // Without this fault the third address would sign in as in the test above, so it covers the
    // refusal while the first two cover the foreign hosts.
    server.InjectFault("POST /dev-social/login", {devserver::FaultKind::Envelope, 2, "no"});
    for (const std::string& url : {std::string("https://social.example.test/dev-social/login"),
                                  std::string("http://example.test/dev-social/login"), server.BaseUrl() + "/dev-social/login"}) {
        SCOPED_TRACE(url);
        kits::DesktopSocialLogin kit(url, "player");
        bool initDone = false;
        kit.Init([&] { initDone = true; }, {});
        ASSERT_TRUE(Pump(kit, [&] { return initDone; }));
        int results = 0;
        kit.LogInWithReadPermissions({"public_profile"}, [&] { ++results; });
        // A login turned down before any request still reports later, from Update, and not inside
        // the call.
        EXPECT_EQ(results, 0);
        // Failure runs the same callback as success, so a caller has to ask IsLoggedIn to tell
        // them apart.
        ASSERT_TRUE(Pump(kit, [&] { return results == 1; }));
        EXPECT_FALSE(kit.IsLoggedIn());
    }
    EXPECT_EQ(server.CountOf("POST /dev-social/login"), 1);  // only the local one was asked
}

}  // namespace
