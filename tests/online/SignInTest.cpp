// Sign-in through the real boot, against the development server in-process.
#include "online/AuthenManager.h"
#include "online/OnlineManager.h"
#include "online/UWRManager.h"

#include "tests/online/CloudFixture.h"
#include "tests/support/GameHarness.h"
#include "tools/devserver/DevServer.h"

#include "kits/social/ScriptedSocialLogin.h"

#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

using devserver::DevServer;
using devserver::Fault;
using devserver::FaultKind;
using game::AuthenManager;
using game::Vorn_Server::eUserAuthenType;
using testsupport::GameHarness;

constexpr double kFrameSeconds = 0.05;
constexpr const char* kCreate = "POST /user-guest/create";
constexpr const char* kAuthen = "POST /user-guest/authenticate";
constexpr const char* kNonce = "GET /user-guest/nonce";

int CountLines(const engine::LogCapture& log, std::string_view fragment) {
    int n = 0;
    for (const auto& line : log.Lines()) n += line.text.find(fragment) != std::string::npos;
    return n;
}

class SignInTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()) << server.Error(); }
    void TearDown() override {
        game.reset();
        server.Stop();
        AuthenManager::TimeoutSeconds = 5;
    }

    GameHarness& Game() {
        // Coarse frames: these tests play minutes of retries, and only game time matters here.
        if (!game) game = std::make_unique<GameHarness>(cloudtest::DevServerHarnessOptions(server, kit, kFrameSeconds));
        return *game;
    }
    AuthenManager* Authen() { return AuthenManager::I(); }
    const AuthenManager::AuthenDataSave& Record() { return *Authen()->Record(); }

    // Frames at the harness's fixed step, with a moment between them for the loopback server
    // to answer, until the condition holds or that much game time has passed.
    bool Run(const std::function<bool()>& done, double gameSeconds) {
        const int frames = static_cast<int>(gameSeconds / kFrameSeconds);
        for (int i = 0; i <= frames; ++i) {
            if (done()) return true;
            Game().Step();
            // A request in flight gets more real time, so a busy machine's server still answers
            // within the game time the test allows.
            const bool waiting = engine::HttpClient::Instance().PendingCount() > 0;
            std::this_thread::sleep_for(std::chrono::microseconds(waiting ? 2000 : 300));
        }
        return done();
    }
    void RunFor(double gameSeconds) { Run([] { return false; }, gameSeconds); }
    bool SignedIn() { return AuthenManager::IsAuthened(eUserAuthenType::Guest) && !Authen()->IsSigningIn(eUserAuthenType::Guest); }

    DevServer server;
    std::unique_ptr<GameHarness> game;
    kits::ScriptedSocialLogin* kit = nullptr;
};

TEST_F(SignInTest, FirstRunWithTheServerDownCreatesOnceEveryTenSecondsThenSignsIn) {
    engine::LogCapture log;
    server.Stop();  // down, on a port that stays reserved for it
    ASSERT_TRUE(Game().Boot());
    const char* attempt = "/user-guest/create failed";
    // One create round of a single attempt at the start and one every 10 s of game time.
    ASSERT_TRUE(Run([&] { return CountLines(log, attempt) == 1; }, 5));
    RunFor(9);
    EXPECT_EQ(CountLines(log, attempt), 1);
    RunFor(2);  // past 10 s after the first
    EXPECT_EQ(CountLines(log, attempt), 2);
    RunFor(10);
    EXPECT_EQ(CountLines(log, attempt), 3);
    EXPECT_FALSE(Record().HasProfileGuest);

    ASSERT_TRUE(server.Start()) << server.Error();
    ASSERT_TRUE(Run([&] { return Record().HasProfileGuest; }, 12));
    EXPECT_EQ(server.CountOf(kCreate), 1);
    const auto request = server.RequestsTo(kCreate).front();
    EXPECT_EQ(request.body, "");
    EXPECT_FALSE(request.HasHeader("Content-Type"));
    EXPECT_FALSE(request.HasHeader("authorization"));

    // Then the profile is fetched and posted with the new session token.
    ASSERT_TRUE(Run([&] { return server.CountOf("GET /api/user") == 1 && server.CountOf("POST /api/user/postUser") == 1; }, 5));
    const std::string session = AuthenManager::GameAccessToken[0];
    ASSERT_FALSE(session.empty());
    EXPECT_EQ(server.RequestsTo("GET /api/user").front().Header("authorization"), session);
    ASSERT_TRUE(Run([&] { return !game::OnlineManager::I()->IsUserIdEmpty(); }, 5));
    EXPECT_EQ(game::OnlineManager::I()->Record()->ProfileGame.userid, server.UserIdOfGuest(Record().ProfileGuest.id));

    // The save holds the identity's login token and nonce, never the session token.
    const auto identity = server.FindIdentity(Record().ProfileGuest.id);
    ASSERT_TRUE(identity);
    const std::string save = Game().ReadSave();
    EXPECT_NE(save.find(identity->token), std::string::npos);
    EXPECT_NE(save.find(identity->nonce), std::string::npos);
    EXPECT_EQ(save.find(session), std::string::npos);
}

TEST_F(SignInTest, ARefusedSignatureFetchesTheNonceAndTheNextRoundSignsWithIt) {
    ASSERT_TRUE(Game().Boot());
    ASSERT_TRUE(Run([&] { return Record().HasProfileGuest; }, 5));
    const std::string id = Record().ProfileGuest.id;
    const auto created = server.FindIdentity(id);
    ASSERT_TRUE(created);

    // The server moved on (say another device signed this identity in): the saved nonce is stale.
    server.SetNonce(id, "rotated01");
    server.ClearRequests();
    ASSERT_TRUE(Game().Restart());
    ASSERT_TRUE(Run([&] { return server.CountOf(kAuthen) == 1 && server.CountOf(kNonce) == 1; }, 5));
    EXPECT_EQ(server.RequestsTo(kNonce).front().Query("username"), id);
    EXPECT_FALSE(AuthenManager::IsAuthened(eUserAuthenType::Guest));

    ASSERT_TRUE(Run([&] { return SignedIn(); }, 12));
    const auto attempts = server.RequestsTo(kAuthen);
    ASSERT_EQ(attempts.size(), 2u);
    const std::string expected = DevServer::Md5Hex(created->token + "rotated01");
    EXPECT_EQ(attempts[1].body, R"({"id":")" + id + R"(","sig":")" + expected + R"("})");
    // The successful sign-in rotated the nonce; the device keeps the new one and the old token.
    const auto now = server.FindIdentity(id);
    EXPECT_EQ(Record().ProfileGuest.nonce, now->nonce);
    EXPECT_NE(now->nonce, "rotated01");
    EXPECT_EQ(Record().ProfileGuest.token, created->token);
}

TEST_F(SignInTest, ARefusalByHttpStatusAlsoRefreshesTheNonce) {
    ASSERT_TRUE(Game().Boot());
    ASSERT_TRUE(Run([&] { return Record().HasProfileGuest; }, 5));
    const std::string id = Record().ProfileGuest.id;
    server.SetNonce(id, "rotated02");
    server.InjectFault(kAuthen, {FaultKind::HttpStatus, 401, ""}, 3);
    ASSERT_TRUE(Game().Restart());
    ASSERT_TRUE(Run([&] { return SignedIn(); }, 25));
    EXPECT_EQ(server.CountOf(kNonce), 1);
}

TEST_F(SignInTest, AStoppedRequestDoesNotHangTheSignInRound) {
    server.InjectFault(kCreate, {FaultKind::Hold, 0, ""});
    ASSERT_TRUE(Game().Boot());
    ASSERT_TRUE(Run([&] { return server.HeldCount() == 1; }, 5));
    // What the home screen's disabling does to every request in flight.
    game::UWRManager::I()->StopAllUWR();
    server.ReleaseHeld();
    ASSERT_TRUE(Run([&] { return Record().HasProfileGuest; }, 15));
    EXPECT_EQ(server.CountOf(kCreate), 2);
    // The held create did reach the server: its identity is an orphan, the device uses the second.
    EXPECT_EQ(server.IdentityCount("guest"), 2);
}

TEST_F(SignInTest, ACreateThatLostItsReplyIsNotSentAgainAtOnce) {
    AuthenManager::TimeoutSeconds = 1;
    server.InjectFault(kCreate, {FaultKind::ApplyThenDrop, 1500, ""});
    ASSERT_TRUE(Game().Boot());
    ASSERT_TRUE(Run([&] { return server.CountOf(kCreate) == 1; }, 2));
    // Let the time-out pass in real time while game time stays short of the next round.
    for (int i = 0; i < 30 && Authen()->IsSigningIn(eUserAuthenType::Guest) && !Record().HasProfileGuest; ++i) {
        Game().Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    EXPECT_EQ(server.CountOf(kCreate), 1);
    EXPECT_EQ(server.IdentityCount("guest"), 1);
    ASSERT_TRUE(Run([&] { return Record().HasProfileGuest; }, 12));
    EXPECT_EQ(server.CountOf(kCreate), 2);
}

TEST_F(SignInTest, GarbledRepliesAreRoundsThatFailed) {
    server.InjectFault(kCreate, {FaultKind::NonJson, 0, ""});
    server.InjectFault(kCreate, {FaultKind::EmptyBody, 0, ""});
    server.InjectFault(kCreate, {FaultKind::Envelope, 1, "system error"});
    ASSERT_TRUE(Game().Boot());
    ASSERT_TRUE(Run([&] { return Record().HasProfileGuest; }, 40));
    EXPECT_EQ(server.CountOf(kCreate), 4);
}

TEST_F(SignInTest, NoSecretReachesTheLog) {
    engine::LogCapture log;
    ASSERT_TRUE(Game().Boot());
    ASSERT_TRUE(Run([&] { return Record().HasProfileGuest; }, 5));
    const std::string kitToken = server.IssueSocialToken("ann");
    kit->QueueLogin(kits::SocialAccessToken{kitToken, "social-ann", 1900000000, {"public_profile"}});
    Authen()->LoginFB();
    ASSERT_TRUE(Run([&] { return Authen()->IsUserFacebook(); }, 5));
    ASSERT_TRUE(Game().Restart());
    ASSERT_TRUE(Run([&] { return SignedIn() && AuthenManager::IsAuthened(eUserAuthenType::Facebook) &&
                                 !Authen()->IsSigningIn(eUserAuthenType::Facebook); },
                    5));
    const auto guest = server.FindIdentity(Record().ProfileGuest.id);
    const auto fb = server.FindIdentity(Record().ProfileFB.id);
    ASSERT_TRUE(guest && fb);
    std::vector<std::string> secrets = {guest->token, guest->nonce, fb->token, fb->nonce, kitToken,
                                        AuthenManager::GameAccessToken[0], AuthenManager::GameAccessToken[1]};
    for (const auto& r : server.Requests()) {
        auto sig = r.body.find("\"sig\":\"");
        if (sig != std::string::npos) secrets.push_back(r.body.substr(sig + 7, 32));
    }
    EXPECT_TRUE(log.Contains("sign-in: guest signed in"));
    for (const auto& secret : secrets) {
        ASSERT_GE(secret.size(), 8u);
        for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    }
}

TEST_F(SignInTest, LinkingTheSocialAccount) {
    ASSERT_TRUE(Game().Boot());
    ASSERT_TRUE(Run([&] { return SignedIn(); }, 5));
    std::vector<bool> status;
    int logouts = 0;
    AuthenManager::EventOnFBLoginStatus.Add([&](bool ok) { status.push_back(ok); }, this);
    AuthenManager::EventOnFBLogout.Add([&] { ++logouts; }, this);

    // Cancelled in the kit.
    {
        engine::LogCapture log;
        Authen()->LoginFB();
        Game().Step();
        EXPECT_TRUE(log.Contains("User cancelled login"));
        EXPECT_EQ(status, std::vector<bool>{false});
        EXPECT_EQ(kit->LastPermissions(), std::vector<std::string>{"public_profile"});
    }
    // A token the server does not accept: back to guest, and the popup hears of it.
    status.clear();
    kit->QueueLogin(kits::SocialAccessToken{"made-up-token", "social-x", 0, {"public_profile"}});
    Authen()->LoginFB();
    ASSERT_TRUE(Run([&] { return !status.empty(); }, 5));
    EXPECT_EQ(status, std::vector<bool>{false});
    EXPECT_EQ(logouts, 1);
    EXPECT_TRUE(Authen()->IsUserGuest());
    EXPECT_FALSE(kit->IsLoggedIn());

    // A real link.
    status.clear();
    kit->QueueLogin(kits::SocialAccessToken{server.IssueSocialToken("ann"), "social-ann", 0, {"public_profile"}});
    Authen()->LoginFB();
    ASSERT_TRUE(Run([&] { return !status.empty(); }, 5));
    EXPECT_EQ(status, std::vector<bool>{true});
    EXPECT_TRUE(Authen()->IsUserFacebook());
    const auto fb = server.FindIdentity(Record().ProfileFB.id);
    ASSERT_TRUE(fb);
    EXPECT_EQ(fb->socialUser, "ann");
    EXPECT_TRUE(AuthenManager::IsAuthened(eUserAuthenType::Facebook));
    EXPECT_NE(Game().ReadSave().find(fb->token), std::string::npos);

    // Linking the same account again gives back the same identity.
    const std::string fbId = Record().ProfileFB.id;
    kit->QueueLogin(kits::SocialAccessToken{server.IssueSocialToken("ann"), "social-ann", 0, {"public_profile"}});
    status.clear();
    Authen()->LoginFB();
    ASSERT_TRUE(Run([&] { return !status.empty(); }, 5));
    EXPECT_EQ(Record().ProfileFB.id, fbId);

    // Unlink with a new guest identity.
    const std::string oldGuest = Record().ProfileGuest.id;
    Authen()->LogoutFB(true);
    EXPECT_TRUE(Authen()->IsUserGuest());
    EXPECT_EQ(Record().ProfileFB.id, "");
    EXPECT_TRUE(AuthenManager::IsAuthened(eUserAuthenType::Facebook));  // the session entry stays
    ASSERT_TRUE(Run([&] { return Record().HasProfileGuest && Record().ProfileGuest.id != oldGuest; }, 5));
    EXPECT_EQ(server.IdentityCount("guest"), 2);
    AuthenManager::EventOnFBLoginStatus.RemoveOwner(this);
    AuthenManager::EventOnFBLogout.RemoveOwner(this);
}

TEST_F(SignInTest, UnlinkingStopsTheSocialSignIn) {
    ASSERT_TRUE(Game().Boot());
    ASSERT_TRUE(Run([&] { return SignedIn(); }, 5));
    kit->QueueLogin(kits::SocialAccessToken{server.IssueSocialToken("bo"), "social-bo", 0, {"public_profile"}});
    Authen()->LoginFB();
    ASSERT_TRUE(Run([&] { return Authen()->IsUserFacebook(); }, 5));
    // Next start: the social identity's sign-in is held at the server, then the player unlinks.
    server.InjectFault("POST /user-fb/authenticate", {FaultKind::Hold, 0, ""});
    ASSERT_TRUE(Game().Restart());
    ASSERT_TRUE(Run([&] { return server.HeldCount() == 1; }, 5));
    Authen()->LogoutFB(false);
    EXPECT_FALSE(Authen()->IsSigningIn(eUserAuthenType::Facebook));
    server.ReleaseHeld();
    const int fbCalls = server.CountOf("POST /user-fb/authenticate") + server.CountOf("GET /user-fb/nonce");
    RunFor(25);
    EXPECT_EQ(server.CountOf("POST /user-fb/authenticate") + server.CountOf("GET /user-fb/nonce"), fbCalls);
    EXPECT_FALSE(AuthenManager::IsAuthened(eUserAuthenType::Facebook));
    EXPECT_TRUE(Authen()->IsUserGuest());
}

TEST_F(SignInTest, TheKitsScreensFreezeTheRetryClock) {
    server.Stop();
    engine::LogCapture log;
    ASSERT_TRUE(Game().Boot());
    ASSERT_TRUE(Run([&] { return CountLines(log, "/user-guest/create failed") == 1; }, 5));
    kit->CoverGame(true);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    RunFor(15);
    EXPECT_EQ(CountLines(log, "/user-guest/create failed"), 1);
    kit->CoverGame(false);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    RunFor(11);
    EXPECT_EQ(CountLines(log, "/user-guest/create failed"), 2);
}

TEST_F(SignInTest, AnEmptyOrPlainHttpServerSettingLeavesSignInOff) {
    for (const char* url : {"", "http://auth.example.test"}) {
        SCOPED_TRACE(url);
        engine::LogCapture log;
        testsupport::GameHarnessOptions o;
        o.settings = {{"auth_server_url", url}};
        GameHarness offline(o);
        ASSERT_TRUE(offline.Boot());
        EXPECT_TRUE(log.Contains("sign-in: off"));
        offline.StepSeconds(12);
        EXPECT_FALSE(AuthenManager::I()->IsSigningIn(eUserAuthenType::Guest));
        EXPECT_EQ(server.Requests().size(), 0u);
    }
}

}  // namespace
