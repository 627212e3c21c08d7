// After a won level the game posts the player's totals to the leaderboard, and a linked account
// backs its progress up behind it: through the real boot, level 1 played by taps, against the
// development server in-process. Also the country the snapshot carries.
#include "tests/online/CloudFixture.h"
#include "tests/support/PlayLevel.h"

#include "meta/home/MainMenu.h"
#include "state/GlobalInfo.h"

namespace {

using namespace cloudtest;
using game::MainMenu;

constexpr const char* kPostScore = "POST /api/leaderboards/postScore";

class WonLevelPostTest : public CloudFixture {
protected:
    // Plays level 1 of the fresh install to a win and waits for what it sent to be answered.
    void WinLevelOne() {
        const testsupport::PlayResult play = testsupport::PlayLevelByTaps(Game());
        ASSERT_TRUE(play.won) << play.shots << " shots";
        ASSERT_TRUE(Run([&] { return Game().Screen(std::string(game::GlobalInfo::UICompletePopup)) != nullptr; }));
        ASSERT_TRUE(Run([&] { return server.CountOf(kPostScore) > 0; }));
        Settle();
    }
    // The popup's home button, once its stars have landed.
    void GoHome() {
        ASSERT_TRUE(Run([&] { return Game().TapNamed(std::string(game::GlobalInfo::UICompletePopup), "ButtonQuit"); }, 10));
    }
};

TEST_F(WonLevelPostTest, AGuestPostsTheScoreAndSendsNoBackup) {
    BootSignedIn();
    ASSERT_TRUE(Authen()->IsUserGuest());
    server.ClearRequests();
    int syncs = 0;
    AuthenManager::EventOnSyncStatus.Add([&](bool) { ++syncs; }, &syncs);
    WinLevelOne();
    AuthenManager::EventOnSyncStatus.RemoveOwner(&syncs);

    ASSERT_EQ(server.CountOf(kPostScore), 1);
    const auto post = server.RequestsTo(kPostScore).front();
    EXPECT_EQ(post.Header("authorization"), AuthenManager::GuestSessionToken());
    EXPECT_FALSE(post.HasHeader("x-gdh")) << "no backup hash is known yet";
    const int stars = Data()->Data.Levels[0].Stars;
    ASSERT_GE(stars, 1);
    const auto body = nlohmann::json::parse(post.body);
    EXPECT_EQ(body, nlohmann::json({{"totalStar", stars}, {"levelMax", 1}, {"amountStar", stars}}));
    // The leaderboard holds the win, under the name of the last profile post.
    const nlohmann::json score = server.Score(UserId());
    ASSERT_FALSE(score.is_null());
    EXPECT_EQ(score["levelMax"], 1);
    EXPECT_EQ(score["totalStar"], stars);
    // A guest has no cloud backup: nothing else went out and nobody heard of a sync.
    for (const char* route : {kGetBackup, kPostBackup, kRestore}) EXPECT_EQ(server.CountOf(route), 0) << route;
    EXPECT_EQ(syncs, 0);
}

TEST_F(WonLevelPostTest, ALinkedAccountBacksTheWinUp) {
    BootSignedIn();
    Link("kim");
    ASSERT_EQ(syncStatus, std::vector<bool>{true});
    const std::string firstHash = Online()->ProfileHash();
    server.ClearRequests();
    syncStatus.clear();
    WinLevelOne();
    ASSERT_TRUE(Run([&] { return server.CountOf(kPostBackup) > 0; }));
    Settle();
    ASSERT_EQ(server.CountOf(kPostScore), 1);
    EXPECT_EQ(server.RequestsTo(kPostScore).front().Header("x-gdh"), firstHash);
    // The upload came after the score was taken, with the level just won in it.
    const auto log = server.Requests();
    const auto score = std::find_if(log.begin(), log.end(), [](const auto& r) { return r.path == "/api/leaderboards/postScore"; });
    const auto upload = std::find_if(log.begin(), log.end(), [](const auto& r) { return r.method == "POST" && r.path == "/userData"; });
    EXPECT_LT(score - log.begin(), upload - log.begin());
    const nlohmann::json backup = server.Backup(FbId());
    EXPECT_EQ(backup["userData"]["levelMax"], 1);
    EXPECT_EQ(backup["userData"]["levels"][0], Data()->Data.Levels[0].Stars);
    EXPECT_NE(Online()->ProfileHash(), firstHash);
    EXPECT_EQ(Online()->ProfileHash(), backup["dataHash"]);
    // The upload after a level tells no one: there was nothing to choose.
    EXPECT_TRUE(syncStatus.empty());
}

TEST_F(WonLevelPostTest, AServerNotReadyStillLetsTheBackupFollow) {
    BootSignedIn();
    Link("lou");
    server.ClearRequests();
    server.InjectFault(kPostScore, Fault{FaultKind::Envelope, 10, "not ready"}, 1);
    WinLevelOne();
    ASSERT_TRUE(Run([&] { return server.CountOf(kPostBackup) > 0; }));
    Settle();
    EXPECT_EQ(server.Backup(FbId())["userData"]["levelMax"], 1);
}

// Another device uploaded since this one last synced: the server refuses the score, nothing is
// uploaded over the other device's progress, and the choice waits for the home screen.
TEST_F(WonLevelPostTest, AHashMismatchOnTheScoreIsOfferedAtHome) {
    BootSignedIn();
    Link("max");
    const std::string before = Online()->ProfileHash();
    server.SetBackup(FbId(), Snapshot(30, std::vector<int>(30, 3), {}, {900, 5, 5, 5, 5}, {0, 0}), "h-elsewhere");
    server.ClearRequests();
    conflicts = 0;
    WinLevelOne();
    EXPECT_TRUE(MainMenu::IsConflictDataServer);
    EXPECT_EQ(server.CountOf(kPostBackup), 0);
    EXPECT_EQ(server.Backup(FbId())["dataHash"], "h-elsewhere");
    EXPECT_EQ(Online()->ProfileHash(), before);
    EXPECT_EQ(Data()->MaxLevelPlayed(), 1) << "the device keeps its own progress";

    GoHome();
    const std::string popup(game::GlobalInfo::UISyncDataPopup);
    ASSERT_TRUE(Run([&] { return Game().Screen(popup) != nullptr; }, 10));
    EXPECT_FALSE(MainMenu::IsConflictDataServer) << "the home screen's check took the flag";
    ASSERT_NE(Online()->CloudData(), nullptr);
    EXPECT_EQ(Online()->CloudData()->levelMax, 30);
    EXPECT_EQ(Data()->MaxLevelPlayed(), 1);
}

// A download that found a conflict while home was hidden (here during a level; at start-up, while
// the loading screen shows) is not lost: entering home offers it.
TEST_F(WonLevelPostTest, AConflictFoundAwayFromHomeIsOfferedOnEnteringIt) {
    BootSignedIn();
    Link("ned");
    server.SetBackup(FbId(), Snapshot(9, std::vector<int>(9, 3), {}, {300, 1, 1, 1, 1}, {0, 0}), "h-away");
    conflicts = 0;
    Online()->GetProfileBackup();
    Settle();
    ASSERT_EQ(conflicts, 1);
    const std::string popup(game::GlobalInfo::UISyncDataPopup);
    EXPECT_EQ(Game().Screen(popup), nullptr) << "nobody at home to ask";
    // The score is turned down for another reason, so no hash mismatch tells home to look.
    server.InjectFault(kPostScore, Fault{FaultKind::Envelope, 1, "busy"}, 1);
    WinLevelOne();
    ASSERT_FALSE(MainMenu::IsConflictDataServer);
    EXPECT_EQ(server.CountOf(kPostBackup), 1) << "only the link's upload";
    GoHome();
    ASSERT_TRUE(Run([&] { return Game().Screen(popup) != nullptr; }, 10));
    EXPECT_EQ(Online()->CloudData()->levelMax, 9);
    EXPECT_EQ(Data()->MaxLevelPlayed(), 1);
}

TEST_F(WonLevelPostTest, TheSnapshotCarriesTheLookedUpCountry) {
    struct Case {
        const char* name;
        std::string reported;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a two-letter code, lower-cased", "JP", "jp"},
        {"not two letters", "J1", "us"},
        {"too long", "JPN", "us"},
        {"markup", "<b>", "us"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetCountry(c.reported);
        extraSettings = {{"country_lookup_url", server.BaseUrl() + "/dev-geo"}};
        BootSignedIn();
        ASSERT_TRUE(Run([&] { return server.CountOf("GET /dev-geo") > 0; }));
        Settle();
        EXPECT_EQ(Online()->DeviceData()->countryCode, c.expected);
        // The look-up carries no identity.
        ASSERT_EQ(server.CountOf("GET /dev-geo"), 1);
        const auto lookup = server.RequestsTo("GET /dev-geo").front();
        EXPECT_FALSE(lookup.HasHeader("authorization"));
        EXPECT_FALSE(lookup.HasHeader("x-gdh"));
        game.reset();
        AuthenManager::ResetStatics();
        server.ClearRequests();
    }
}

TEST_F(WonLevelPostTest, AFailedCountryLookUpFallsBackToTheLanguage) {
    server.InjectFault("GET /dev-geo", Fault{FaultKind::HttpStatus, 500, ""}, 10);
    extraSettings = {{"country_lookup_url", server.BaseUrl() + "/dev-geo"}};
    BootSignedIn();
    ASSERT_TRUE(Run([&] { return server.CountOf("GET /dev-geo") == 3; }));
    Settle();
    EXPECT_EQ(Online()->DeviceData()->countryCode, "us");
}

}  // namespace
