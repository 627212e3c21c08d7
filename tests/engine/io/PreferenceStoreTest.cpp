#include "engine/io/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using engine::DataFolder;
using engine::LogCapture;
using engine::LogLevel;
using engine::PreferenceStore;

class PreferenceStoreTest : public ::testing::Test {
protected:
    void TearDown() override {
        DataFolder::FailNextWriteForTesting(DataFolder::WriteFault::None);
        DataFolder::SetOverride({});
    }
    testsupport::TempDir tmp_;
    fs::path file_ = tmp_ / "prefs.json";
};

TEST_F(PreferenceStoreTest, ValuesSurviveIntoASecondStore) {
    {
        PreferenceStore prefs(file_);
        EXPECT_FALSE(prefs.HasKey("Name"));
        prefs.SetString("Name", "アン \"Ann\" \\ 🎈\n");
        prefs.SetString("", "empty key");
        prefs.SetInt("Min", INT32_MIN);
        prefs.SetInt("Max", INT32_MAX);
        prefs.SetFloat("Tenth", 0.1f);
        prefs.SetFloat("Whole", 1.0f);
        prefs.SetFloat("Tiny", 1e-45f);
        prefs.SetFloat("NegZero", -0.0f);
        EXPECT_TRUE(prefs.IsDirty());
        ASSERT_TRUE(prefs.Save());
        EXPECT_FALSE(prefs.IsDirty());
    }
    struct stat st {};
    ASSERT_EQ(::stat(file_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    LogCapture log;
    PreferenceStore again(file_);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(again.Count(), 8u);
    EXPECT_EQ(again.GetString("Name"), "アン \"Ann\" \\ 🎈\n");
    EXPECT_EQ(again.GetString(""), "empty key");
    EXPECT_EQ(again.GetInt("Min"), INT32_MIN);
    EXPECT_EQ(again.GetInt("Max"), INT32_MAX);
    EXPECT_EQ(again.GetFloat("Tenth"), 0.1f);
    EXPECT_EQ(again.GetFloat("Tiny"), 1e-45f);
    EXPECT_TRUE(std::signbit(again.GetFloat("NegZero", 1.0f)));
    // A whole float is still a float after the trip, not an int.
    EXPECT_EQ(again.GetFloat("Whole", -1.0f), 1.0f);
    EXPECT_EQ(again.GetInt("Whole", -1), -1);
    EXPECT_FALSE(again.IsDirty());
}

TEST_F(PreferenceStoreTest, ReadingAsAnotherTypeGivesTheDefault) {
    PreferenceStore prefs(file_);
    prefs.SetInt("Level", 5);
    EXPECT_EQ(prefs.GetString("Level", "none"), "none");
    EXPECT_EQ(prefs.GetFloat("Level", 2.5f), 2.5f);
    EXPECT_EQ(prefs.GetInt("Level", 0), 5);
    EXPECT_EQ(prefs.GetInt("Missing", 9), 9);

    prefs.SetString("Level", "five");  // the key now holds a string only
    EXPECT_EQ(prefs.GetInt("Level", -1), -1);
    EXPECT_EQ(prefs.GetString("Level"), "five");
    ASSERT_TRUE(prefs.Save());
    PreferenceStore again(file_);
    EXPECT_EQ(again.GetInt("Level", -1), -1);
    EXPECT_EQ(again.GetString("Level"), "five");
}

TEST_F(PreferenceStoreTest, DeletionsAreSavedToo) {
    PreferenceStore prefs(file_);
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    prefs.SetString("c", "3");
    ASSERT_TRUE(prefs.Save());
    prefs.DeleteKey("a");
    prefs.DeleteKey("not-there");
    ASSERT_TRUE(prefs.Save());
    {
        PreferenceStore again(file_);
        EXPECT_FALSE(again.HasKey("a"));
        EXPECT_EQ(again.GetInt("b"), 2);
    }
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("b"));
    ASSERT_TRUE(prefs.Save());
    PreferenceStore again(file_);
    EXPECT_EQ(again.Count(), 0u);
}

TEST_F(PreferenceStoreTest, UnchangedStoreDoesNotWrite) {
    PreferenceStore prefs(file_);
    prefs.SetInt("a", 1);
    ASSERT_TRUE(prefs.Save());
    fs::remove(file_);
    prefs.SetInt("a", 1);  // same value: nothing changed
    EXPECT_TRUE(prefs.Save());
    EXPECT_FALSE(fs::exists(file_));
}

TEST_F(PreferenceStoreTest, DamagedFileStartsEmptyAndIsKeptUntilTheNextSave) {
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t kept;  // entries that were still usable
    };
    const Case cases[] = {
        {"empty", "", 0},
        {"cut short", R"({"ints":{"a":1)", 0},
        {"not an object", "[1,2]", 0},
        {"binary", std::string("\x00\xff\xfe garbage", 11), 0},
        {"not UTF-8", "{\"strings\":{\"a\":\"\xff\"}}", 0},
        {"group of the wrong kind", R"({"ints":5,"strings":{"s":"ok"}})", 1},
        {"unusable entries", R"({"ints":{"a":"x","b":3000000000,"c":1.5,"d":7},"floats":{"f":"1","g":2}})", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::WriteFileBytes(file_, c.bytes);
        LogCapture log;
        PreferenceStore prefs(file_);
        EXPECT_GE(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(prefs.Count(), c.kept);
        EXPECT_TRUE(prefs.Save());  // nothing changed, so the damaged file is not overwritten
        EXPECT_EQ(testsupport::ReadFileBytes(file_), c.bytes);

        prefs.SetInt("fresh", 1);
        ASSERT_TRUE(prefs.Save());
        LogCapture quiet;
        PreferenceStore again(file_);
        EXPECT_TRUE(quiet.Lines().empty());
        EXPECT_EQ(again.GetInt("fresh"), 1);
        EXPECT_EQ(again.Count(), c.kept + 1);
    }
}

TEST_F(PreferenceStoreTest, UnreadableFileIsReportedAndNotReplacedUnasked) {
    fs::create_directory(file_);  // a folder where the file should be
    LogCapture log;
    PreferenceStore prefs(file_);
    EXPECT_EQ(prefs.Count(), 0u);
    EXPECT_GE(log.Count(LogLevel::Warning), 1);
    prefs.SetInt("a", 1);
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(fs::is_directory(file_));
}

TEST_F(PreferenceStoreTest, FailedSaveKeepsChangesForTheNextTry) {
    PreferenceStore prefs(file_);
    prefs.SetInt("a", 1);
    ASSERT_TRUE(prefs.Save());
    prefs.SetInt("a", 2);
    {
        LogCapture log;
        DataFolder::FailNextWriteForTesting(DataFolder::WriteFault::Rename);
        EXPECT_FALSE(prefs.Save());
    }
    EXPECT_TRUE(prefs.IsDirty());
    EXPECT_EQ(PreferenceStore(file_).GetInt("a"), 1);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(PreferenceStore(file_).GetInt("a"), 2);
}

TEST_F(PreferenceStoreTest, MainStoreFollowsTheDataFolder) {
    const fs::path first = tmp_ / "first";
    const fs::path second = tmp_ / "second";
    DataFolder::SetOverride(first);
    PreferenceStore::Main().SetInt("Coins", 10);
    ASSERT_TRUE(PreferenceStore::Main().Save());
    EXPECT_EQ(PreferenceStore::Main().FilePath(), first / PreferenceStore::kFileName);
    EXPECT_TRUE(fs::exists(first / "prefs.json"));

    DataFolder::SetOverride(second);
    EXPECT_FALSE(PreferenceStore::Main().HasKey("Coins"));
    PreferenceStore::Main().SetInt("Coins", 99);  // dropped: never saved

    DataFolder::SetOverride(first);
    EXPECT_EQ(PreferenceStore::Main().GetInt("Coins"), 10);
    EXPECT_FALSE(fs::exists(second / "prefs.json"));
}

}  // namespace
