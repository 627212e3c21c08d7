#include "engine/input/ScriptRunner.h"

#include "engine/core/App.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TempDir.h"

using namespace engine;

namespace {

TEST(ScriptParseTest, GoodLines) {
    auto parsed = ScriptRunner::Parse("# a session\n"
                                      "\n"
                                      "  wait 1.5\r\n"
                                      "tap 540 960\n"
                                      "drag 100 200 300 -40.5 0.25\n"
                                      "key Escape\n"
                                      "key enter\n"
                                      "screenshot shots/first shot.png\n"
                                      "WAIT 0\n"
                                      "quit",
                                      "s.txt");
    ASSERT_TRUE(parsed);
    auto& c = *parsed;
    ASSERT_EQ(c.size(), 8u);
    EXPECT_EQ(c[0].kind, ScriptCommand::Kind::Wait);
    EXPECT_EQ(c[0].seconds, 1.5);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].kind, ScriptCommand::Kind::Tap);
    EXPECT_EQ(c[1].from, Vec2(540, 960));
    EXPECT_EQ(c[2].kind, ScriptCommand::Kind::Drag);
    EXPECT_EQ(c[2].to, Vec2(300, -40.5f));
    EXPECT_EQ(c[2].seconds, 0.25);
    EXPECT_EQ(c[3].key, Key::Escape);
    EXPECT_EQ(c[4].key, Key::Return);
    EXPECT_EQ(c[5].path, "shots/first shot.png");
    EXPECT_EQ(c[6].seconds, 0.0);
    EXPECT_EQ(c[7].kind, ScriptCommand::Kind::Quit);
    EXPECT_EQ(c[7].line, 10);
}

TEST(ScriptParseTest, MalformedLinesAreReportedWithFileAndLine) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"wait", "wait needs"},         {"wait -1", "wait needs"},        {"wait 1s", "wait needs"},
        {"wait nan", "wait needs"},     {"wait inf", "wait needs"},       {"tap 1", "tap needs"},
        {"tap 1 2 3", "tap needs"},     {"tap x 2", "tap needs"},         {"drag 1 2 3 4", "drag needs"},
        {"drag 1 2 3 4 -1", "drag needs"}, {"key", "key needs"},          {"key hyperspace", "key needs"},
        {"key a b", "key needs"},       {"screenshot", "screenshot needs"}, {"quit now", "quit takes"},
        {"jump 3", "unknown command 'jump'"}, {"\x01\x02 1", "unknown command '__'"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        LogCapture capture;
        auto parsed = ScriptRunner::Parse(std::string("wait 1\n# fine\n") + c.line + "\nquit\n", "play.txt");
        EXPECT_FALSE(parsed);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, std::string("play.txt:3: ") + c.message)) << [&] {
            std::string all;
            for (auto& l : capture.Lines()) all += l.text + "\n";
            return all;
        }();
    }
}

TEST(ScriptParseTest, EveryBadLineIsReportedNotJustTheFirst) {
    LogCapture capture;
    EXPECT_FALSE(ScriptRunner::Parse("tap\nwait 1\nkey nope\n", "x"));
    EXPECT_TRUE(capture.Contains("x:1:"));
    EXPECT_TRUE(capture.Contains("x:3:"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
}

TEST(ScriptParseTest, EmptyScriptIsFine) {
    auto parsed = ScriptRunner::Parse("", "empty");
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->empty());
}

struct Recorder : Component {
    struct Frame {
        int64_t frame;
        double time;
        std::vector<PointerEvent> events;
        bool back;
    };
    std::vector<Frame> frames;
    void Update() override {
        if (!Input::PointerEvents().empty() || Input::BackPressed())
            frames.push_back({Time::FrameCount(), Time::UnscaledTime(), Input::PointerEvents(), Input::BackPressed()});
    }
};

class ScriptRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Screen::SetSize(540, 960);
        AppOptions o;
        o.headless = true;
        app = std::make_unique<App>(o);
        app->SetTargetFrameRate(64);  // steps of 1/64 s add up exactly
        Input::Install();
        recorder = app->GetScene().CreateObject("rec")->AddComponent<Recorder>();
    }
    void TearDown() override {
        app.reset();
        Input::Reset();
    }
    std::unique_ptr<App> app;
    Recorder* recorder = nullptr;
};

TEST_F(ScriptRunTest, TapsDragsKeysAndScreenshotsReachTheGame) {
    std::vector<std::pair<std::string, int64_t>> shots;
    ScriptRunner runner;
    ASSERT_TRUE(runner.LoadText("tap 540 960\n"
                                "wait 0.5\n"
                                "drag 0 0 1080 1920 0.25\n"
                                "key escape\n"
                                "screenshot out/shot.png\n"
                                "quit\n",
                                "run.txt"));
    runner.SetScreenshotHandler([&](const std::string& path) {
        shots.push_back({path, Time::FrameCount()});
        return true;
    });
    runner.Start();
    EXPECT_EQ(app->Run(), 0);
    EXPECT_TRUE(runner.IsFinished());

    auto& f = recorder->frames;
    // Frame 1 ends with the tap's down, frame 2 sees it and ends with the up.
    ASSERT_GE(f.size(), 4u);
    EXPECT_EQ(f[0].frame, 2);
    ASSERT_EQ(f[0].events.size(), 1u);
    EXPECT_EQ(f[0].events[0].phase, PointerPhase::Down);
    EXPECT_EQ(f[0].events[0].id, 0);
    EXPECT_EQ(f[0].events[0].position, Vec2(270, 480));  // reference pixels at half size
    EXPECT_EQ(f[1].frame, 3);
    EXPECT_EQ(f[1].events[0].phase, PointerPhase::Up);

    // The wait starts after the release (end of frame 3, t = 3/64) and lasts 0.5 s.
    EXPECT_EQ(f[2].events[0].phase, PointerPhase::Down);
    EXPECT_EQ(f[2].events[0].position, Vec2(0, 0));
    EXPECT_DOUBLE_EQ(f[2].time, 3.0 / 64 + 0.5 + 1.0 / 64);
    int moves = 0;
    size_t i = 3;
    Vec2 last{-1, -1};
    for (; i < f.size() && f[i].events[0].phase == PointerPhase::Move; ++i) {
        ++moves;
        EXPECT_GT(f[i].events[0].position.x, last.x);
        last = f[i].events[0].position;
    }
    EXPECT_EQ(moves, 16);  // 0.25 s at 64 frames a second
    EXPECT_EQ(last, Vec2(540, 960));
    ASSERT_LT(i + 1, f.size());
    EXPECT_EQ(f[i].events[0].phase, PointerPhase::Up);
    EXPECT_EQ(f[i + 1].frame, f[i].frame + 1);
    EXPECT_TRUE(f[i + 1].back);

    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].first, (std::filesystem::current_path() / "out/shot.png").string());
    EXPECT_EQ(shots[0].second, f[i + 1].frame + 1);  // after the key's release
    EXPECT_EQ(Time::FrameCount(), shots[0].second);  // quit ended the run that frame
}

TEST_F(ScriptRunTest, AMalformedScriptQuitsWithAnErrorCode) {
    testsupport::TempDir dir;
    auto path = dir.Path() / "bad.txt";
    std::ofstream(path) << "wait 1\ntap here\n";
    LogCapture capture;
    ScriptRunner runner;
    EXPECT_FALSE(runner.LoadFile(path.string()));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, path.string() + ":2: tap needs"));
    runner.Start();
    EXPECT_EQ(app->Run(), ScriptRunner::kErrorExitCode);
    EXPECT_TRUE(recorder->frames.empty());
}

TEST_F(ScriptRunTest, AMissingScriptQuitsWithAnErrorCode) {
    LogCapture capture;
    ScriptRunner runner;
    EXPECT_FALSE(runner.LoadFile("/nonexistent/script.txt"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "cannot be read"));
    runner.Start();
    EXPECT_EQ(app->Run(), ScriptRunner::kErrorExitCode);
}

TEST_F(ScriptRunTest, AFolderADeviceOrAnOversizedFileIsRefusedAtOnce) {
    testsupport::TempDir dir;
    const auto big = dir.Path() / "big.txt";
    {
        std::ofstream out(big, std::ios::binary);
        const std::string line(1023, ' ');
        for (int i = 0; i < 4 * 1024 + 1; ++i) out << line << '\n';
    }
    struct Case {
        std::string path;
        const char* says;
    } cases[] = {{dir.Path().string(), "folder"}, {"/dev/zero", "not a regular file"}, {big.string(), "too large"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture capture;
        ScriptRunner runner;
        EXPECT_FALSE(runner.LoadFile(c.path));  // a folder read as an empty script; /dev/zero never ended
        EXPECT_TRUE(capture.Contains(LogLevel::Error, c.says));
    }
}

// Read a piece at a time, a script of exactly the limit is read whole and loads.
TEST_F(ScriptRunTest, AScriptOfExactlyTheLimitLoadsWhole) {
    testsupport::TempDir dir;
    const auto path = dir.Path() / "limit.txt";
    {
        std::ofstream out(path, std::ios::binary);
        const std::string comment = "#" + std::string(1022, 'x');
        for (int i = 0; i < 4 * 1024 - 1; ++i) out << comment << '\n';
        out << std::string(1018, '#') << "\nquit\n";
    }
    ASSERT_EQ(std::filesystem::file_size(path), std::uintmax_t{4} << 20);
    ScriptRunner runner;
    ASSERT_TRUE(runner.LoadFile(path.string()));
    ASSERT_EQ(runner.Commands().size(), 1u);
    EXPECT_EQ(runner.Commands()[0].kind, ScriptCommand::Kind::Quit);
    EXPECT_EQ(runner.Commands()[0].line, 4 * 1024 + 1);
}

TEST_F(ScriptRunTest, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
    testsupport::TempDir dir;
    auto path = dir.Path() / "bom.txt";
    std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBFquit\n";
    ScriptRunner runner;
    EXPECT_TRUE(runner.LoadFile(path.string()));
    runner.Start();
    EXPECT_EQ(app->Run(), 0);
}

TEST_F(ScriptRunTest, WaitsUseUnscaledTimeAndTheGameGoesOnAfterTheEnd) {
    Time::SetTimeScale(0.0f);
    ScriptRunner runner;
    ASSERT_TRUE(runner.LoadText("wait 0.25\ntap 0 0\n"));
    runner.Start();
    for (int i = 0; i < 40; ++i) app->Step(1.0 / 64);
    Time::SetTimeScale(1.0f);
    EXPECT_TRUE(runner.IsFinished());
    EXPECT_FALSE(app->QuitRequested());
    ASSERT_EQ(recorder->frames.size(), 2u);
    EXPECT_EQ(recorder->frames[0].frame, 18);  // the wait runs from the end of frame 1 to the end of frame 17
}

TEST_F(ScriptRunTest, WithoutAScreenshotHandlerItWarnsAndGoesOn) {
    LogCapture capture;
    ScriptRunner runner;
    ASSERT_TRUE(runner.LoadText("screenshot a.png\nquit\n", "s"));
    runner.Start();
    EXPECT_EQ(app->Run(), 0);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "s:1: no screenshot handler"));
}

}  // namespace
