/*
 * Drives the Resources class against temporary folders: loading, path checks, caching, listing and
 * the search for a root. The root and the cache belong to the class and not to an object, so all
 * the tests share them. The fixtures therefore set the root in SetUp and clear it in TearDown, and
 * setting it also drops the cached assets. The search tests change the working directory and an
 * environment variable of the whole process as well. Failures come back as an empty result plus a
 * log entry, which LogCapture lets a test inspect.
 */
#include "engine/assets/Resources.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "tests/support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A resources root inside a temporary folder, with a secret file beside it that no resource
// path may reach.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = temp_.Path() / "resources";
        fs::create_directories(root_ / "Levels");
        fs::create_directories(root_ / "config");
        Write("config/Boosters.json", R"({"zeta":1,"alpha":{"b":2,"a":3}})");
        Write("Levels/Level12.json", R"({"rows":12})");
        // With this file in place "../secret" names something real, so a missing path check would
        // show up as a successful load and not as an ordinary missing file.
        testsupport::WriteFileBytes(temp_.Path() / "secret.json", R"({"secret":true})");
        Resources::SetRoot(root_);
    }
    // An empty path clears the explicit choice, so the next use searches again and this test's
    // folder does not carry over into another test.
    void TearDown() override { Resources::SetRoot({}); }
    void Write(const std::string& relative, const std::string& text) {
        testsupport::WriteFileBytes(root_ / relative, text);
    }

    testsupport::TempDir temp_;
    fs::path root_;
};

TEST_F(ResourcesTest, LoadsJsonByPathWithoutExtensionKeepingFieldOrder) {
    const auto boosters = Resources::LoadJson("config/Boosters");
    ASSERT_TRUE(boosters.has_value());
    // Neither "zeta", "alpha" nor "b", "a" is in alphabetical order, so a JSON type that sorts its
    // keys would fail here.
    EXPECT_EQ(boosters->dump(), R"({"zeta":1,"alpha":{"b":2,"a":3}})");
    const auto level = Resources::LoadJson("Levels/Level12");
    ASSERT_TRUE(level.has_value());
    EXPECT_EQ((*level)["rows"], 12);
    EXPECT_EQ(Resources::FilePath("Levels/Level12"), root_ / "Levels/Level12.json");
    EXPECT_TRUE(Resources::Exists("Levels/Level12"));
    EXPECT_FALSE(Resources::Exists("Levels/Level13"));
}

// Combines the prepared folders with a string parameter, so SetUp runs afresh for each path in the
// table below.
class ResourcesPathTest : public ResourcesTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(ResourcesPathTest, RefusesPathsThatCouldLeaveTheRoot) {
    const std::string& path = GetParam();
    // The capture has to exist before the calls, as it is asked afterwards for what they logged.
    LogCapture log;
    EXPECT_FALSE(Resources::IsValidPath(path));
    EXPECT_FALSE(Resources::LoadJson(path).has_value());
    EXPECT_FALSE(Resources::LoadText(path).has_value());
    EXPECT_FALSE(Resources::FilePath(path).has_value());
    EXPECT_FALSE(Resources::Exists(path));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused"));
}

// Some of these, such as "Levels/./Level12", would resolve to a real asset inside the root and are
// still refused. The explicit length of 16 keeps the null byte and the "x" behind it; built from a
// plain C string, the value would end at "Levels/Level12" and be valid.
INSTANTIATE_TEST_SUITE_P(Table, ResourcesPathTest,
                         ::testing::Values("", "../secret", "Levels/../../secret", "..", "/etc/passwd",
                                           "/tmp/secret", "Levels\\Level12", "..\\secret", "Levels//Level12",
                                           "./Levels/Level12", "Levels/./Level12", "Levels/", "/",
                                           std::string("Levels/Level12\0x", 16), "Levels/Level\n12",
                                           std::string(600, 'a')));

TEST_F(ResourcesTest, MissingAndMalformedAssetsWarnAndGiveNothing) {
    // The three files fail in different ways: text cut off in the middle, no text at all, and a
    // 0xFF byte, which cannot occur in UTF-8.
    Write("Levels/Broken.json", R"({"rows": 3,)");
    Write("Levels/Empty.json", "");
    Write("Levels/BadUtf8.json", "{\"name\":\"\xff\"}");
    struct Case {
        const char* path;
        const char* warning;
    };
    // "Levels" exists as a folder, but the loader adds the extension and looks for Levels.json, so
    // it counts as missing.
    for (const Case c : {Case{"Levels/Level99", "missing"}, Case{"Levels/Broken", "malformed"},
                         Case{"Levels/Empty", "malformed"}, Case{"Levels/BadUtf8", "malformed"},
                         Case{"Levels", "missing"}}) {
        // A new capture for each case keeps a warning from the previous path from satisfying this
        // one.
        LogCapture log;
        EXPECT_FALSE(Resources::LoadJson(c.path).has_value()) << c.path;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning)) << c.path;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.path)) << "the warning must name the asset";
    }
    // A failure is not cached: once the file is fixed it loads.
    Write("Levels/Broken.json", R"({"rows": 3})");
    EXPECT_TRUE(Resources::LoadJson("Levels/Broken").has_value());
}

TEST_F(ResourcesTest, ParsedAssetsAreCachedUntilCleared) {
    const auto first = Resources::LoadJsonShared("Levels/Level12");
    ASSERT_TRUE(first);
    Write("Levels/Level12.json", R"({"rows":99})");
    // The file on disk has changed by now, but the cache does not look at it again: the same
    // pointer comes back, and LoadJson below still sees 12 rows.
    EXPECT_EQ(Resources::LoadJsonShared("Levels/Level12"), first) << "same cached object";
    EXPECT_EQ((*Resources::LoadJson("Levels/Level12"))["rows"], 12);
    Resources::ClearCache();
    EXPECT_EQ((*Resources::LoadJson("Levels/Level12"))["rows"], 99);
    EXPECT_EQ((*first)["rows"], 12) << "a holder keeps its value after the cache is cleared";

    // Moving the root drops the cache too.
    Write("Levels/Level12.json", R"({"rows":7})");
    // The path is the same as before; the call alone is enough to empty the cache.
    Resources::SetRoot(root_);
    EXPECT_EQ((*Resources::LoadJson("Levels/Level12"))["rows"], 7);
}

TEST_F(ResourcesTest, ListSortsByTheNumberInTheName) {
    // Level02 and Level2 have the same number, so the name decides and "0" sorts before "2". The
    // long number does not fit a signed 64-bit integer and must still sort as the largest. Intro
    // has no digits and goes last. Level12 in the expected list comes from SetUp.
    for (const char* name : {"Level10", "Level2", "Level1", "Level100", "Level02", "Intro", "Level99999999999999999999"})
        Write(std::string("Levels/") + name + ".json", "{}");
    Write("Levels/Notes.txt", "not an asset");
    // A folder whose name ends in .json must not be listed as an asset.
    fs::create_directories(root_ / "Levels" / "Folder.json");
    const std::vector<std::string> expected = {"Level1",  "Level02",   "Level2", "Level10",
                                               "Level12", "Level100", "Level99999999999999999999", "Intro"};
    // A folder may be given with or without the trailing slash, although LoadJson refuses a path
    // that ends in one.
    EXPECT_EQ(Resources::List("Levels/"), expected);
    EXPECT_EQ(Resources::List("Levels"), expected);
}

TEST_F(ResourcesTest, ListRefusesBadFoldersAndReportsMissingOnes) {
    LogCapture log;
    EXPECT_TRUE(Resources::List("../").empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused"));
    EXPECT_TRUE(Resources::List("/etc").empty());
    EXPECT_TRUE(Resources::List("Nowhere/").empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Nowhere"));
}

TEST(ResourcesDigitsTest, OrdersByNumberThenName) {
    EXPECT_TRUE(Resources::DigitsLess("Level2", "Level10"));
    EXPECT_FALSE(Resources::DigitsLess("Level10", "Level2"));
    EXPECT_TRUE(Resources::DigitsLess("B2", "A10")) << "the number decides, not the prefix";
    EXPECT_TRUE(Resources::DigitsLess("A5", "B5"));
    // A sort comparison must be false for equal items; std::sort has undefined behaviour
    // otherwise.
    EXPECT_FALSE(Resources::DigitsLess("A5", "A5"));
    EXPECT_TRUE(Resources::DigitsLess("Level0", "Intro"));
    EXPECT_TRUE(Resources::DigitsLess("Level1_5", "Level20")) << "digits read together: 15 < 20";
}

// The search order, when nothing is set: beside the executable, the current folder, then the
// environment. The test executable has no resources beside it, so the later steps show.
class ResourcesRootSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::error_code ec;
        // If the link cannot be read, ec is set and the check below is passed over instead of
        // throwing.
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        if (!ec && fs::exists(exe.parent_path() / "resources"))
            GTEST_SKIP() << "a resources folder sits beside the test executable";
        // Stored only after the skip check. GoogleTest runs TearDown even for a skipped test, and
        // an empty savedCwd_ tells it that nothing was changed.
        savedCwd_ = fs::current_path();
        // Copied into a string, because the setenv below may invalidate the pointer that getenv
        // returned.
        if (const char* v = std::getenv("ZEPPORINE_RESOURCES")) savedEnv_ = v;
        fs::create_directories(temp_.Path() / "work");
        fs::create_directories(temp_.Path() / "fromEnv");
        fs::current_path(temp_.Path() / "work");
        setenv("ZEPPORINE_RESOURCES", (temp_.Path() / "fromEnv").c_str(), 1);
        Resources::SetRoot({});
    }
    void TearDown() override {
        if (savedCwd_.empty()) return;
        // The process has to leave the temporary folder before temp_ is destroyed.
        fs::current_path(savedCwd_);
        if (savedEnv_)
            setenv("ZEPPORINE_RESOURCES", savedEnv_->c_str(), 1);
        else
            unsetenv("ZEPPORINE_RESOURCES");
        Resources::SetRoot({});
    }

    testsupport::TempDir temp_;
    fs::path savedCwd_;
    std::optional<std::string> savedEnv_;
};

TEST_F(ResourcesRootSearchTest, CurrentFolderBeatsTheEnvironmentAndTheChoiceIsLoggedOnce) {
    {
        LogCapture log;
        // The work folder has no resources folder yet, so the search falls through to the
        // variable. The second call must reuse that answer, which the single Info entry shows.
        EXPECT_EQ(Resources::Root(), temp_.Path() / "fromEnv");
        EXPECT_EQ(Resources::Root(), temp_.Path() / "fromEnv");
        EXPECT_EQ(log.Count(LogLevel::Info), 1);
        EXPECT_TRUE(log.Contains("ZEPPORINE_RESOURCES"));
    }
    fs::create_directories(temp_.Path() / "work" / "resources");
    // The earlier choice is remembered, so the new folder is not noticed until the root is
    // cleared.
    Resources::SetRoot({});
    EXPECT_EQ(fs::path(Resources::Root()).filename(), "resources");
    // Root may come back as a relative path, so both sides are made canonical before they are
    // compared.
    EXPECT_EQ(fs::canonical(Resources::Root()), fs::canonical(temp_.Path() / "work" / "resources"));

    testsupport::TempDir chosen;
    Resources::SetRoot(chosen.Path());
    EXPECT_EQ(Resources::Root(), chosen.Path()) << "the setter overrides every search step";
}

TEST_F(ResourcesRootSearchTest, NoRootAtAllIsAnErrorNotACrash) {
    unsetenv("ZEPPORINE_RESOURCES");
    // The variable is gone and the work folder is empty, so once the remembered root is cleared no
    // search step can succeed.
    Resources::SetRoot({});
    LogCapture log;
    EXPECT_TRUE(Resources::Root().empty());
    EXPECT_FALSE(Resources::LoadJson("config/Boosters").has_value());
    EXPECT_TRUE(Resources::List("Levels").empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "reported once, not on every load";
}

}  // namespace
