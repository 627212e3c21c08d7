// The push-token stand-in: one token per installation, kept in the data folder, announced a
// frame after it was asked for; and the scripted form.

#include "kits/push/PushMessaging.h"

#include "tests/support/SaveTestEnvironment.h"
#include "tests/support/TempDir.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks when a push token is announced, how it is stored and how messages are delivered.
// RequestAndWait drives both forms of the kit alike: it sets the callback, requests the token,
// then alternates an App frame with an Update until the token arrives. The local form is checked
// against its token file, the scripted form against its configured delay, missing token and queued
// message. Callbacks run from Update, so a test that skips it sees nothing.
class PushMessagingTest : public ::testing::Test {
protected:
    PushMessagingTest() : app(Options()) {}
    static engine::AppOptions Options() {
        engine::AppOptions o;
        o.headless = true;
        return o;
    }
    // Requests the token and runs frames until it is announced (or five frames passed).
    std::vector<std::string> RequestAndWait(kits::PushMessaging& push, int* framesTaken = nullptr) {
        std::vector<std::string> tokens;
        push.SetTokenReceived([&](const std::string& t) { tokens.push_back(t); });
        push.RequestToken();
        push.Update();  // the same frame: nothing yet
        EXPECT_TRUE(tokens.empty());
        int frames = 0;
        // The limit of five frames ends the loop when no token ever comes, as with the scripted
        // kit that has none.
        while (tokens.empty() && frames < 5) {
            app.Step(1.0 / 60);
            push.Update();
            ++frames;
        }
        if (framesTaken) *framesTaken = frames;
        return tokens;
    }
    // Declared before app, so the environment exists before the App is built and is still there
    // when the App is destroyed.
    testsupport::SaveTestEnvironment env;
    engine::App app;
};

TEST_F(PushMessagingTest, TheTokenIsMadeOnceStoredAndAnnouncedAFrameLater) {
    std::string first;
    {
        kits::LocalPushMessaging push;
        int frames = 0;
        auto tokens = RequestAndWait(push, &frames);
        ASSERT_EQ(tokens.size(), 1u);
        EXPECT_EQ(frames, 1);
        first = tokens[0];
        EXPECT_EQ(first.size(), 64u);
        EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_EQ(push.Token(), first);
        // The file holds exactly the 64 hex digits, with no line break after them.
        EXPECT_EQ(testsupport::ReadFileBytes(env.File(kits::LocalPushMessaging::kTokenFile)), first);
    }
    kits::LocalPushMessaging again;  // a later run
    // A stored token takes the same path as a new one: RequestAndWait also fails if it is
    // announced within the requesting frame.
    EXPECT_EQ(RequestAndWait(again), std::vector<std::string>{first});
}

TEST_F(PushMessagingTest, ADamagedStoredTokenIsReplacedWithAWarning) {
    testsupport::WriteFileBytes(env.File(kits::LocalPushMessaging::kTokenFile), "not a token\n");
    // The capture has to exist before the kit reads the damaged file, or the warning would be
    // missed.
    engine::LogCapture log;
    kits::LocalPushMessaging push;
    auto tokens = RequestAndWait(push);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_NE(tokens[0], "not a token");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "damaged"));
    EXPECT_EQ(testsupport::ReadFileBytes(env.File(kits::LocalPushMessaging::kTokenFile)), tokens[0]);
}

TEST_F(PushMessagingTest, TheScriptedFormDelaysWithholdsAndDeliversMessages) {
    kits::ScriptedPushMessaging push;
    push.SetToken("abc");
    push.SetDelayFrames(2);
    int frames = 0;
    EXPECT_EQ(RequestAndWait(push, &frames), std::vector<std::string>{"abc"});
    // A delay of 2 comes on top of the usual one frame, which makes 3.
    EXPECT_EQ(frames, 3);

    kits::ScriptedPushMessaging none;
    // An empty optional stands for a registration that yields no token: the callback never runs
    // and a warning is logged instead.
    none.SetToken(std::nullopt);
    engine::LogCapture log;
    EXPECT_TRUE(RequestAndWait(none).empty());
    EXPECT_FALSE(none.Token());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no registration token"));

    std::vector<std::string> titles;
    push.SetMessageReceived([&](const kits::PushMessage& m) { titles.push_back(m.title); });
    push.Deliver({"server", "Hello", "Come back", {{"level", "3"}}});
    // Deliver only queues the message; the handler runs in the next Update.
    EXPECT_TRUE(titles.empty());
    push.Update();
    EXPECT_EQ(titles, std::vector<std::string>{"Hello"});
}

}  // namespace
