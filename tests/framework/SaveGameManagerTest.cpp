/*
 * Runs SaveGameManager through whole game runs against real files. A typical test registers fake
 * owners, loads, changes a record, saves, and then compares the files or calls env.Restart and
 * loads again with new owners. Registration has to come before Load, and an owner has to be marked
 * changed before a save will write anything. The manager is a singleton and g_calls is global, so
 * the fixture and its environment give every test a known start. The later tests repeat the same
 * steps with saves handed to a background writer, where Flush must come before the files are
 * inspected.
 */
#include "framework/save/SaveGameManager.h"

#include "tests/support/SaveTestEnvironment.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/JsonRecord.h"
#include "engine/io/PreferenceStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

using game::SaveGameManager;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

namespace {

namespace fs = std::filesystem;

constexpr const char* kMain = SaveGameManager::MANDATORY_SAVE_NAME;
// The backup lies beside the main file under the same name with an underscore in front.
const std::string kBackup = std::string("_") + SaveGameManager::MANDATORY_SAVE_NAME;

struct CounterRecord {
    int value = 0;
    std::string note;
};
// The order here is the order in the text, and several tests compare exact text: a default record
// is {"value":0,"note":""}.
ZEP_RECORD(CounterRecord, value, note)

std::vector<std::string> g_calls;

// A save-data owner with a small record, recording the calls it receives.
class FakeOwner : public game::ISaveData {
public:
    explicit FakeOwner(std::string key) : key_(std::move(key)) {}

    std::optional<std::string> GetData() override { return game::RecordJson(record); }
    // The record is reset before parsing, so fields absent from the text get their defaults and
    // not the values of an earlier load. Empty text means there is no stored record and leaves the
    // defaults. The hook runs last, when this owner's record is already in place.
    void SetData(const std::string& data) override {
        g_calls.push_back("SetData " + key_ + " " + data);
        record = CounterRecord{};
        if (!data.empty()) engine::FromJson(data, *record);
        if (onSetData) onSetData();
    }
    void OnAllDataLoaded() override { g_calls.push_back("OnAllDataLoaded " + key_); }
    // The manager receives a plain pointer to this owner under its key.
    void RegisterSaveData() override { SaveGameManager::I().RegisterMandatoryData(key_, this); }
    bool DataChanged() const override { return changed; }
    void SetDataChanged(bool c) override { changed = c; }

    // Changes the record the way game code would, flag included, because a save with no flag set
    // writes nothing. The record must exist, so SetData has to have run first.
    void Set(int v) {
        record->value = v;
        changed = true;
    }

    // Empty until the first SetData, which lets a test tell "never loaded" from "loaded with
    // defaults".
    std::optional<CounterRecord> record;
    bool changed = false;
    // Lets a test act in the middle of a load, between this owner's record and the next owner's.
    std::function<void()> onSetData;

private:
    std::string key_;
};

// The same owner as a scene component, so it can be destroyed.
class FakeComponentOwner : public engine::Component, public FakeOwner {
public:
    // AddComponent passes no arguments here, so the key is set in the constructor; it must match
    // the one in the file the test writes.
    FakeComponentOwner() : FakeOwner("component") {}
};

class SaveGameManagerTest : public ::testing::Test {
protected:
    // The call list is global and would otherwise still hold the previous test's entries.
    SaveGameManagerTest() { g_calls.clear(); }

    SaveGameManager& save() { return SaveGameManager::I(); }
    // The order alpha, beta, gamma matters: it is the order of the load calls and of the keys in
    // the file.
    void RegisterAll() {
        for (auto* o : {&a, &b, &c}) o->RegisterSaveData();
    }
    // Registers, loads, and leaves the flags as the load left them.
    void StartRun() {
        RegisterAll();
        save().Load(true, true, true);
    }
    std::string Plain() { return env.ReadPlain(kMain); }
    std::string PlainBackup() { return env.ReadPlain(kBackup); }

    // Declared before the owners, so it is set up first and torn down last.
    testsupport::SaveTestEnvironment env;
    FakeOwner a{"alpha"}, b{"beta"}, c{"gamma"};
};

// Every owner gets its SetData before the first OnAllDataLoaded, so an owner may look at the
// others' records in that second call.
TEST_F(SaveGameManagerTest, FirstStartGivesEveryOwnerEmptyTextThenFinishesInOrder) {
    StartRun();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"SetData alpha ", "SetData beta ", "SetData gamma ",
                                                 "OnAllDataLoaded alpha", "OnAllDataLoaded beta",
                                                 "OnAllDataLoaded gamma"}));
    // Loading alone creates no file, even though every owner now holds a default record.
    EXPECT_FALSE(fs::exists(env.File(kMain)));
}

TEST_F(SaveGameManagerTest, FileIsTheScrambledDictionaryOfEveryOwnerInOrder) {
    StartRun();
    // Only beta changes, yet the file below holds all three records: a save writes the whole set.
    b.Set(5);
    EXPECT_TRUE(save().Save(true, true, true));
    // Each value is itself JSON text stored as a string, which is why its quotes are escaped.
    const std::string expected =
        R"({"_keys":["alpha","beta","gamma"],"_values":["{\"value\":0,\"note\":\"\"}",)"
        R"("{\"value\":5,\"note\":\"\"}","{\"value\":0,\"note\":\"\"}"]})";
    EXPECT_EQ(Plain(), expected);
    // Byte for byte: plain XOR the device id, repeated, with no header.
    const std::string stored = ReadFileBytes(env.File(kMain));
    // Equal sizes are required before the loop, which indexes expected by positions in stored.
    ASSERT_EQ(stored.size(), expected.size());
    const std::string key = env.DeviceId();
    for (std::size_t i = 0; i < stored.size(); ++i)
        ASSERT_EQ(static_cast<unsigned char>(stored[i]),
                  static_cast<unsigned char>(expected[i] ^ key[i % key.size()]))
            << i;
    EXPECT_FALSE(a.changed || b.changed || c.changed);
}

// Save returns false when no owner is marked, which is also what it returns for a failed write.
// Callers that need to tell the two apart can look at the changed flags, which a failed write
// leaves set.
TEST_F(SaveGameManagerTest, NothingChangedTouchesNoFile) {
    StartRun();
    EXPECT_FALSE(save().Save(true, true, true));
    EXPECT_FALSE(fs::exists(env.File(kMain)));
    a.Set(1);
    ASSERT_TRUE(save().Save(true, true, true));
    const auto written = fs::last_write_time(env.File(kMain));
    const std::string before = ReadFileBytes(env.File(kMain));
    EXPECT_FALSE(save().Save(true, true, true));
    EXPECT_EQ(ReadFileBytes(env.File(kMain)), before);
    // The bytes alone would not reveal a needless rewrite with the same content; the modification
    // time would.
    EXPECT_EQ(fs::last_write_time(env.File(kMain)), written);
    EXPECT_FALSE(fs::exists(env.File(SaveGameManager::OPTIONAL_SAVE_NAME)));
}

TEST_F(SaveGameManagerTest, ASecondRunReadsBackWhatTheFirstWrote) {
    StartRun();
    a.Set(11);
    // Non-ASCII bytes, quotes, a backslash and a line break must survive two layers of escaping,
    // once in the record and once in the dictionary around it.
    a.record->note = "caf\xC3\xA9 \"quoted\" \\ \n";
    c.Set(33);
    ASSERT_TRUE(save().Save(true, true, true));

    env.Restart();
    FakeOwner a2{"alpha"}, b2{"beta"}, c2{"gamma"};
    for (auto* o : {&a2, &b2, &c2}) o->RegisterSaveData();
    save().Load(true, true, true);
    EXPECT_EQ(a2.record->value, 11);
    EXPECT_EQ(a2.record->note, "caf\xC3\xA9 \"quoted\" \\ \n");
    EXPECT_EQ(b2.record->value, 0);
    EXPECT_EQ(c2.record->value, 33);
}

// The second argument decides rotation. After saving 1 and 2 with it, the files hold 2 and the
// backup 1. Saving 3 without it replaces only the main file, so the backup still holds 1; a
// rotation would have put 2 there.
TEST_F(SaveGameManagerTest, RotatingSavesKeepThePreviousFileAsBackupInterruptionSavesDoNot) {
    StartRun();
    a.Set(1);
    ASSERT_TRUE(save().Save(true, true, true));
    a.Set(2);
    ASSERT_TRUE(save().Save(true, true, true));
    EXPECT_NE(Plain().find(R"(\"value\":2)"), std::string::npos);
    EXPECT_NE(PlainBackup().find(R"(\"value\":1)"), std::string::npos);

    a.Set(3);
    ASSERT_TRUE(save().Save(true, false, false));  // pause, focus loss, quit
    EXPECT_NE(Plain().find(R"(\"value\":3)"), std::string::npos);
    EXPECT_NE(PlainBackup().find(R"(\"value\":1)"), std::string::npos);
}

TEST_F(SaveGameManagerTest, AMissingMainFileLoadsTheBackup) {
    StartRun();
    a.Set(1);
    save().Save(true, true, true);
    a.Set(2);
    save().Save(true, true, true);
    fs::remove(env.File(kMain));

    env.Restart();
    FakeOwner a2{"alpha"};
    a2.RegisterSaveData();
    save().Load(true, true, true);
    // The backup is one save behind, so the player returns to 1 and not to 2.
    EXPECT_EQ(a2.record->value, 1);
}

// Rotation normally turns the current main file into the backup. When that file could not be read,
// rotating it would replace the last good copy with damaged bytes, so the save must move it to the
// ".unreadable" name and leave the backup alone.
TEST_F(SaveGameManagerTest, ATruncatedMainFileFallsBackToTheBackupAndIsNeverRotatedOverIt) {
    StartRun();
    a.Set(1);
    save().Save(true, true, true);
    a.Set(2);
    save().Save(true, true, true);
    const std::string good = ReadFileBytes(env.File(kMain));
    const std::string backup = ReadFileBytes(env.File(kBackup));
    WriteFileBytes(env.File(kMain), good.substr(0, good.size() / 2));  // a torn write

    env.Restart();
    engine::LogCapture log;
    FakeOwner a2{"alpha"};
    a2.RegisterSaveData();
    save().Load(true, true, true);
    EXPECT_EQ(a2.record->value, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot be read"));

    a2.Set(7);
    ASSERT_TRUE(save().Save(true, true, true));
    EXPECT_EQ(ReadFileBytes(env.File(kBackup)), backup);  // the last good copy survives
    EXPECT_EQ(ReadFileBytes(env.File(std::string(kMain) + ".unreadable")), good.substr(0, good.size() / 2));
    EXPECT_NE(Plain().find(R"(\"value\":7)"), std::string::npos);

    a2.Set(8);  // the main file reads again, so rotation resumes
    ASSERT_TRUE(save().Save(true, true, true));
    EXPECT_NE(PlainBackup().find(R"(\"value\":7)"), std::string::npos);
}

// With no backup present, the load can only give defaults. The next save must still keep the
// undecodable bytes, since they may be real progress under a different identifier.
TEST_F(SaveGameManagerTest, AFileScrambledUnderAnotherIdentifierLoadsDefaultsAndIsKept) {
    env.WritePlain(kMain, R"({"_keys":["alpha"],"_values":["{\"value\":9}"]})");
    std::string foreign = ReadFileBytes(env.File(kMain));
    // Scrambling twice with the same key restores the text, so this call removes the device's key
    // and the next one applies the other.
    game::SaveGameManager::SimpleEncrypt(foreign, env.DeviceId());
    game::SaveGameManager::SimpleEncrypt(foreign, "another-device");
    WriteFileBytes(env.File(kMain), foreign);
    StartRun();
    EXPECT_EQ(a.record->value, 0);
    a.Set(1);
    ASSERT_TRUE(save().Save(true, true, true));
    EXPECT_EQ(ReadFileBytes(env.File(std::string(kMain) + ".unreadable")), foreign);
}

// Breaks the write at each of its stages in turn. Whatever the stage, the old file must stay whole
// and the owner must stay marked, because a cleared flag would make the next save skip the change.
TEST_F(SaveGameManagerTest, AFailedWriteKeepsTheChangesMarkedAndTheNextSaveRetries) {
    using Fault = engine::DataFolder::WriteFault;
    for (Fault fault : {Fault::CreateTemp, Fault::PartialWrite, Fault::Sync, Fault::Rename}) {
        SCOPED_TRACE(static_cast<int>(fault));
        // Each pass starts without files from the pass before, so a leftover value 2 cannot
        // satisfy the final check.
        env.Restart();
        fs::remove(env.File(kMain));
        fs::remove(env.File(kBackup));
        FakeOwner o{"alpha"};
        o.RegisterSaveData();
        save().Load(true, true, true);
        o.Set(1);
        // Saved without rotation, so there is no backup and the main file is the only copy at
        // stake.
        ASSERT_TRUE(save().Save(true, false, false));
        const std::string before = ReadFileBytes(env.File(kMain));

        o.Set(2);
        // The fault hits one write only, which lets the later save succeed without any reset.
        engine::DataFolder::FailNextWriteForTesting(fault);
        EXPECT_FALSE(save().Save(true, false, false));
        EXPECT_TRUE(o.changed);
        EXPECT_EQ(ReadFileBytes(env.File(kMain)), before);  // the old file is whole

        EXPECT_TRUE(save().Save(true, false, false));  // the next auto-save
        EXPECT_FALSE(o.changed);
        EXPECT_NE(Plain().find(R"(\"value\":2)"), std::string::npos);
    }
}

// A rotating save touches the old main file before the new one is complete. After the failure, the
// earlier progress must still load from one of the two names.
TEST_F(SaveGameManagerTest, AFailedRotatingWriteLeavesTheBackupToLoad) {
    StartRun();
    a.Set(1);
    save().Save(true, true, true);
    a.Set(2);
    engine::DataFolder::FailNextWriteForTesting(engine::DataFolder::WriteFault::PartialWrite);
    EXPECT_FALSE(save().Save(true, true, true));

    env.Restart();
    FakeOwner a2{"alpha"};
    a2.RegisterSaveData();
    save().Load(true, true, true);
    EXPECT_EQ(a2.record->value, 1);
}

// A save taken in the middle of a load would catch gamma before its stored record arrived and
// could write over its 3. Save therefore returns false, remembers the request, and the write
// happens once Load has served every owner.
TEST_F(SaveGameManagerTest, ASaveAskedForDuringLoadWaitsUntilEveryOwnerIsLoaded) {
    StartRun();
    a.Set(1);
    c.Set(3);
    save().Save(true, true, true);

    env.Restart();
    FakeOwner a2{"alpha"}, b2{"beta"}, c2{"gamma"};
    // The middle owner saves at the end of its own load step, before gamma has its record.
    b2.onSetData = [&] {
        b2.changed = true;
        EXPECT_FALSE(SaveGameManager::I().Save(true, true, true));
        EXPECT_TRUE(SaveGameManager::I().HasPendingSave());
    };
    for (auto* o : {&a2, &b2, &c2}) o->RegisterSaveData();
    save().Load(true, true, true);
    EXPECT_FALSE(save().HasPendingSave());
    EXPECT_FALSE(b2.changed);  // written after the load
    const std::string plain = Plain();
    EXPECT_NE(plain.find(R"("{\"value\":3,\"note\":\"\"}")"), std::string::npos) << plain;
    // Two adjacent quotes would be an empty value. The empty note does not match, because its
    // quotes are escaped and have a backslash between them.
    EXPECT_EQ(plain.find(R"("")"), std::string::npos) << plain;
}

// A key without a registered owner does not stop alpha from loading. The next write contains only
// registered keys, so the stored "old" record is dropped.
TEST_F(SaveGameManagerTest, UnknownKeysLoadFineAndDisappearAtTheNextWrite) {
    env.WritePlain(kMain, R"({"_keys":["old","alpha"],"_values":["{}","{\"value\":4}"]})");
    StartRun();
    EXPECT_EQ(a.record->value, 4);
    a.Set(5);
    save().Save(true, true, true);
    EXPECT_EQ(Plain().find("old"), std::string::npos);
}

// The new owner takes over beta's second place. Appending it instead would change the order of
// loads and of the keys in the file.
TEST_F(SaveGameManagerTest, RegisteringAKeyAgainReplacesTheOwnerInPlace) {
    RegisterAll();
    FakeOwner replacement{"beta"};
    replacement.RegisterSaveData();
    EXPECT_EQ(save().MandatoryKeys(), (std::vector<std::string>{"alpha", "beta", "gamma"}));
    EXPECT_EQ(save().GetMandatory("beta"), &replacement);
}

TEST_F(SaveGameManagerTest, MalformedAndMisshapedRecordsGiveDefaults) {
    // The three values fail in different ways: text that is not JSON, an array where an object is
    // needed, and text where a number is needed.
    const std::string damaged = R"({"_keys":["alpha","beta","gamma"],"_values":["{nope","[1,2]","{\"value\":\"x\"}"]})";
    env.WritePlain(kMain, damaged);
    StartRun();
    EXPECT_EQ(a.record->value, 0);
    EXPECT_EQ(b.record->value, 0);
    EXPECT_EQ(c.record->value, 0);
    // With no backup to fall back on, the damaged file is still kept, and stays kept.
    a.Set(1);
    ASSERT_TRUE(save().Save(true, true, true));
    // The second save rotates a good file, and the damaged copy must not be replaced by it.
    a.Set(2);
    ASSERT_TRUE(save().Save(true, true, true));
    EXPECT_EQ(env.ReadPlain(std::string(kMain) + ".unreadable"), damaged);
    EXPECT_NE(Plain().find(R"(\"value\":2)"), std::string::npos);
}

// A main file whose outer dictionary reads but one owner's record does not: the set is damaged.
struct DamagedRecordCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* what;
    // Text of the main file before scrambling.
    const char* mainPlain;
};

class DamagedRecordTest : public SaveGameManagerTest, public ::testing::WithParamInterface<DamagedRecordCase> {};

// One bad record condemns the whole main file, since mixing its records with the backup's could
// combine two different moments of play. All owners are loaded from the backup, the first save
// sets the damaged file aside without rotating, and the second save rotates normally.
TEST_P(DamagedRecordTest, TheBackupIsUsedTheDamagedFileKeptAndNeverRotatedOverIt) {
    StartRun();
    a.Set(4);
    b.Set(5);
    ASSERT_TRUE(save().Save(true, true, true));
    const std::string backup = ReadFileBytes(env.File(kMain));
    // The backup is byte for byte the file just saved, with alpha 4 and beta 5, so any later
    // change to it is visible.
    WriteFileBytes(env.File(kBackup), backup);  // a good backup of the same progress
    env.WritePlain(kMain, GetParam().mainPlain);

    env.Restart();
    FakeOwner a2{"alpha"}, b2{"beta"}, c2{"gamma"};
    for (auto* o : {&a2, &b2, &c2}) o->RegisterSaveData();
    save().Load(true, true, true);
    EXPECT_EQ(a2.record->value, 4);
    EXPECT_EQ(b2.record->value, 5);
    // The save asked for at the end of the load, and the auto-saves after it.
    c2.Set(6);
    ASSERT_TRUE(save().Save(true, true, true));
    // The first save after the damage must leave the backup exactly as it was.
    EXPECT_EQ(ReadFileBytes(env.File(kBackup)), backup);
    EXPECT_EQ(env.ReadPlain(std::string(kMain) + ".unreadable"), GetParam().mainPlain);
    c2.Set(7);
    ASSERT_TRUE(save().Save(true, true, true));
    EXPECT_NE(PlainBackup().find(R"(\"value\":6)"), std::string::npos);  // rotation resumes
    EXPECT_EQ(env.ReadPlain(std::string(kMain) + ".unreadable"), GetParam().mainPlain);
}

// Each damaged text carries a 9 while the backup has 4 for alpha. A load that salvaged part of the
// main file would show the 9 or a default, and neither equals 4.
INSTANTIATE_TEST_SUITE_P(
    Records, DamagedRecordTest,
    ::testing::Values(
        DamagedRecordCase{"NotJson", R"({"_keys":["alpha","beta"],"_values":["{\"value\":9","{}"]})"},
        DamagedRecordCase{"NotAnObject", R"({"_keys":["alpha","beta"],"_values":["[9]","{}"]})"},
        DamagedRecordCase{"WrongType", R"({"_keys":["alpha","beta"],"_values":["{\"value\":\"9\"}","{}"]})"},
        DamagedRecordCase{"UnknownField", R"({"_keys":["alpha","beta"],"_values":["{\"valuf\":9}","{}"]})"},
        DamagedRecordCase{"RenamedOwner", R"({"_keys":["alphb","beta"],"_values":["{\"value\":9}","{}"]})"},
        DamagedRecordCase{"ValueNotText", R"({"_keys":["alpha","beta"],"_values":[9,"{}"]})"},
        DamagedRecordCase{"PairsDoNotMatch", R"({"_keys":["alpha","beta"],"_values":["{\"value\":9}"]})"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(SaveGameManagerTest, ANumberTooLargeIsABadFieldTheRestOfTheRecordStillReads) {
    // 1e400 is valid JSON but lies beyond the range of a double, which ends near 1.8e308. The
    // field falls back to 0 while the note beside it is still read.
    const std::string plain = R"({"_keys":["alpha"],"_values":["{\"value\":1e400,\"note\":\"kept\"}"]})";
    env.WritePlain(kMain, plain);
    StartRun();
    EXPECT_EQ(a.record->value, 0);
    EXPECT_EQ(a.record->note, "kept");
    a.Set(1);
    ASSERT_TRUE(save().Save(true, true, true));
    EXPECT_EQ(env.ReadPlain(std::string(kMain) + ".unreadable"), plain);  // still counts as damage
}

// A later damaged file must not replace an earlier kept copy. The first takes the plain
// ".unreadable" name and the following ones get ".2" and ".3".
TEST_F(SaveGameManagerTest, EveryUnreadableCopyIsKeptNumbered) {
    StartRun();
    a.Set(1);
    ASSERT_TRUE(save().Save(true, true, true));
    for (const char* torn : {"torn one", "torn two", "torn three"}) {
        WriteFileBytes(env.File(kMain), torn);
        env.Restart();
        FakeOwner a2{"alpha"};
        a2.RegisterSaveData();
        save().Load(true, true, true);
        // The save is what moves the torn file aside, and it also leaves a readable main file for
        // the next pass to damage.
        a2.Set(2);
        ASSERT_TRUE(save().Save(true, true, true));
    }
    EXPECT_EQ(ReadFileBytes(env.File(std::string(kMain) + ".unreadable")), "torn one");
    EXPECT_EQ(ReadFileBytes(env.File(std::string(kMain) + ".unreadable.2")), "torn two");
    EXPECT_EQ(ReadFileBytes(env.File(std::string(kMain) + ".unreadable.3")), "torn three");
    // Deleting the save deletes every kept copy with it.
    EXPECT_TRUE(save().DeleteSave(kMain));
    EXPECT_FALSE(fs::exists(env.File(std::string(kMain) + ".unreadable.3")));
}

// Opening a FIFO for reading normally blocks until some process opens it for writing, so a load
// that simply opened the file would hang. It must be treated as an unreadable copy, and the other
// copy must still be tried.
TEST_F(SaveGameManagerTest, AFifoInPlaceOfACopyNeitherHangsNorLosesTheOtherCopy) {
    StartRun();
    a.Set(6);
    ASSERT_TRUE(save().Save(true, true, true));
    const std::string good = ReadFileBytes(env.File(kMain));
    enum Kind { Good, Torn, Fifo };
    struct Case {
        Kind main, backup;
        // Only the first case has a readable copy and gives its 6; the other two end with
        // defaults.
        int loaded;
    } cases[] = {{Fifo, Good, 6}, {Torn, Fifo, 0}, {Fifo, Fifo, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.main << " " << c.backup);
        // The main file's name is contained in the backup's name and in the names of the kept
        // copies, so one search clears them all between cases.
        for (const auto& entry : fs::directory_iterator(env.Folder()))
            if (entry.path().filename().string().find(kMain) != std::string::npos) fs::remove(entry.path());
        for (auto [kind, name] : {std::pair{c.main, std::string(kMain)}, std::pair{c.backup, kBackup}}) {
            if (kind == Fifo)
                ASSERT_EQ(::mkfifo(env.File(name).c_str(), 0600), 0);
            else
                WriteFileBytes(env.File(name), kind == Good ? good : "torn");
        }
        env.Restart();
        FakeOwner a2{"alpha"};
        a2.RegisterSaveData();
        save().Load(true, true, true);  // used to wait forever for a writer
        EXPECT_EQ(a2.record->value, c.loaded);
        a2.Set(7);
        ASSERT_TRUE(save().Save(true, true, true));
        EXPECT_NE(Plain().find(R"(\"value\":7)"), std::string::npos);
        for (auto [kind, name] : {std::pair{c.main, std::string(kMain)}, std::pair{c.backup, kBackup}}) {
            if (kind == Fifo) {
                // The save moves the FIFO itself to the kept name, so it is still a FIFO there.
                EXPECT_TRUE(fs::is_fifo(env.File(name + ".unreadable"))) << name;  // kept aside
            }
        }
    }
}

// The file is scrambled under the machine's own identifier while the preferences hold a different
// one. The load has to try both, and the one that worked must replace the stored one; otherwise
// the next run would begin with the wrong key again.
TEST_F(SaveGameManagerTest, WhenTheStoredIdentifierFailsTheMachinesOwnIsTriedAndAdopted) {
    env.WritePlain(kMain, R"({"_keys":["alpha"],"_values":["{\"value\":9}"]})");  // under the machine's id
    engine::PreferenceStore::Main().SetString("didu", "ffffffffffffffffffffffffffffffff");
    // Written out now, because the restart that follows would lose a value held only in memory.
    ASSERT_TRUE(engine::PreferenceStore::Main().Save());
    env.Restart();
    StartRun();
    EXPECT_EQ(a.record->value, 9);
    a.Set(10);
    ASSERT_TRUE(save().Save(true, true, true));
    env.Restart();
    EXPECT_EQ(engine::PreferenceStore::Main().GetString("didu"), env.DeviceId());
    EXPECT_NE(Plain().find(R"(\"value\":10)"), std::string::npos);
    // The file was read in the end, so it does not count as damaged and no copy is set aside.
    EXPECT_FALSE(fs::exists(env.File(std::string(kMain) + ".unreadable")));
}

// Neither file can be decoded, so the game starts afresh. Repeated rotating saves would soon
// replace both names, so each file must first be set aside under its own ".unreadable" name.
TEST_F(SaveGameManagerTest, AGoodBackupUnderAnUnknownIdentifierIsNeverOverwrittenByAFreshGame) {
    auto foreign = [&](const std::string& plain) {
        std::string bytes = plain;
        SaveGameManager::SimpleEncrypt(bytes, "a-lost-identifier");
        return bytes;
    };
    const std::string main = foreign(R"({"_keys":["alpha"],"_values":["{\"value\":9}"]})");
    const std::string backup = foreign(R"({"_keys":["alpha"],"_values":["{\"value\":8}"]})");
    WriteFileBytes(env.File(kMain), main);
    WriteFileBytes(env.File(kBackup), backup);
    StartRun();
    EXPECT_EQ(a.record->value, 0);
    // The first save replaces the main file and later ones rotate into the backup's name, so three
    // rounds reach both.
    for (int v = 1; v <= 3; ++v) {  // a fresh game, saved and rotated a few times
        a.Set(v);
        ASSERT_TRUE(save().Save(true, true, true));
    }
    EXPECT_EQ(ReadFileBytes(env.File(std::string(kMain) + ".unreadable")), main);
    EXPECT_EQ(ReadFileBytes(env.File(kBackup + ".unreadable")), backup);
}

TEST_F(SaveGameManagerTest, ScramblingIsItsOwnInverseAndWrapsAroundTheKey) {
    std::string data(100, '\0');
    // The products pass 255 from i = 37 on and wrap, so the data includes bytes with the high bit
    // set as well as zero.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
    const std::string original = data;
    SaveGameManager::SimpleEncrypt(data, "key");
    // The key has three letters, so position 3 is back at 'k' (3 % 3 = 0) and position 98 uses 'y'
    // (98 % 3 = 2).
    EXPECT_EQ(static_cast<unsigned char>(data[3]), static_cast<unsigned char>(original[3] ^ 'k'));
    EXPECT_EQ(static_cast<unsigned char>(data[98]), static_cast<unsigned char>(original[98] ^ 'y'));
    SaveGameManager::SimpleEncrypt(data, "key");
    EXPECT_EQ(data, original);
}

// The file can only be read with the identifier it was scrambled under. If the preferences were
// wiped during the run, the save has to store the identifier again, or a later run might not have
// the matching key.
TEST_F(SaveGameManagerTest, TheDeviceIdentifierIsStoredBeforeTheFileIsWritten) {
    StartRun();
    engine::PreferenceStore::Main().DeleteAll();  // a debug reset of the preferences
    engine::PreferenceStore::Main().Save();
    a.Set(1);
    ASSERT_TRUE(save().Save(true, true, true));
    env.Restart();
    EXPECT_EQ(engine::PreferenceStore::Main().GetString("didu"), env.DeviceId());
}

// Destroying an owner's object must not erase its progress. The manager has to notice that the
// component is gone, avoid calling it, and write the text it loaded for that key.
TEST_F(SaveGameManagerTest, AGoneOwnerKeepsItsStoredRecord) {
    engine::AppOptions o;
    o.headless = true;
    engine::App app(o);
    env.WritePlain(kMain, R"({"_keys":["alpha","component"],"_values":["{}","{\"value\":42,\"note\":\"\"}"]})");
    auto* comp = app.GetScene().CreateObject("owner")->AddComponent<FakeComponentOwner>();
    a.RegisterSaveData();
    comp->RegisterSaveData();
    save().Load(true, true, true);
    EXPECT_EQ(comp->record->value, 42);
    // Destroyed at once, so the save below already meets a missing owner.
    app.GetScene().DestroyImmediate(comp->gameObject());
    a.Set(1);
    ASSERT_TRUE(save().Save(true, true, true));
    // The full stored text is compared, which shows that the record was carried over and not
    // rebuilt from defaults.
    EXPECT_NE(Plain().find(R"("{\"value\":42,\"note\":\"\"}")"), std::string::npos);
}

TEST_F(SaveGameManagerTest, DeleteAllEmptiesTheFolderAndStartsTheSameOwnersAfresh) {
    StartRun();
    a.Set(1);
    save().Save(true, true, true);
    a.Set(2);
    save().Save(true, true, true);
    // Files that have nothing to do with saving, one of them in a nested folder, show that true
    // clears the whole data folder.
    WriteFileBytes(env.File("promo.mp4"), "video");
    fs::create_directories(env.Folder() / "cache" / "deep");
    WriteFileBytes(env.Folder() / "cache" / "deep" / "x", "x");
    // Cleared so that the first entry afterwards comes from the reload that DeleteAll performs.
    g_calls.clear();

    save().DeleteAll(true);
    EXPECT_TRUE(fs::is_empty(env.Folder()));
    // The owners stay registered and receive empty text, so the game can continue without
    // registering them again.
    EXPECT_EQ(save().MandatoryKeys(), (std::vector<std::string>{"alpha", "beta", "gamma"}));
    EXPECT_EQ(a.record->value, 0);  // loaded from nothing
    EXPECT_EQ(g_calls.front(), "SetData alpha ");

    // Progress after the deletion is saved again.
    a.Set(9);
    ASSERT_TRUE(save().Save(true, true, true));
    EXPECT_NE(Plain().find(R"(\"value\":9)"), std::string::npos);
}

// With false, the main file and its backup go while other files in the folder stay.
TEST_F(SaveGameManagerTest, DeleteAllWithoutOtherDataRemovesOnlyTheSaveFiles) {
    StartRun();
    a.Set(1);
    save().Save(true, true, true);
    a.Set(2);
    save().Save(true, true, true);
    WriteFileBytes(env.File("keep.txt"), "k");
    save().DeleteAll(false);
    EXPECT_FALSE(fs::exists(env.File(kMain)));
    EXPECT_FALSE(fs::exists(env.File(kBackup)));
    EXPECT_TRUE(fs::exists(env.File("keep.txt")));
}

// Emptying the folder must remove the links themselves. Following them would delete data outside,
// through either the linked folder or the linked file.
TEST_F(SaveGameManagerTest, DeleteAllNeverFollowsALinkOutOfTheDataFolder) {
    testsupport::TempDir outside;
    WriteFileBytes(outside / "precious", "keep me");
    fs::create_symlink(outside.Path(), env.Folder() / "link-to-folder");
    fs::create_symlink(outside / "precious", env.Folder() / "link-to-file");
    StartRun();
    save().DeleteAll(true);
    EXPECT_TRUE(fs::is_empty(env.Folder()));
    EXPECT_EQ(ReadFileBytes(outside / "precious"), "keep me");
}

// If the data folder is the user's home folder, emptying it would destroy personal files.
// DeleteAll(true) must refuse and log an error.
TEST_F(SaveGameManagerTest, DeleteAllRefusesToEmptyTheHomeFolder) {
    const char* oldHome = std::getenv("HOME");
    // Copied into a string because the pointer from getenv may become invalid once setenv changes
    // the variable.
    const std::string saved = oldHome ? oldHome : "";
    setenv("HOME", env.Folder().c_str(), 1);
    WriteFileBytes(env.File("notes"), "mine");
    StartRun();
    engine::LogCapture log;
    save().DeleteAll(true);
    // Restored before the checks, and removed again if it was unset before, since an empty HOME is
    // not the same as none.
    if (oldHome)
        setenv("HOME", saved.c_str(), 1);
    else
        unsetenv("HOME");
    EXPECT_TRUE(fs::exists(env.File("notes")));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "refusing"));
}

// An exception from one owner must stay with that owner, both when loading and when saving.
TEST_F(SaveGameManagerTest, AThrowingOwnerCannotStopTheOthers) {
    class Throwing : public FakeOwner {
    public:
        Throwing() : FakeOwner("beta") {}
        void SetData(const std::string& data) override {
            // Throws only for stored text, so the manager's second attempt with empty text
            // succeeds and gives the owner a default record.
            if (!data.empty()) throw std::runtime_error("bad record");
            FakeOwner::SetData(data);
        }
        std::optional<std::string> GetData() override { throw std::runtime_error("cannot write"); }
    };
    env.WritePlain(kMain, R"({"_keys":["alpha","beta","gamma"],"_values":["{\"value\":1}","{}","{\"value\":3}"]})");
    Throwing thrower;
    engine::LogCapture log;
    a.RegisterSaveData();
    thrower.RegisterSaveData();
    c.RegisterSaveData();
    save().Load(true, true, true);
    EXPECT_EQ(a.record->value, 1);
    EXPECT_TRUE(thrower.record.has_value());  // fell back to defaults
    EXPECT_EQ(c.record->value, 3);
    c.Set(4);
    ASSERT_TRUE(save().Save(true, true, true));
    // The owner that cannot write keeps its stored record.
    EXPECT_NE(Plain().find(R"(["{\"value\":1,\"note\":\"\"}","{}",)"), std::string::npos) << Plain();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot write"));
}

}  // namespace

namespace {

// The background save must give the same result as the ordinary one, rotation included: the main
// file holds 2 and the backup 1.
TEST_F(SaveGameManagerTest, ABackgroundSaveWritesTheSameFileOffTheMainThread) {
    StartRun();
    a.Set(1);
    ASSERT_TRUE(save().Save(true, true, true));
    a.Set(2);
    EXPECT_TRUE(save().SaveInBackground(true, true, true));
    // The flag is cleared at hand-over, before the write is known to have succeeded.
    EXPECT_FALSE(a.changed);
    save().Flush();
    EXPECT_FALSE(save().HasBackgroundWrites());
    EXPECT_NE(Plain().find(R"(\"value\":2)"), std::string::npos);
    EXPECT_NE(PlainBackup().find(R"(\"value\":1)"), std::string::npos);
    EXPECT_FALSE(save().SaveInBackground(true, true, true));  // nothing changed
}

// SaveInBackground returns true once the work is handed over, so the failure shows only when Flush
// collects the result. The owner is then marked again, without which the next save would find
// nothing to do.
TEST_F(SaveGameManagerTest, AFailedBackgroundWriteMarksItsOwnersAgainAndIsRetried) {
    StartRun();
    a.Set(1);
    ASSERT_TRUE(save().Save(true, false, false));
    const std::string before = ReadFileBytes(env.File(kMain));
    a.Set(2);
    engine::DataFolder::FailNextWriteForTesting(engine::DataFolder::WriteFault::Sync);
    ASSERT_TRUE(save().SaveInBackground(true, false, false));
    save().Flush();
    EXPECT_TRUE(a.changed);
    EXPECT_EQ(ReadFileBytes(env.File(kMain)), before);
    ASSERT_TRUE(save().SaveInBackground(true, false, false));  // the next auto-save
    save().Flush();
    EXPECT_FALSE(a.changed);
    EXPECT_NE(Plain().find(R"(\"value\":2)"), std::string::npos);
}

// Every third save runs on the calling thread and the rest go to the writer. A direct save must
// not be overtaken by an older queued one, or the file would end with an earlier value than 21.
TEST_F(SaveGameManagerTest, WritesLandInTheOrderTheyWereAskedFor) {
    StartRun();
    for (int i = 1; i <= 20; ++i) {
        a.Set(i);
        if (i % 3 == 0)
            save().Save(true, true, true);
        else
            save().SaveInBackground(true, true, true);
    }
    a.Set(21);
    save().SaveInBackground(true, true, true);
    env.Restart();  // a new run waits for the writer before it forgets anything
    FakeOwner a2{"alpha"};
    a2.RegisterSaveData();
    save().Load(true, true, true);
    EXPECT_EQ(a2.record->value, 21);
}

// A change made while a background write is in flight is not in that write: collecting its
// result must leave the change marked, so the next save writes it.
TEST_F(SaveGameManagerTest, AChangeMadeWhileABackgroundWriteIsInFlightStaysMarked) {
    StartRun();
    a.Set(50);
    ASSERT_TRUE(save().SaveInBackground(true, false, false));
    EXPECT_FALSE(a.changed);  // settled at hand-over
    // The write under way carries 50. Its success must not clear the mark that belongs to 75.
    a.Set(75);
    save().Flush();  // waits for the writer and collects its result
    EXPECT_TRUE(a.changed);
    ASSERT_TRUE(save().Save(true, false, false));
    EXPECT_FALSE(a.changed);
    env.Restart();
    FakeOwner a2{"alpha"};
    a2.RegisterSaveData();
    save().Load(true, true, true);
    EXPECT_EQ(a2.record->value, 75);
}

// An owner that hands the background save a copy of its record; the copy is written wherever
// the writer runs it, and can be made to fail there.
class SnapshotOwner : public FakeOwner {
public:
    using FakeOwner::FakeOwner;
    // Copies the record at hand-over and returns a function that turns the copy into text later.
    // The failure setting is copied too, so changes made to either afterwards do not reach a write
    // already handed over. The function still stores the thread's id through this, so the owner
    // must live until the write is done.
    RecordWriter SnapshotData() override {
        ++snapshots;
        auto inner = game::RecordSnapshot(*record);
        return [this, inner, fail = failNext] () -> std::optional<std::string> {
            writerThread = std::this_thread::get_id();
            if (fail) throw std::runtime_error("no memory for the text");
            return inner();
        };
    }
    int snapshots = 0;
    bool failNext = false;
    // Set on the writer's thread, so it is read only after Flush.
    std::thread::id writerThread;
};

TEST_F(SaveGameManagerTest, ABackgroundSaveWritesTheOwnersSnapshotOnTheWriterAsItWasAtHandOver) {
    SnapshotOwner s{"alpha"};
    s.RegisterSaveData();
    b.RegisterSaveData();
    save().Load(true, true, true);
    s.Set(1);
    ASSERT_TRUE(save().Save(true, false, false));
    EXPECT_EQ(s.snapshots, 0);  // a save on the game's thread writes the record itself
    const std::string synchronous = Plain();
    // Ends at 1 again but leaves the owner marked, so a background write takes place whose bytes
    // can be compared with the first save's.
    s.Set(2);
    s.Set(1);
    ASSERT_TRUE(save().SaveInBackground(true, false, false));
    EXPECT_EQ(s.snapshots, 1);
    s.Set(3);  // after hand-over: not in this write, whenever the writer gets to it
    save().Flush();
    EXPECT_EQ(Plain(), synchronous);  // the same bytes as the save on the game's thread
    EXPECT_NE(s.writerThread, std::this_thread::get_id());
    // The 3 came after the snapshot, so collecting the first write must leave the owner marked.
    EXPECT_TRUE(s.changed);
    ASSERT_TRUE(save().SaveInBackground(true, false, false));
    save().Flush();
    EXPECT_NE(Plain().find(R"(\"value\":3)"), std::string::npos);
}

// The text is built on the writer, after the save call has returned true. If that fails, the whole
// write is given up, because a file with one record missing would replace good progress.
TEST_F(SaveGameManagerTest, ASnapshotThatCannotBeWrittenFailsTheBackgroundWriteWhichIsRetried) {
    SnapshotOwner s{"alpha"};
    s.RegisterSaveData();
    save().Load(true, true, true);
    s.Set(1);
    ASSERT_TRUE(save().Save(true, false, false));
    const std::string before = ReadFileBytes(env.File(kMain));
    engine::LogCapture log;
    s.Set(2);
    // Has to be set before the hand-over, since the snapshot copies it.
    s.failNext = true;
    ASSERT_TRUE(save().SaveInBackground(true, false, false));
    save().Flush();
    EXPECT_TRUE(s.changed);  // marked again: the next save writes it
    EXPECT_EQ(ReadFileBytes(env.File(kMain)), before);  // nothing written, not even an empty record
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "could not be built"));
    s.failNext = false;
    ASSERT_TRUE(save().SaveInBackground(true, false, false));
    save().Flush();
    EXPECT_FALSE(s.changed);
    EXPECT_NE(Plain().find(R"(\"value\":2)"), std::string::npos);
}

}  // namespace

namespace {

// Two saves are queued while the main file is still torn. The first moves it aside and writes 3
// without rotating; the second must see a good file by then and rotate it, which gives main 4 and
// backup 3. Acting on the old state again would set a good file aside as if it were damaged.
TEST_F(SaveGameManagerTest, BackgroundSavesAfterAnUnreadableFileKeepTheUnreadableCopyOnce) {
    StartRun();
    a.Set(1);
    save().Save(true, true, true);
    a.Set(2);
    save().Save(true, true, true);
    const std::string backup = ReadFileBytes(env.File(kBackup));
    WriteFileBytes(env.File(kMain), "torn");
    env.Restart();
    FakeOwner a2{"alpha"};
    a2.RegisterSaveData();
    save().Load(true, true, true);
    a2.Set(3);
    save().SaveInBackground(true, true, true);
    a2.Set(4);
    save().SaveInBackground(true, true, true);  // prepared before the first one landed
    save().Flush();
    EXPECT_EQ(ReadFileBytes(env.File(std::string(kMain) + ".unreadable")), "torn");
    EXPECT_NE(Plain().find(R"(\"value\":4)"), std::string::npos);
    EXPECT_NE(PlainBackup().find(R"(\"value\":3)"), std::string::npos);
    // The old backup held 1 and has now been replaced by the rotated 3.
    EXPECT_NE(backup, ReadFileBytes(env.File(kBackup)));
}

}  // namespace

namespace {

// However the file is damaged, what the log says about it never quotes the decoded text (the
// player's records) or the bytes of the key it is scrambled with.
TEST_F(SaveGameManagerTest, LoadWarningsNeverQuoteTheRecordsOrTheKey) {
    // Stands in for player data in the six scrambled cases; the two raw cases are there to expose
    // the key instead.
    const std::string marker = "Zq7secret";
    const struct {
        const char* what;
        std::string plain;  // scrambled with the device's key before it is written
        bool raw = false;   // written as it stands instead
    } cases[] = {
        {"the outer text is cut short", R"({"_keys":["alpha"],"_values":["{\"note\":\"Zq7secret)"},
        {"garbage after the outer text", R"({"_keys":["alpha"],"_values":["{}"]} Zq7secret)"},
        {"a record that is not JSON", R"({"_keys":["alpha"],"_values":["{\"note\": Zq7secret}"]})"},
        {"a field of the wrong type", R"({"_keys":["alpha"],"_values":["{\"value\":\"Zq7secret\"}"]})"},
        {"a field nobody owns", R"({"_keys":["alpha"],"_values":["{\"Zq7secret\":1}"]})"},
        {"a dictionary key nobody owns", R"({"_keys":["Zq7secret"],"_values":["{}"]})"},
        // Zero bytes unscramble to the key itself.
        {"a file of zero bytes", std::string(96, '\0'), true},
        {"a file of spaces and zero bytes", std::string(40, ' ') + std::string(40, '\0') + "{", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {kMain, kBackup.c_str()}) fs::remove(env.File(name));
        if (c.raw)
            WriteFileBytes(env.File(kMain), c.plain);
        else
            env.WritePlain(kMain, c.plain);
        env.Restart();
        // Started after the restart, so it holds only what this load reports.
        engine::LogCapture log;
        StartRun();
        // Without at least one line, the searches below would pass without testing anything.
        ASSERT_FALSE(log.Lines().empty()) << "the damage is reported";
        const std::string& key = env.DeviceId();
        for (const auto& line : log.Lines()) {
            EXPECT_EQ(line.text.find(marker), std::string::npos) << line.text;
            // Looks for every run of six characters of the key, so a message quoting only part of
            // it is caught too.
            for (std::size_t at = 0; at + 6 <= key.size(); ++at)
                ASSERT_EQ(line.text.find(key.substr(at, 6)), std::string::npos) << line.text;
        }
        // Removes kept copies and subfolders as well, so the next case begins with an empty
        // folder.
        for (const auto& entry : fs::directory_iterator(env.Folder())) fs::remove_all(entry.path());
    }
}

}  // namespace
