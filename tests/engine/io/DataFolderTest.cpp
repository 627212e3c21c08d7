/*
 * Checks DataFolder against a real file system: where the folder lies, which permissions its
 * contents get, and what remains when a write, move or delete fails. The fixture points
 * DataFolder's process-wide override at a folder inside a fresh temporary directory, and relative
 * names in the tests resolve against it. Each test then acts through DataFolder and inspects the
 * result from outside with Mode, Listing or raw file helpers. LogCapture objects count the
 * messages logged while they exist, so they are created just before the call of interest. Teardown
 * clears the static state for the next test.
 */
#include "engine/io/DataFolder.h"

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using engine::DataFolder;

// Keeps the permission bits plus setuid, setgid and sticky. A path that cannot be examined gives
// 0, which fails a comparison with 0700 or 0600 instead of passing unnoticed.
unsigned Mode(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

// Lists one level, dot files included, so a forgotten temporary file shows up. The set makes
// comparisons independent of the unspecified directory order.
std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Restores an environment variable when it goes out of scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change below, because setenv and unsetenv may
        // invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // An empty optional means the variable did not exist, so it is unset again rather than left as
    // an empty string.
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Kept as a bare pointer, so the name must outlive the object; the tests pass string literals.
    const char* name_;
    std::optional<std::string> old_;
};

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One level below tmp_, which leaves room for siblings that are outside the data folder
        // but still inside the temporary directory.
        root_ = tmp_ / "data";
        DataFolder::SetOverride(root_);
    }
    void TearDown() override {
        // The fault is static state. A test that stops at a failed ASSERT after arming it would
        // otherwise break the first write of the next test.
        DataFolder::FailNextWriteForTesting(DataFolder::WriteFault::None);
        DataFolder::SetOverride({});
    }
    testsupport::TempDir tmp_;
    fs::path root_;
};

TEST_F(DataFolderTest, OverrideIsCreatedPrivateWithItsParents) {
    const fs::path nested = tmp_ / "a" / "b" / "c";
    const auto before = DataFolder::Generation();
    DataFolder::SetOverride(nested);
    EXPECT_NE(DataFolder::Generation(), before);
    EXPECT_EQ(DataFolder::Path(), nested);
    for (const fs::path& p : {tmp_ / "a", tmp_ / "a" / "b", nested}) {
        EXPECT_TRUE(fs::is_directory(p)) << p;
        EXPECT_EQ(Mode(p), 0700u) << p;
    }
    EXPECT_EQ(DataFolder::Resolve("x.json"), nested / "x.json");
    // An absolute path comes back as it is, without the data folder in front.
    EXPECT_EQ(DataFolder::Resolve("/abs/y"), fs::path("/abs/y"));
}

TEST_F(DataFolderTest, DefaultFollowsXdgThenHome) {
    {
        // The path is a temporary that dies at the end of this statement, which is enough because
        // setenv copies the value.
        ScopedEnv xdg("XDG_DATA_HOME", (tmp_ / "xdg").c_str());
        EXPECT_EQ(DataFolder::DefaultPath(), tmp_ / "xdg" / "zepporine");
    }
    ScopedEnv home("HOME", tmp_.Str().c_str());
    {
        ScopedEnv xdg("XDG_DATA_HOME", "relative/is/ignored");
        EXPECT_EQ(DataFolder::DefaultPath(), tmp_ / ".local" / "share" / "zepporine");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(DataFolder::DefaultPath(), tmp_ / ".local" / "share" / "zepporine");
        // An empty override returns to the default path. HOME must still point into tmp_ here, or
        // the folders would be created in the real home.
        DataFolder::SetOverride({});
        EXPECT_EQ(DataFolder::Path(), tmp_ / ".local" / "share" / "zepporine");
        EXPECT_EQ(Mode(tmp_ / ".local"), 0700u);
        EXPECT_EQ(Mode(tmp_ / ".local" / "share" / "zepporine"), 0700u);
    }
}

TEST_F(DataFolderTest, WrittenFilesArePrivateWhateverTheUmask) {
    // Under this mask a folder requested as 0700 comes out as 0500, so the modes expected below
    // need an explicit permission change.
    const mode_t old = ::umask(0277);  // would make folders read-only and files unreadable
    ASSERT_TRUE(DataFolder::AtomicWrite("save/game.json", "one"));
    testsupport::WriteFileBytes(root_ / "loose.txt", "x");
    // Setting permissions ignores the umask, so the file really is 0666 before it is replaced. The
    // 0600 expected later shows that the old mode is not inherited.
    fs::permissions(root_ / "loose.txt", fs::perms(0666));
    ASSERT_TRUE(DataFolder::AtomicWrite(root_ / "loose.txt", "replaced"));
    ::umask(old);

    EXPECT_EQ(Mode(root_), 0700u);
    EXPECT_EQ(Mode(root_ / "save"), 0700u);
    EXPECT_EQ(Mode(root_ / "save" / "game.json"), 0600u);
    EXPECT_EQ(Mode(root_ / "loose.txt"), 0600u);
    EXPECT_EQ(DataFolder::ReadFile("loose.txt"), "replaced");
}

TEST_F(DataFolderTest, ReadsBackExactBytes) {
    // The length 6 is given because the text contains a zero byte, at which a plain literal
    // conversion would stop after "a".
    const std::string bytes = std::string("a\0b\xff\r\n", 6) + std::string(200000, 'z');
    ASSERT_TRUE(DataFolder::AtomicWrite("blob", bytes));
    EXPECT_EQ(DataFolder::ReadFile("blob"), bytes);
    ASSERT_TRUE(DataFolder::AtomicWrite("blob", ""));
    // An empty file yields a present, empty string, which differs from the missing value returned
    // for a file that does not exist.
    EXPECT_EQ(DataFolder::ReadFile("blob"), std::string());
    EXPECT_EQ(Listing(root_), (std::set<std::string>{"blob"}));  // no temporary file left behind
}

TEST_F(DataFolderTest, MissingFileIsQuietAndAFolderIsNotAFile) {
    engine::LogCapture log;
    EXPECT_FALSE(DataFolder::ReadFile("nothing-here").has_value());
    EXPECT_TRUE(log.Lines().empty());
    ASSERT_TRUE(DataFolder::CreateFolder("dir"));
    EXPECT_FALSE(DataFolder::ReadFile("dir").has_value());
    // The capture spans both reads, so the single warning belongs to the folder and the missing
    // file added none.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(DataFolderTest, AFifoOrADeviceInPlaceOfAFileIsRefusedWithoutBlocking) {
    ASSERT_TRUE(DataFolder::CreateFolder(root_));
    ASSERT_EQ(::mkfifo((root_ / "save").c_str(), 0600), 0);
    engine::LogCapture log;
    EXPECT_FALSE(DataFolder::ReadFile("save").has_value());  // opening it used to wait for a writer
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not a regular file"));
    EXPECT_TRUE(DataFolder::Exists("save"));
    // This device supplies bytes without end, so a reader that waits for end of file would not
    // return.
    EXPECT_FALSE(DataFolder::ReadFile("/dev/zero").has_value());
}

TEST_F(DataFolderTest, WhatAnInterruptedWriteLeftIsRemovedAndNothingElse) {
    ASSERT_TRUE(DataFolder::CreateFolder(root_ / "sub"));
    // The first two names have the full shape: a leading dot, a name, ".tmp-" and six characters.
    // Each of the others breaks one part of it and must stay.
    for (const char* name : {".save.tmp-Ab12Cd", ".prefs.json.tmp-xyzXYZ", "save", ".save.tmp-short",
                             "save.tmp-Ab12Cd", ".tmp-Ab12Cd", ".save.tmp-Ab12Cd.old"})
        testsupport::WriteFileBytes(root_ / name, "x");
    // Matching names in a subfolder, or belonging to a folder as below, are left alone too, hence
    // the count of 2.
    testsupport::WriteFileBytes(root_ / "sub" / ".save.tmp-Ab12Cd", "x");
    ASSERT_EQ(::mkdir((root_ / ".dir.tmp-Ab12Cd").c_str(), 0700), 0);
    EXPECT_EQ(DataFolder::RemoveLeftoverTemporaryFiles(), 2);
    EXPECT_EQ(Listing(root_), (std::set<std::string>{"save", ".save.tmp-short", "save.tmp-Ab12Cd", ".tmp-Ab12Cd",
                                                     ".save.tmp-Ab12Cd.old", "sub", ".dir.tmp-Ab12Cd"}));
    EXPECT_EQ(Listing(root_ / "sub"), (std::set<std::string>{".save.tmp-Ab12Cd"}));
}

TEST_F(DataFolderTest, InterruptedWriteLeavesTheOldFileAlone) {
    using Fault = DataFolder::WriteFault;
    const std::string next(100000, 'n');
    for (Fault fault : {Fault::CreateTemp, Fault::PartialWrite, Fault::Sync, Fault::Rename}) {
        SCOPED_TRACE(static_cast<int>(fault));
        // Resets the file in each round, since the previous round ended by writing the new
        // contents successfully.
        ASSERT_TRUE(DataFolder::AtomicWrite("save.dat", "old contents"));

        engine::LogCapture log;
        DataFolder::FailNextWriteForTesting(fault);
        EXPECT_FALSE(DataFolder::AtomicWrite("save.dat", next));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_EQ(DataFolder::ReadFile("save.dat"), "old contents");
        EXPECT_EQ(Listing(root_), (std::set<std::string>{"save.dat"}));

        // With no old file, nothing at all appears.
        DataFolder::FailNextWriteForTesting(fault);
        EXPECT_FALSE(DataFolder::AtomicWrite("fresh.dat", next));
        EXPECT_FALSE(DataFolder::Exists("fresh.dat"));
        EXPECT_EQ(Listing(root_), (std::set<std::string>{"save.dat"}));

        // The fault hits only one write.
        EXPECT_TRUE(DataFolder::AtomicWrite("save.dat", next));
        EXPECT_EQ(DataFolder::ReadFile("save.dat"), next);
    }
}

TEST_F(DataFolderTest, RealFailureLeavesTheOldFileAlone) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    ASSERT_TRUE(DataFolder::AtomicWrite("locked/save.dat", "old"));
    // Mode 0500 forbids adding or renaming entries in the folder, although the old file itself
    // stays writable.
    fs::permissions(root_ / "locked", fs::perms(0500));
    engine::LogCapture log;
    EXPECT_FALSE(DataFolder::AtomicWrite("locked/save.dat", "new"));
    fs::permissions(root_ / "locked", fs::perms(0700));
    EXPECT_EQ(DataFolder::ReadFile("locked/save.dat"), "old");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "save.dat"));
}

TEST_F(DataFolderTest, FolderInTheWayFailsAtTheRenameAndLeavesItAlone) {
    ASSERT_TRUE(DataFolder::AtomicWrite("in-the-way/inner", "inner"));
    engine::LogCapture log;
    // A file cannot be renamed over a folder, so the write fails at its last step; the listing
    // below shows that the temporary file was removed.
    EXPECT_FALSE(DataFolder::AtomicWrite("in-the-way", "bytes"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "in-the-way"));
    EXPECT_EQ(DataFolder::ReadFile("in-the-way/inner"), "inner");
    EXPECT_EQ(Listing(root_), (std::set<std::string>{"in-the-way"}));
}

TEST_F(DataFolderTest, MoveReplacesAndDeleteToleratesMissing) {
    ASSERT_TRUE(DataFolder::AtomicWrite("a", "A"));
    ASSERT_TRUE(DataFolder::AtomicWrite("_a", "old backup"));
    EXPECT_TRUE(DataFolder::Move("a", "_a"));
    EXPECT_FALSE(DataFolder::Exists("a"));
    EXPECT_EQ(DataFolder::ReadFile("_a"), "A");

    engine::LogCapture log;
    EXPECT_FALSE(DataFolder::Move("a", "b"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);

    EXPECT_TRUE(DataFolder::DeleteFile("_a"));
    EXPECT_FALSE(DataFolder::Exists("_a"));
    // Deleting a file that is already gone counts as success, while the empty name below is
    // refused.
    EXPECT_TRUE(DataFolder::DeleteFile("_a"));
    EXPECT_FALSE(DataFolder::DeleteFile(""));
}

TEST_F(DataFolderTest, DeleteFolderOnlyInsideTheDataFolder) {
    // Things that must survive: a sibling of the data folder, reached in several ways.
    const fs::path outside = tmp_ / "outside";
    fs::create_directories(outside / "deep");
    testsupport::WriteFileBytes(outside / "deep" / "canary", "alive");
    ASSERT_TRUE(DataFolder::AtomicWrite("keep/file", "k"));
    fs::create_symlink(outside, root_ / "link-out");
    ASSERT_TRUE(DataFolder::AtomicWrite("plain-file", "p"));

    // Relative entries resolve against root_: "keep/../.." ends at tmp_, and "link-out" looks like
    // an inside path but leads to the sibling through the symlink.
    const fs::path refused[] = {
        "",
        "/",
        "/zep-io-test-no-such-folder",
        root_,
        root_ / "",
        ".",
        "..",
        "../outside",
        "keep/../..",
        "keep/../../outside",
        outside,
        "link-out",
        "link-out/deep",
        "plain-file",
    };
    for (const auto& path : refused) {
        SCOPED_TRACE(path.string());
        engine::LogCapture log;
        EXPECT_FALSE(DataFolder::DeleteFolder(path));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    }
    EXPECT_EQ(testsupport::ReadFileBytes(outside / "deep" / "canary"), "alive");
    EXPECT_TRUE(DataFolder::Exists("keep/file"));
    EXPECT_TRUE(DataFolder::Exists("plain-file"));

    // A data folder that is the root itself protects everything.
    DataFolder::SetOverride("/");
    {
        engine::LogCapture log;
        // With "/" as data folder, every absolute path lies inside it, so containment alone would
        // not refuse this. The name does not exist, so nothing is lost if the refusal fails.
        EXPECT_FALSE(DataFolder::DeleteFolder("zep-io-test-no-such-folder"));
    }
    DataFolder::SetOverride(root_);

    ASSERT_TRUE(DataFolder::AtomicWrite("keep/sub/deeper/f", "x"));
    EXPECT_TRUE(DataFolder::DeleteFolder("keep"));
    EXPECT_FALSE(DataFolder::Exists("keep"));
    // A missing folder inside an ordinary data folder counts as deleted, unlike the same situation
    // under "/" above.
    EXPECT_TRUE(DataFolder::DeleteFolder("never-existed"));
    EXPECT_TRUE(fs::is_directory(root_));
    EXPECT_EQ(testsupport::ReadFileBytes(outside / "deep" / "canary"), "alive");
}

}  // namespace
