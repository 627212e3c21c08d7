/*
 * Checks the frame loop, the clock, the command line options and the layered settings. Step runs a
 * single frame with the given delta, while Run repeats frames until a limit or a Quit ends it.
 * Settings come from a file, then from environment variables, then from explicit Set calls, and
 * the later source wins. Time and the environment belong to the whole process, so the tests that
 * change the time scale or a variable put it back.
 */
#include "engine/core/App.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/support/TempDir.h"

using namespace engine;

namespace {

TEST(AppTest, FrameRunsPhasesInOrder) {
    // Declared before the app, so it outlives the hooks and coroutines that hold a reference or
    // pointer to it.
    std::vector<std::string> order;
    // A local class cannot use the function's local variables, so it gets the list through a
    // pointer, which must be set before the first Step.
    struct Probe : Component {
        std::vector<std::string>* order;
        void Update() override { order->push_back("update"); }
        void LateUpdate() override { order->push_back("late"); }
        void Start() override {
            // The list is passed as a parameter and not captured. Parameters are copied into the
            // coroutine's frame, but captures live in the lambda object, which is gone at the end
            // of this statement, long before the coroutine resumes.
            StartCoroutine([](std::vector<std::string>* o) -> Task {
                for (;;) {
                    co_await NextFrame{};
                    o->push_back("task");
                }
            }(order));
            StartCoroutine([](std::vector<std::string>* o) -> Task {
                for (;;) {
                    co_await EndOfFrame{};
                    o->push_back("end-of-frame");
                }
            }(order));
        }
    };
    AppOptions o;
    o.headless = true;
    App app(o);
    app.AddFrameHook(FramePhase::Input, [&] { order.push_back("input"); });
    app.AddFrameHook(FramePhase::Physics, [&] { order.push_back("physics"); });
    app.AddFrameHook(FramePhase::Tweens, [&] { order.push_back("tweens"); });
    app.AddFrameHook(FramePhase::Render, [&] { order.push_back("render"); });
    auto* p = app.GetScene().CreateObject("p")->AddComponent<Probe>();
    p->order = &order;
    // The first frame also runs Start and takes both coroutines to their first wait. It is
    // discarded so that the second one shows the steady order.
    app.Step(0.016);
    order.clear();
    app.Step(0.016);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "physics", "update", "task", "tweens", "late", "render",
                                               "end-of-frame"}));
}

TEST(AppTest, HeadlessRunStopsAfterFrameLimitAtFixedStep) {
    AppOptions o;
    o.headless = true;
    o.frames = 120;
    App app(o);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(Time::FrameCount(), 120);
    // 120 frames of 1/60 s make 2 s. The realtime clock is simulated too, so the result does not
    // depend on how fast the machine runs.
    EXPECT_NEAR(Time::TimeSinceStart(), 2.0, 1e-6);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 2.0, 1e-6);
}

TEST(AppTest, QuitFromAComponentEndsTheRunWithItsCode) {
    struct Quitter : Component {
        int frames = 0;
        void Update() override {
            if (++frames == 3) App::Current()->Quit(7);
        }
    };
    AppOptions o;
    o.headless = true;
    App app(o);
    auto* q = app.GetScene().CreateObject("q")->AddComponent<Quitter>();
    EXPECT_EQ(app.Run(), 7);
    // The count stays at 3, so no further Update ran after the Quit.
    EXPECT_EQ(q->frames, 3);
}

TEST(AppTest, TimeScaleAndDeltaCap) {
    AppOptions o;
    o.headless = true;
    App app(o);
    Time::SetTimeScale(0.5f);
    app.Step(0.1);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    // Restores the global scale, and lets the next check compare the capped delta without scaling.
    Time::SetTimeScale(1);
    app.Step(5.0);  // a long stall does not make the game jump
    EXPECT_FLOAT_EQ(Time::DeltaTime(), Time::MaximumDeltaTime());
}

// One command line and whether it should parse. The first argument stands for the program name, as
// in argv.
struct OptionCase {
    std::vector<const char*> args;
    bool ok;
};

TEST(AppOptionsTest, ParsesEveryOptionAndRejectsBadOnes) {
    // Numbers must be used up completely: "12x" is refused although it starts with a valid number.
    std::vector<OptionCase> cases = {
        {{"z", "--headless", "--frames", "120"}, true},
        {{"z", "--data-dir", "/tmp/x", "--seed", "9", "--script", "s.txt", "--screenshot", "a.png"}, true},
        {{"z", "--set", "server_url=http://127.0.0.1:1"}, true},
        {{"z", "--frames"}, false},
        {{"z", "--frames", "-3"}, false},
        {{"z", "--frames", "12x"}, false},
        {{"z", "--seed", "abc"}, false},
        {{"z", "--set", "novalue"}, false},
        {{"z", "--bogus"}, false},
        // An empty name would quietly mean the default (the data folder: the player's own).
        {{"z", "--data-dir", ""}, false},
        {{"z", "--script", ""}, false},
        {{"z", "--screenshot", ""}, false},
    };
    for (auto& c : cases) {
        // New options for each case, so nothing parsed earlier can leak into the next.
        AppOptions o;
        std::string error;
        // The failure message reads args[1], so a case needs at least one argument after the
        // program name.
        EXPECT_EQ(AppOptions::Parse(int(c.args.size()), c.args.data(), o, error), c.ok) << c.args[1];
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
        }
    }
    AppOptions o;
    std::string error;
    // Asking for help does not cut parsing short: the values given before it are still stored.
    std::vector<const char*> args = {"z", "--data-dir", "/tmp/x", "--seed", "9", "--frames", "5", "--help"};
    ASSERT_TRUE(AppOptions::Parse(int(args.size()), args.data(), o, error));
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.seed.value(), 9u);
    EXPECT_EQ(o.frames, 5);
    EXPECT_TRUE(o.help);
    EXPECT_NE(AppOptions::Usage().find("--script"), std::string::npos);
}

TEST(SettingsTest, FileThenEnvironmentThenExplicit) {
    testsupport::TempDir dir;
    testsupport::WriteFileBytes(dir / "settings.json",
                                R"({"server_url":"https://example.invalid","retries":3,"ads":true,"gone":null})");
    Settings s;
    ASSERT_TRUE(s.LoadFile((dir / "settings.json").string()));
    EXPECT_EQ(s.GetInt("retries", 0), 3);
    EXPECT_TRUE(s.GetBool("ads", false));
    // A null value counts as no value, so Has is false although the key is in the file.
    EXPECT_FALSE(s.Has("gone"));
    // The variable's name is the key in capitals behind a fixed prefix, so server_url is read from
    // ZEPPORINE_SERVER_URL.
    setenv("ZEPPORINE_SERVER_URL", "http://127.0.0.1:9", 1);
    s.ApplyEnvironment();
    // Removed before the value is read, which shows that ApplyEnvironment stored it.
    unsetenv("ZEPPORINE_SERVER_URL");
    EXPECT_EQ(s.GetString("server_url"), "http://127.0.0.1:9");
    s.Set("retries", "x");
    // Set has replaced the 3 from the file, so the result is the caller's fallback of 5 and not
    // the older value.
    EXPECT_EQ(s.GetInt("retries", 5), 5);  // a bad number falls back
    testsupport::WriteFileBytes(dir / "broken.json", "{not json");
    Settings broken;
    EXPECT_FALSE(broken.LoadFile((dir / "broken.json").string()));
}

TEST(SettingsTest, TheFileNamesTheKnownKeysAndAMissingOneIsReported) {
    testsupport::TempDir dir;
    testsupport::WriteFileBytes(dir / "settings.json", R"({"server_url":"","retries":3,"gone":null})");
    Settings s;
    ASSERT_TRUE(s.LoadFile((dir / "settings.json").string()));
    EXPECT_TRUE(s.IsKnown("server_url"));
    EXPECT_TRUE(s.IsKnown("gone")) << "a key without a value is still a setting";
    // The file doubles as the list of valid names, which is how a misspelt key can be told from an
    // unset one.
    EXPECT_FALSE(s.IsKnown("sever_url"));
    // A key the file names but leaves empty still takes its variable.
    setenv("ZEPPORINE_GONE", "here", 1);
    s.ApplyEnvironment();
    unsetenv("ZEPPORINE_GONE");
    EXPECT_EQ(s.GetString("gone"), "here");

    LogCapture log;
    Settings missing;
    EXPECT_FALSE(missing.LoadFile((dir / "nowhere.json").string()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "nowhere.json is missing"));
    // With no list of names loaded, IsKnown accepts any key instead of rejecting them all.
    EXPECT_TRUE(missing.IsKnown("anything")) << "without a file nothing can be checked";
}

}  // namespace
