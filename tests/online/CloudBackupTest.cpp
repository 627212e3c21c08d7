// Cloud backup and the cloud-or-device choice through the real boot, against the development
// server in-process.
#include "online/AuthenManager.h"
#include "online/OnlineManager.h"
#include "online/UWRManager.h"
#include "state/GameData.h"

#include "tests/support/GameHarness.h"
#include "tools/devserver/DevServer.h"

#include "kits/social/ScriptedSocialLogin.h"

#include "engine/core/Log.h"
#include "engine/io/JsonRecord.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using devserver::DevServer;
using devserver::Fault;
using devserver::FaultKind;
using game::AuthenManager;
using game::BoosterType;
using game::GameData;
using game::OnlineManager;
using game::Vorn_Server::eUserAuthenType;
using testsupport::GameHarness;

constexpr double kFrameSeconds = 0.05;
constexpr const char* kGetBackup = "GET /userData";
constexpr const char* kPostBackup = "POST /userData";
constexpr const char* kRestore = "POST /userData/resolveRestore";
constexpr const char* kDeleteBackup = "DELETE /userData";

class CloudBackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start()) << server.Error();
        AuthenManager::EventOnSyncStatus.Add([this](bool ok) { syncStatus.push_back(ok); }, this);
        OnlineManager::EventOnConflictData.Add([this] { ++conflicts; }, this);
    }
    void TearDown() override {
        AuthenManager::EventOnSyncStatus.RemoveOwner(this);
        OnlineManager::EventOnConflictData.RemoveOwner(this);
        game.reset();
        server.Stop();
        OnlineManager::TimeoutSeconds = 5;
    }

    GameHarness& Game(const std::string& deviceId = "device-one") {
        if (!game) {
            testsupport::GameHarnessOptions o;
            o.deviceId = deviceId;
            o.settings = {{"server_url", server.BaseUrl()}, {"auth_server_url", server.BaseUrl()}};
            o.reachability = engine::NetworkReachability::ViaLocalArea;
            o.frameSeconds = kFrameSeconds;
            o.socialKit = [this]() -> std::unique_ptr<kits::SocialLogin> {
                auto made = std::make_unique<kits::ScriptedSocialLogin>();
                kit = made.get();
                return made;
            };
            game = std::make_unique<GameHarness>(o);
        }
        return *game;
    }
    AuthenManager* Authen() { return AuthenManager::I(); }
    OnlineManager* Online() { return OnlineManager::I(); }
    GameData* Data() { return GameData::I(); }

    // Frames with a moment between them for the loopback server to answer, until the condition
    // holds or that much wall time has passed.
    bool Run(const std::function<bool()>& done, double wallSeconds = 5) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (std::chrono::steady_clock::now() < deadline) {
            if (done()) return true;
            Game().Step();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return done();
    }
    // Lets every request in flight end.
    void Settle() {
        ASSERT_TRUE(Run([] { return game::UWRManager::I()->InFlightCount() == 0; }));
    }
    void BootSignedIn(const std::string& deviceId = "device-one") {
        ASSERT_TRUE(Game(deviceId).Boot());
        ASSERT_TRUE(Run([&] { return AuthenManager::IsAuthened(eUserAuthenType::Guest) && !Online()->IsUserIdEmpty(); }));
        Settle();
    }
    // Links the social account and waits for the first download (and its upload) to end.
    void Link(const std::string& account) {
        kit->QueueLogin(kits::SocialAccessToken{server.IssueSocialToken(account), "social-" + account, 0, {"public_profile"}});
        Authen()->LoginFB();
        ASSERT_TRUE(Run([&] { return AuthenManager::IsAuthened(eUserAuthenType::Facebook) && Authen()->IsUserFacebook(); }));
        ASSERT_TRUE(Run([&] { return server.CountOf(kGetBackup) > 0; }));
        Settle();
    }
    std::string FbId() { return Authen()->Record()->ProfileFB.id; }
    std::string UserId() { return Online()->Record()->ProfileGame.userid; }

    // A device with `unlocked` levels open, each with 2 stars and a score, and 40 coins.
    void PlayLevels(int unlocked) {
        auto& levels = Data()->Data.Levels;
        for (int i = 0; i < unlocked; ++i) {
            levels[i].IsUnlocked = true;
            levels[i].Stars = i + 1 < unlocked ? 2 : 0;
            levels[i].Score = i + 1 < unlocked ? 1000 + i : 0;
            levels[i].IsFirstPlay = i + 1 == unlocked;
        }
        Data()->SetMaxLevelPlayed(unlocked - 1);
        Data()->SetCoin(40);
        Online()->UpdateProfile();
    }
    static nlohmann::json Snapshot(int levelMax, std::vector<int> levels, std::vector<int> scores, std::vector<int> res,
                                   std::vector<int> att) {
        return {{"userid", "u-elsewhere"}, {"username", "Cloudy"}, {"avatarId", 3}, {"avatarUrl", ""},
                {"countryCode", "jp"}, {"totalStar", 0}, {"levelMax", levelMax}, {"totalBestScore", 0},
                {"levels", levels}, {"bestScores", scores}, {"resInt", res}, {"attInt", att}};
    }
    // The parts of the player's record a cloud snapshot could change.
    std::string GameDataJson() {
        const nlohmann::json all = nlohmann::json::parse(*Data()->GetData());
        nlohmann::json progress;
        for (const char* key : {"Levels", "Coin", "MaxLevelPlayed", "Boosters", "LevelChest", "StarChest", "UserName", "CurrentAvatarID"})
            progress[key] = all[key];
        return progress.dump();
    }
    // Where the player's record differs from an earlier copy ("" when it does not).
    std::string ChangeSince(const std::string& before) {
        const std::string now = GameDataJson();
        if (now == before) return "";
        const auto at = std::mismatch(now.begin(), now.end(), before.begin(), before.end()).first - now.begin();
        const auto from = at < 60 ? 0 : at - 60;
        return "now ..." + now.substr(from, 120) + "... was ..." + before.substr(from, 120);
    }

    DevServer server;
    std::unique_ptr<GameHarness> game;
    kits::ScriptedSocialLogin* kit = nullptr;
    std::vector<bool> syncStatus;
    int conflicts = 0;
};

TEST_F(CloudBackupTest, AGuestSendsNothingAndGetsNoCallback) {
    BootSignedIn();
    ASSERT_TRUE(Authen()->IsUserGuest());
    server.ClearRequests();
    int callbacks = 0;
    Online()->GetProfileBackup();
    Online()->PostProfileBackup([&](bool) { ++callbacks; });
    Online()->PostResolveRestore([&](bool) { ++callbacks; });
    Online()->DeleteProfileBackup();
    EXPECT_EQ(game::UWRManager::I()->InFlightCount(), 0u);
    Game().Step(20);
    for (const char* route : {kGetBackup, kPostBackup, kRestore, kDeleteBackup}) EXPECT_EQ(server.CountOf(route), 0) << route;
    EXPECT_EQ(callbacks, 0);
}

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
    EXPECT_EQ(server.RequestsTo(kPostBackup).front().Header("x-gdh"), "");
}

// A failed upload is reported as a failed sync, whatever broke.
TEST_F(CloudBackupTest, AFailedFirstUploadIsReportedAsNotSynced) {
    struct Case {
        const char* name;
        Fault fault;
        int times;
    };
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
            Online()->GetProfileBackup();
            Settle();
        } else {
            Link("bo");
        }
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
        Online()->GetProfileBackup();
        Settle();
        ASSERT_NE(Online()->CloudData(), nullptr);
        conflicts = 0;

        server.SetBackup(FbId(), Snapshot(2, {1, 1}, {5, 5}, {1, 2, 3, 4, 5}, {0, 0}), c.serverHash.empty() ? known : c.serverHash);
        if (c.fault) server.InjectFault(kGetBackup, *c.fault, c.fault->kind == FaultKind::HttpStatus ? 3 : 1);
        const std::string before = GameDataJson();
        Online()->GetProfileBackup();
        Settle();
        EXPECT_EQ(conflicts, c.conflict ? 1 : 0);
        // A transport failure leaves what was held; every reply that came replaces it.
        EXPECT_EQ(Online()->CloudData() != nullptr, c.held);
        // A download never changes the player's progress by itself.
        EXPECT_EQ(ChangeSince(before), "");
        EXPECT_EQ(Online()->ProfileHash(), known);
        server.ClearFaults();
    }
}

TEST_F(CloudBackupTest, KeepingTheCloudRestoresThreeLevelsOntoTen) {
    BootSignedIn();
    PlayLevels(10);
    Data()->SetBoosterAmount(BoosterType::Bomb, 9);
    Link("di");
    syncStatus.clear();
    server.SetBackup(FbId(), Snapshot(3, {3, 2, 1}, {300, 200}, {500, 1, 2, 3, 4, 99}, {7, 11}), "h-cloud");
    Online()->GetProfileBackup();
    Settle();
    ASSERT_EQ(conflicts, 1);
    ASSERT_NE(Online()->CloudData(), nullptr);
    EXPECT_FALSE(Online()->IsDataCloudSameAsDevice());

    engine::LogCapture log;
    Authen()->SyncData(true);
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
    EXPECT_TRUE(levels[3].IsUnlocked);
    EXPECT_TRUE(levels[3].IsFirstPlay);
    EXPECT_EQ(levels[3].Stars, 0);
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
    EXPECT_EQ(Online()->CloudData(), nullptr);

    Settle();
    ASSERT_EQ(server.CountOf(kRestore), 1);
    const auto body = nlohmann::json::parse(server.RequestsTo(kRestore).front().body);
    EXPECT_EQ(body["opt"], 0);
    EXPECT_EQ(body["userid"], UserId());
    EXPECT_EQ(Online()->ProfileHash(), "h-cloud");
    EXPECT_EQ(server.UserDataHash(UserId()), "h-cloud");
    EXPECT_EQ(syncStatus, std::vector<bool>{true});
}

TEST_F(CloudBackupTest, HostileCloudValuesChangeNothingAndAreLogged) {
    struct Case {
        const char* name;
        nlohmann::json snapshot;
    };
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
        ASSERT_NE(Online()->CloudData(), nullptr);
        const std::string before = GameDataJson();
        server.ClearRequests();
        engine::LogCapture log;
        Authen()->SyncData(true);
        Settle();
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
    PlayLevels(8);
    syncStatus.clear();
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

TEST_F(CloudBackupTest, ASecondDataFolderOnTheSameAccountIsOfferedTheChoice) {
    BootSignedIn("device-one");
    PlayLevels(12);
    Link("gil");
    ASSERT_EQ(syncStatus, std::vector<bool>{true});
    const std::string fb = FbId();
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
    EXPECT_EQ(Online()->CloudData()->levelMax, 11);
    EXPECT_EQ(Online()->DeviceData()->levelMax, 1);
    // Nothing changes until the player chooses.
    EXPECT_EQ(ChangeSince(before), "");
    EXPECT_TRUE(syncStatus.empty());

    Authen()->SyncData(true);
    Settle();
    EXPECT_EQ(Data()->MaxLevelPlayed(), 11);
    EXPECT_TRUE(Data()->Data.Levels[11].IsUnlocked);
    EXPECT_EQ(Data()->Data.Levels[10].Stars, 2);
    EXPECT_EQ(syncStatus, std::vector<bool>{true});
}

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
    server.SetUserDataHash(UserId(), "h-newer");
    const int downloads = server.CountOf(kGetBackup);
    conflicts = 0;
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
