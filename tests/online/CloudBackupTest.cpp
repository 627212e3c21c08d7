// Cloud backup and the cloud-or-device choice through the real boot, against the development
// server in-process.
#include "tests/online/CloudFixture.h"

#include <optional>

namespace {

using namespace cloudtest;

// Adds nothing to the fixture but a suite name. `syncStatus` and `conflicts` pile up over a whole
// test, so the tests reset them before the step they want to measure.
class CloudBackupTest : public CloudFixture {};

TEST_F(CloudBackupTest, AGuestSendsNothingAndGetsNoCallback) {
    BootSignedIn();
    ASSERT_TRUE(Authen()->IsUserGuest());
    // The boot made requests of its own; they are dropped so that the counts below belong to the
    // four calls.
    server.ClearRequests();
    int callbacks = 0;
    Online()->GetProfileBackup();
    Online()->PostProfileBackup([&](bool) { ++callbacks; });
    Online()->PostResolveRestore([&](bool) { ++callbacks; });
    Online()->DeleteProfileBackup();
    // Checked before any frame runs: the calls must not even start a request. The counts at the
    // server then confirm it after some frames.
    EXPECT_EQ(game::UWRManager::I()->InFlightCount(), 0u);
    Game().Step(20);
    for (const char* route : {kGetBackup, kPostBackup, kRestore, kDeleteBackup}) EXPECT_EQ(server.CountOf(route), 0) << route;
    EXPECT_EQ(callbacks, 0);
}

// Five open levels give a highest level of 4, counted from zero, and `PlayLevels` sets the 40
// coins that appear as the first resource. With no backup on the server there is nothing to choose
// between, so the device is uploaded without a conflict.
TEST_F(CloudBackupTest, TheFirstLinkUploadsTheDeviceAndReportsTheSync) {
    BootSignedIn();
    PlayLevels(5);
    Link("ann");
    EXPECT_EQ(syncStatus, std::vector<bool>{true});
    EXPECT_EQ(conflicts, 0);
    const nlohmann::json backup = server.Backup(FbId());
    ASSERT_FALSE(backup.is_null());
    EXPECT_EQ(backup["userData"]["levelMax"], 4);
    EXPECT_EQ(backup["userData"]["resInt"][0], 40);
    const std::string hash = backup["dataHash"];
    EXPECT_EQ(Online()->ProfileHash(), hash);
    EXPECT_EQ(server.UserDataHash(UserId()), hash);
    // The hash travels with the next game call and is kept on disk.
    EXPECT_NE(Game().ReadSave().find(hash), std::string::npos);
    // The first upload leaves before the device has any hash, so the header is empty.
    EXPECT_EQ(server.RequestsTo(kPostBackup).front().Header("x-gdh"), "");
}

// A failed upload is reported as a failed sync, whatever broke.
TEST_F(CloudBackupTest, AFailedFirstUploadIsReportedAsNotSynced) {
    struct Case {
        const char* name;
        Fault fault;
        int times;
    };
    // An HTTP 500 is tried again, so the fault must last for three attempts or a retry would store
    // the backup. The other two replies are final, and one fault is enough.
    const std::vector<Case> cases = {
        {"http 500 every attempt", {FaultKind::HttpStatus, 500, ""}, 3},
        {"an error status", {FaultKind::Envelope, 1, "boom"}, 1},
        {"a reply that is not JSON", {FaultKind::NonJson, 0, ""}, 1},
    };
    BootSignedIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        syncStatus.clear();
        server.InjectFault(kPostBackup, c.fault, c.times);
        // No backup on the server: the download answers 3 and the device is uploaded.
        if (Authen()->IsUserFacebook()) {
            // Only the first case links. The account stays linked after the failed upload, so the
            // later cases reach the same upload through a new download.
            Online()->GetProfileBackup();
            Settle();
        } else {
            Link("bo");
        }
        // A failure leaves neither a backup nor a hash behind, which also gives the next case the
        // same starting point.
        EXPECT_EQ(syncStatus, std::vector<bool>{false});
        EXPECT_TRUE(server.Backup(FbId()).is_null());
        EXPECT_EQ(Online()->ProfileHash(), "");
        server.ClearFaults();
    }
}

TEST_F(CloudBackupTest, WhatADownloadOffers) {
    BootSignedIn();
    PlayLevels(4);
    Link("cy");
    ASSERT_EQ(syncStatus, std::vector<bool>{true});
    const std::string known = Online()->ProfileHash();
    // `conflict` tells whether the player is offered a choice, `held` whether a downloaded
    // snapshot is still there afterwards.
    struct Case {
        const char* name;
        std::optional<Fault> fault;
        std::string serverHash;  // the hash the server then holds ("" keeps the known one)
        bool conflict;
        bool held;
    };
    const std::vector<Case> cases = {
        {"the hash this device knows", std::nullopt, "", false, true},
        {"another device's hash", std::nullopt, "h-other", true, true},
        {"an error status", Fault{FaultKind::Envelope, 1, "later"}, "h-other", false, false},
        {"status 5", Fault{FaultKind::Envelope, 5, "Data hash not match"}, "h-other", false, false},
        {"an empty body", Fault{FaultKind::EmptyBody, 0, ""}, "h-other", false, false},
        {"a success without a hash", Fault{FaultKind::Envelope, 0, ""}, "h-other", false, false},
        {"http 500 every attempt", Fault{FaultKind::HttpStatus, 500, ""}, "h-other", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Start each case holding a real download, to see whether a broken one replaces it.
        server.SetBackup(FbId(), Snapshot(2, {1, 1}, {5, 5}, {1, 2, 3, 4, 5}, {0, 0}), known);
        // This download carries the hash the device knows, so it raises no conflict but still
        // leaves a snapshot held.
        Online()->GetProfileBackup();
        Settle();
        ASSERT_NE(Online()->CloudData(), nullptr);
        conflicts = 0;

        // The content stays the same and only the hash changes, so the hash alone decides whether
        // there is a conflict.
        server.SetBackup(FbId(), Snapshot(2, {1, 1}, {5, 5}, {1, 2, 3, 4, 5}, {0, 0}), c.serverHash.empty() ? known : c.serverHash);
        // As with uploads, an HTTP 500 has to outlast the retries, while one faulty envelope or
        // empty body ends the request.
        if (c.fault) server.InjectFault(kGetBackup, *c.fault, c.fault->kind == FaultKind::HttpStatus ? 3 : 1);
        const std::string before = GameDataJson();
        Online()->GetProfileBackup();
        Settle();
        EXPECT_EQ(conflicts, c.conflict ? 1 : 0);
        // A transport failure leaves what was held; every reply that came replaces it.
        EXPECT_EQ(Online()->CloudData() != nullptr, c.held);
        // A download never changes the player's progress by itself.
        EXPECT_EQ(ChangeSince(before), "");
        // Even a conflicting download does not take over the server's hash; that waits for the
        // player's choice.
        EXPECT_EQ(Online()->ProfileHash(), known);
        server.ClearFaults();
    }
}

// The restore replaces the device's progress and does not merge it: ten open levels with 2 stars
// become three finished ones and a fourth that is open.
TEST_F(CloudBackupTest, KeepingTheCloudRestoresThreeLevelsOntoTen) {
    BootSignedIn();
    PlayLevels(10);
    Data()->SetBoosterAmount(BoosterType::Bomb, 9);
    Link("di");
    syncStatus.clear();
    // The lists are uneven on purpose. There are three star counts but two scores, so the third
    // level gets score 0, and the sixth resource, 99, has no place in the record. Of the others,
    // 500 is the coins, 1 the bombs and 4 the lasers.
    server.SetBackup(FbId(), Snapshot(3, {3, 2, 1}, {300, 200}, {500, 1, 2, 3, 4, 99}, {7, 11}), "h-cloud");
    Online()->GetProfileBackup();
    Settle();
    ASSERT_EQ(conflicts, 1);
    ASSERT_NE(Online()->CloudData(), nullptr);
    EXPECT_FALSE(Online()->IsDataCloudSameAsDevice());

    engine::LogCapture log;
    Authen()->SyncData(true);
    // The surplus resource is logged and skipped; it does not stop the rest of the restore.
    EXPECT_TRUE(log.Contains("NOT found resource!"));
    const auto& levels = Data()->Data.Levels;
    const std::vector<int> stars = {3, 2, 1}, scores = {300, 200, 0};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(levels[i].IsUnlocked);
        EXPECT_EQ(levels[i].Stars, stars[i]);
        EXPECT_EQ(levels[i].Score, scores[i]);
        EXPECT_TRUE(levels[i].IsRewarded);
        EXPECT_FALSE(levels[i].IsFirstPlay);
    }
    // A highest level of 3 means that index 3 is open but not yet played, after the finished
    // levels 0 to 2.
    EXPECT_TRUE(levels[3].IsUnlocked);
    EXPECT_TRUE(levels[3].IsFirstPlay);
    EXPECT_EQ(levels[3].Stars, 0);
    // The device had these levels open, so they must be locked again and lose their stars.
    for (int i = 4; i < 10; ++i) {
        EXPECT_FALSE(levels[i].IsUnlocked) << i;
        EXPECT_EQ(levels[i].Stars, 0) << i;
    }
    EXPECT_EQ(Data()->MaxLevelPlayed(), 3);
    EXPECT_EQ(Data()->Coin(), 500);
    EXPECT_EQ(Data()->GetBoosterDataSave(BoosterType::Bomb)->Amount, 1);
    EXPECT_EQ(Data()->GetBoosterDataSave(BoosterType::Laser)->Amount, 4);
    EXPECT_EQ(Data()->Data.LevelChest->Current, 7);
    EXPECT_EQ(Data()->Data.StarChest->Current, 11);
    EXPECT_EQ(Data()->UserName(), "Cloudy");
    // The device keeps its own game user; the snapshot is the cloud's otherwise.
    EXPECT_NE(UserId(), "u-elsewhere");
    // Up to here no frame has run since the choice: the restore is applied within `SyncData`
    // itself, and the held snapshot is used up. Only the report to the server is still to be
    // answered.
    EXPECT_EQ(Online()->CloudData(), nullptr);

    Settle();
    ASSERT_EQ(server.CountOf(kRestore), 1);
    const auto body = nlohmann::json::parse(server.RequestsTo(kRestore).front().body);
    EXPECT_EQ(body["opt"], 0);
    EXPECT_EQ(body["userid"], UserId());
    // After the restore the device and its game user both carry the cloud's hash, so the two sides
    // agree again.
    EXPECT_EQ(Online()->ProfileHash(), "h-cloud");
    EXPECT_EQ(server.UserDataHash(UserId()), "h-cloud");
    EXPECT_EQ(syncStatus, std::vector<bool>{true});
}

TEST_F(CloudBackupTest, HostileCloudValuesChangeNothingAndAreLogged) {
    struct Case {
        const char* name;
        nlohmann::json snapshot;
    };
    // The last five cases share one valid snapshot, level 2 with two 3-star levels and 10 coins,
    // and spoil a single value in it, so each refusal can be traced to that value.
    const std::vector<Case> cases = {
        {"level 10001", Snapshot(10001, {3, 3}, {1, 1}, {10, 0, 0, 0, 0}, {0, 0})},
        {"a negative level", Snapshot(-1, {}, {}, {10, 0, 0, 0, 0}, {0, 0})},
        {"negative coins", Snapshot(2, {3, 3}, {1, 1}, {-50, 0, 0, 0, 0}, {0, 0})},
        {"a negative booster", Snapshot(2, {3, 3}, {1, 1}, {10, 0, -3, 0, 0}, {0, 0})},
        {"seven stars", Snapshot(2, {7, 3}, {1, 1}, {10, 0, 0, 0, 0}, {0, 0})},
        {"a negative chest", Snapshot(2, {3, 3}, {1, 1}, {10, 0, 0, 0, 0}, {-1, 0})},
        {"a negative score", Snapshot(2, {3, 3}, {-1, 1}, {10, 0, 0, 0, 0}, {0, 0})},
    };
    BootSignedIn();
    PlayLevels(6);
    Link("ed");
    const std::string known = Online()->ProfileHash();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        syncStatus.clear();
        server.SetBackup(FbId(), c.snapshot, "h-hostile");
        Online()->GetProfileBackup();
        Settle();
        // The download accepts and holds the bad snapshot. The values are refused only when the
        // player chooses the cloud.
        ASSERT_NE(Online()->CloudData(), nullptr);
        const std::string before = GameDataJson();
        // Cleared after the download, so the count below shows whether the choice itself sent a
        // restore.
        server.ClearRequests();
        engine::LogCapture log;
        Authen()->SyncData(true);
        Settle();
        // It is all or nothing: the valid parts, such as 10 coins against the device's 40, are not
        // applied either.
        EXPECT_EQ(ChangeSince(before), "");
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "cloud backup is refused"));
        EXPECT_EQ(server.CountOf(kRestore), 0);
        EXPECT_EQ(syncStatus, std::vector<bool>{false});
        EXPECT_EQ(Online()->ProfileHash(), known);
    }
}

TEST_F(CloudBackupTest, KeepingTheDeviceUploadsItEvenWhenTheFirstReplyIsLost) {
    BootSignedIn();
    PlayLevels(3);
    Link("fay");
    // The server holds the backup with highest level 2 from the link, while the device moves on to
    // 7, so the upload can be told from the old copy.
    PlayLevels(8);
    syncStatus.clear();
    // A short timeout lets the lost reply be given up and retried within the 10 seconds allowed
    // below. The setting is static; `TearDown` puts it back to 5.
    OnlineManager::TimeoutSeconds = 1;
    // The server stores the upload, but its reply never arrives: the retry stores it again.
    server.InjectFault(kPostBackup, Fault{FaultKind::ApplyThenDrop, 1500, ""}, 1);
    Authen()->SyncData(false);
    ASSERT_TRUE(Run([&] { return !syncStatus.empty(); }, 10));
    EXPECT_EQ(syncStatus, std::vector<bool>{true});
    EXPECT_EQ(server.CountOf(kPostBackup), 3);  // the link's upload, the dropped one and its retry
    const nlohmann::json backup = server.Backup(FbId());
    EXPECT_EQ(backup["userData"]["levelMax"], 7);
    // The device knows the hash the server ended on, so the next download raises no conflict.
    EXPECT_EQ(Online()->ProfileHash(), backup["dataHash"]);
    EXPECT_EQ(server.UserDataHash(UserId()), backup["dataHash"]);
    conflicts = 0;
    Online()->GetProfileBackup();
    Settle();
    EXPECT_EQ(conflicts, 0);
}

// One server outlives two harnesses, so the second device finds the backup the first one uploaded.
TEST_F(CloudBackupTest, ASecondDataFolderOnTheSameAccountIsOfferedTheChoice) {
    BootSignedIn("device-one");
    PlayLevels(12);
    Link("gil");
    ASSERT_EQ(syncStatus, std::vector<bool>{true});
    const std::string fb = FbId();
    // `Game()` builds a harness only when there is none, so without this reset the second device
    // id would be ignored. The sign-in state is static and has to be cleared separately.
    game.reset();
    AuthenManager::ResetStatics();

    syncStatus.clear();
    BootSignedIn("device-two");
    PlayLevels(2);
    const std::string before = GameDataJson();
    Link("gil");
    EXPECT_EQ(FbId(), fb);
    EXPECT_EQ(conflicts, 1);
    ASSERT_NE(Online()->CloudData(), nullptr);
    // Twelve open levels on the first device give 11 here, and two on the second give 1.
    EXPECT_EQ(Online()->CloudData()->levelMax, 11);
    EXPECT_EQ(Online()->DeviceData()->levelMax, 1);
    // Nothing changes until the player chooses.
    EXPECT_EQ(ChangeSince(before), "");
    EXPECT_TRUE(syncStatus.empty());

    Authen()->SyncData(true);
    Settle();
    EXPECT_EQ(Data()->MaxLevelPlayed(), 11);
    // Index 11 is the open level; index 10 is the last finished one and has the 2 stars the first
    // device gave it.
    EXPECT_TRUE(Data()->Data.Levels[11].IsUnlocked);
    EXPECT_EQ(Data()->Data.Levels[10].Stars, 2);
    EXPECT_EQ(syncStatus, std::vector<bool>{true});
}

// Progress counts as the same when the highest level and the whole resource list match. The
// snapshots have another user name and no scores or chest values, and the equal case still passes,
// so those play no part.
TEST_F(CloudBackupTest, SameProgressTest) {
    BootSignedIn();
    PlayLevels(5);
    Link("hal");
    const std::vector<int> device = Online()->DeviceData()->resInt;
    ASSERT_EQ(device.size(), 5u);
    struct Case {
        const char* name;
        int levelMax;
        std::vector<int> res;
        bool same;
    };
    std::vector<int> moreCoins = device;
    moreCoins[0] += 1;
    // The device has five open levels, hence 4 as its highest. The length of the list counts too:
    // a sixth resource makes a difference even when it is 0.
    const std::vector<Case> cases = {
        {"equal", 4, device, true},
        {"another level", 5, device, false},
        {"other coins", 4, moreCoins, false},
        {"four resources", 4, {device[0], device[1], device[2], device[3]}, false},
        {"a longer cloud list", 4, {device[0], device[1], device[2], device[3], device[4], 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetBackup(FbId(), Snapshot(c.levelMax, {2, 2, 2, 2}, {}, c.res, {}), "h-" + std::string(c.name));
        Online()->GetProfileBackup();
        Settle();
        ASSERT_NE(Online()->CloudData(), nullptr);
        EXPECT_EQ(Online()->IsDataCloudSameAsDevice(), c.same);
    }
}

TEST_F(CloudBackupTest, AHashMismatchOnAProfilePostDownloadsTheCloudAfresh) {
    BootSignedIn();
    PlayLevels(3);
    Link("jo");
    // Another device uploaded since: the server's hash is not the one this device knows.
    server.SetBackup(FbId(), Snapshot(9, {3, 3, 3, 3, 3, 3, 3, 3, 3}, {}, {1, 2, 3, 4, 5}, {0, 0}), "h-newer");
    // The backup's hash and the game user's hash are set separately; this is the one the profile
    // post is checked against.
    server.SetUserDataHash(UserId(), "h-newer");
    // The link has already downloaded once, so the check is for one more and not for a fixed
    // number.
    const int downloads = server.CountOf(kGetBackup);
    conflicts = 0;
    // This is an ordinary profile post, not a backup call. The mismatch makes it fetch the cloud
    // copy, whose unknown hash then raises the conflict.
    Online()->PostProfile();
    Settle();
    EXPECT_EQ(server.CountOf(kGetBackup), downloads + 1);
    EXPECT_EQ(conflicts, 1);
    ASSERT_NE(Online()->CloudData(), nullptr);
    EXPECT_EQ(Online()->CloudData()->levelMax, 9);
}

TEST_F(CloudBackupTest, DeletingTheBackupUnlinksTheAccount) {
    BootSignedIn();
    Link("ivy");
    ASSERT_FALSE(Online()->ProfileHash().empty());
    // Copied while the account is linked, because the checks after the delete still need it when
    // the player is a guest again.
    const std::string fb = FbId();
    ASSERT_FALSE(server.Backup(fb).is_null());
    Online()->DeleteProfileBackup();
    Settle();
    EXPECT_TRUE(server.Backup(fb).is_null());
    EXPECT_EQ(Online()->ProfileHash(), "");
    EXPECT_TRUE(Authen()->IsUserGuest());
    const auto body = nlohmann::json::parse(server.RequestsTo(kDeleteBackup).front().body);
    EXPECT_EQ(body["accessToken"], AuthenManager::GameAccessToken[1]);
}

}  // namespace
