// The game's command line as a person types it, run through the program's own entry point:
// options that cannot be used stop the start with a message that names the problem and a
// non-zero exit; a missing settings file is reported and the game still starts on defaults; a
// picture that cannot be written at the end of the run is reported and fails the run.

#include "game/GameMain.h"

#include "engine/Engine.h"
#include "engine/assets/Resources.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/io/DataFolder.h"
#include "engine/render/Screen.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int code = -1;
    std::string stderrText;
    std::vector<engine::LogCapture::Line> log;

    bool Says(const std::string& fragment) const {
        if (stderrText.find(fragment) != std::string::npos) return true;
        for (const auto& line : log)
            if (line.text.find(fragment) != std::string::npos) return true;
        return false;
    }
    std::string All() const {
        std::string all = stderrText;
        for (const auto& line : log) all += line.text + "\n";
        return all;
    }
};

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Resources::SetRoot(fs::path(ZEP_SOURCE_DIR) / "resources"); }
    void TearDown() override {
        engine::Resources::SetRoot({});
        engine::DataFolder::SetOverride({});
    }

    // zepporine ARGS..., headless and stopping before its first frame unless ARGS say otherwise.
    Outcome Run(std::vector<std::string> args) {
        std::vector<std::string> all = {"zepporine", "--headless", "--frames", "0"};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<const char*> argv;
        for (const auto& a : all) argv.push_back(a.c_str());
        Outcome out;
        engine::LogCapture log;
        testing::internal::CaptureStderr();
        out.code = game::RunMain(int(argv.size()), argv.data());
        out.stderrText = testing::internal::GetCapturedStderr();
        out.log = log.Lines();
        return out;
    }

    testsupport::TempDir dir_;
};

TEST_F(CommandLineTest, OptionsThatCannotBeUsedStopTheStartWithAClearMessage) {
    testsupport::WriteFileBytes(dir_ / "a-file", "x");
    const std::string script = (dir_ / "pictures.txt").string();
    testsupport::WriteFileBytes(script, "wait 1\nscreenshot " + (dir_ / "gone" / "a.png").string() + "\nquit\n");
    const std::string data = (dir_ / "data").string();
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--data-dir", data, "--set", "sever_url=http://127.0.0.1:1"}, "--set sever_url: there is no such setting"},
        {{"--data-dir", data, "--set", "window_widht=443"}, "window_width"},  // the message lists the real ones
        {{"--data-dir", ""}, "--data-dir needs a folder name"},
        {{"--data-dir", (dir_ / "a-file").string()}, "the folder cannot be created or written to"},
        {{"--data-dir", (dir_ / "a-file" / "below").string()}, "the folder cannot be created or written to"},
        {{"--data-dir", data, "--screenshot", (dir_ / "no-such-folder" / "shot.png").string()},
         "does not exist"},
        {{"--data-dir", data, "--screenshot", dir_.Str()}, "it names a folder"},
        {{"--data-dir", data, "--screenshot", ""}, "--screenshot needs a file name"},
        {{"--data-dir", data, "--script", ""}, "--script needs a file name"},
        {{"--data-dir", data, "--script", script}, "pictures.txt:2: screenshot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const Outcome out = Run(c.args);
        EXPECT_EQ(out.code, engine::kOptionErrorExitCode);
        EXPECT_TRUE(out.Says(c.says)) << out.All();
    }
    EXPECT_TRUE(!fs::exists(dir_ / "data") || fs::is_empty(dir_ / "data")) << "nothing was started";
}

TEST_F(CommandLineTest, KnownSettingsAndUsableFoldersStart) {
    const Outcome out = Run({"--data-dir", (dir_ / "new" / "data").string(), "--set", "server_url=http://127.0.0.1:1",
                             "--set", "window_width=443", "--screenshot", (dir_ / "shot.png").string()});
    EXPECT_EQ(out.code, 0) << out.All();
    EXPECT_EQ(engine::Settings::I().GetString("server_url"), "http://127.0.0.1:1");
    EXPECT_EQ(engine::Settings::I().GetInt("window_width", 0), 443);
    EXPECT_TRUE(fs::is_directory(dir_ / "new" / "data"));
    EXPECT_GT(fs::file_size(dir_ / "shot.png"), 0u);
}

TEST_F(CommandLineTest, AMissingSettingsFileIsReportedAndTheGameStartsOnDefaults) {
    // The shipped resources without their settings file.
    fs::copy(fs::path(ZEP_SOURCE_DIR) / "resources", dir_ / "resources", fs::copy_options::recursive);
    fs::remove(dir_ / "resources" / "settings.json");
    engine::Resources::SetRoot(dir_ / "resources");
    // Nothing says which keys exist, so a --set is taken as given.
    const Outcome out = Run({"--data-dir", (dir_ / "data").string(), "--set", "server_url=http://127.0.0.1:2"});
    EXPECT_EQ(out.code, 0) << out.All();
    EXPECT_TRUE(out.Says("the settings file " + (dir_ / "resources" / "settings.json").string() + " is missing"))
        << out.All();
    EXPECT_EQ(engine::Settings::I().GetString("server_url"), "http://127.0.0.1:2");
}

// Every ZEPPORINE_ variable and every `--set KEY=` the README shows names a setting the game has,
// and a variable reaches the game through the real start.
TEST_F(CommandLineTest, EveryVariableAndSettingTheReadmeShowsIsOneTheGameReads) {
    const std::string readme = testsupport::ReadFileBytes(fs::path(ZEP_SOURCE_DIR) / "README.md");
    ASSERT_FALSE(readme.empty());
    std::set<std::string> keys;
    for (const std::regex& pattern : {std::regex("ZEPPORINE_([A-Z0-9_]+)"), std::regex("--set ([a-z0-9_]+)=")})
        for (auto it = std::sregex_iterator(readme.begin(), readme.end(), pattern); it != std::sregex_iterator(); ++it) {
            std::string key = (*it)[1];
            std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            keys.insert(key);
        }
    ASSERT_TRUE(keys.count("server_url"));
    engine::Settings file;
    ASSERT_TRUE(file.LoadFile((fs::path(ZEP_SOURCE_DIR) / "resources" / "settings.json").string()));
    for (const std::string& key : keys) EXPECT_TRUE(file.FileKeys().count(key)) << key << " is no setting";

    // The README's own example, and a setting that has no variable of its own in the README.
    setenv("ZEPPORINE_SERVER_URL", "http://127.0.0.1:8787", 1);
    setenv("ZEPPORINE_AUTH_SERVER_URL", "http://127.0.0.1:8788", 1);
    setenv("ZEPPORINE_WINDOW_WIDTH", "443", 1);
    const Outcome out = Run({"--data-dir", (dir_ / "data").string()});
    unsetenv("ZEPPORINE_SERVER_URL");
    unsetenv("ZEPPORINE_AUTH_SERVER_URL");
    unsetenv("ZEPPORINE_WINDOW_WIDTH");
    EXPECT_EQ(out.code, 0) << out.All();
    EXPECT_EQ(engine::Settings::I().GetString("server_url"), "http://127.0.0.1:8787");
    EXPECT_EQ(engine::Settings::I().GetString("auth_server_url"), "http://127.0.0.1:8788");
    EXPECT_EQ(engine::Screen::Width(), 443);
}

TEST_F(CommandLineTest, APictureThatCannotBeWrittenAtTheEndIsReportedAndFailsTheRun) {
    fs::create_directories(dir_ / "shots");
    engine::AppOptions options;
    options.headless = true;
    options.frames = 2;
    options.dataDir = (dir_ / "data").string();
    options.screenshot = (dir_ / "shots" / "end.png").string();
    engine::LogCapture log;
    engine::App app(options);
    ASSERT_TRUE(engine::StartServices(app));
    fs::remove_all(dir_ / "shots");  // gone while the game runs
    EXPECT_EQ(app.Run(), engine::kScreenshotFailedExitCode);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "end.png cannot be written: the folder")) << [&] {
        std::string all;
        for (const auto& line : log.Lines()) all += line.text + "\n";
        return all;
    }();
}

}  // namespace
