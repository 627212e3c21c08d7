// The choice between the cloud and this device: which side the popup marks, and, through the real
// boot against the development server, two data folders linked to one account, where the second
// is offered the choice on its home screen and only the player's confirmation changes anything.
#include "tests/online/CloudFixture.h"

#include "meta/home/MainMenu.h"
#include "online/account/SyncDataPopup.h"
#include "framework/widgets/LocalizedText.h"
#include "framework/widgets/OutlinedText.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace {

using namespace cloudtest;
using game::MainMenu;
using game::SyncDataPopup;
using Side = SyncDataPopup::Side;

game::Vorn_Server::ProfileFullInfo Info(int levelMax, std::vector<int> res) {
    game::Vorn_Server::ProfileFullInfo info;
    info.levelMax = levelMax;
    info.resInt = std::move(res);
    return info;
}

TEST(SyncDataPopupTags, TheSideWithMoreProgressIsMarked) {
    struct Case {
        const char* name;
        game::Vorn_Server::ProfileFullInfo cloud, device;
        Side more;
    };
    const std::vector<Case> cases = {
        {"the cloud is further on", Info(12, {0, 0, 0, 0, 0}), Info(3, {900, 9, 9, 9, 9}), Side::Cloud},
        {"the device is further on", Info(2, {900, 9, 9, 9, 9}), Info(3, {0, 0, 0, 0, 0}), Side::Device},
        {"same level, more coins in the cloud", Info(5, {101, 0, 0, 0, 0}), Info(5, {100, 9, 9, 9, 9}), Side::Cloud},
        {"same level, more coins here", Info(5, {99, 9, 9, 9, 9}), Info(5, {100, 0, 0, 0, 0}), Side::Device},
        {"same coins, more boosters in the cloud", Info(5, {100, 1, 2, 3, 4}), Info(5, {100, 4, 3, 2, 0}), Side::Cloud},
        {"same coins, equal booster totals", Info(5, {100, 1, 2, 3, 4}), Info(5, {100, 4, 3, 2, 1}), Side::None},
        {"a short cloud list", Info(5, {500, 1, 2, 3}), Info(5, {100, 0, 0, 0, 0}), Side::None},
        {"a short device list", Info(5, {100, 0, 0, 0, 0}), Info(5, {500}), Side::None},
        {"huge boosters do not wrap", Info(5, {100, 2147483647, 2147483647, 0, 0}), Info(5, {100, 1, 0, 0, 0}), Side::Cloud},
    };
    for (const Case& c : cases) EXPECT_EQ(SyncDataPopup::MoreProgress(c.cloud, c.device), c.more) << c.name;
}

class SyncChoiceTest : public CloudFixture {
protected:
    static std::string PopupId() { return std::string(game::GlobalInfo::UISyncDataPopup); }
    SyncDataPopup* Popup() { return dynamic_cast<SyncDataPopup*>(Game().Screen(PopupId())); }
    static std::string TextOf(const engine::Handle<game::OutlinedText>& text) { return text ? text->GetText() : "?"; }
    static bool Shown(const engine::Handle<engine::GameObject>& object) { return object && object->ActiveInHierarchy(); }

    // The first data folder plays 12 levels and links the account, which uploads them.
    void FirstDevice(const std::string& account) {
        syncStatus.clear();
        BootSignedIn("device-one");
        PlayLevels(12);
        Link(account);
        ASSERT_EQ(syncStatus, std::vector<bool>{true});
        fb = FbId();
        game.reset();
        AuthenManager::ResetStatics();
        syncStatus.clear();
        conflicts = 0;
    }
    // The second data folder: two levels played, then its home screen.
    void SecondDeviceAtHome() {
        BootSignedIn("device-two");
        PlayLevels(2);
        Data()->Data.IsFirstPlay = false;
        Data()->SetDataChanged(true);
        ASSERT_TRUE(Game().Restart());
        ASSERT_TRUE(Run([&] { return Game().Screen(std::string(game::GlobalInfo::UIMenuMain)) != nullptr; }, 10));
        Settle();
    }
    bool Tap(const std::string& name) {
        if (!Game().TapNamed(PopupId(), name)) return false;
        Game().Step(3);
        return true;
    }

    std::string fb;
};

TEST_F(SyncChoiceTest, TheSecondDataFolderIsOfferedTheChoiceOnItsHomeScreen) {
    FirstDevice("gil");
    SecondDeviceAtHome();
    const std::string before = GameDataJson();
    Link("gil");
    EXPECT_EQ(FbId(), fb);
    ASSERT_TRUE(Run([&] { return Popup() && Popup()->IsOpen(); }));
    SyncDataPopup* popup = Popup();
    EXPECT_EQ(TextOf(popup->CloudColumn.Level), "Lv.11");
    EXPECT_EQ(TextOf(popup->DeviceColumn.Level), "Lv.1");
    EXPECT_EQ(TextOf(popup->CloudColumn.Resources[0]), "40");
    EXPECT_TRUE(Shown(popup->TagCloud));
    EXPECT_FALSE(Shown(popup->TagDevice));
    EXPECT_FALSE(Shown(popup->BoardConfirm));
    // Looking at a side and backing out changes nothing.
    ASSERT_TRUE(Tap("ButtonCloud"));
    EXPECT_TRUE(Shown(popup->BoardConfirm));
    EXPECT_FALSE(popup->ButtonQuit->gameObject()->ActiveInHierarchy()) << "no unlink while confirming";
    EXPECT_EQ(popup->TextContentConfirm->Term(), game::GlobalInfo::TermSyncDataCloud);
    EXPECT_EQ(TextOf(popup->ConfirmColumn.Level), "Lv.11");
    ASSERT_TRUE(Tap("ButtonCancel"));
    EXPECT_FALSE(Shown(popup->BoardConfirm));
    EXPECT_TRUE(popup->ButtonQuit->gameObject()->ActiveInHierarchy());
    Game().PressKey(engine::Key::Escape);
    Game().Step(3);
    EXPECT_TRUE(popup->IsOpen()) << "the back key never unlinks the account";
    Settle();
    EXPECT_EQ(ChangeSince(before), "");
    EXPECT_EQ(server.CountOf(kRestore), 0);
    EXPECT_TRUE(syncStatus.empty());
}

// What each way out of the popup leaves on this device and on the server.
TEST_F(SyncChoiceTest, EachChoiceDoesWhatItSays) {
    struct Case {
        const char* name;
        std::vector<std::string> taps;
        int maxLevel;          // the device's highest level after the choice
        int cloudLevel;        // the backup's after it
        bool guest;            // the account was unlinked
        std::vector<bool> sync;
    };
    const std::vector<Case> cases = {
        {"keep the cloud", {"ButtonCloud", "ButtonConfirm"}, 11, 11, false, {true}},
        {"keep this device", {"ButtonDevice", "ButtonConfirm"}, 1, 1, false, {true}},
        {"look at the cloud, then keep this device", {"ButtonCloud", "ButtonCloseBoardConfirm", "ButtonDevice", "ButtonConfirm"}, 1, 1, false, {true}},
        {"close without choosing", {"ButtonQuit"}, 1, 11, true, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string account = "acct" + std::to_string(&c - cases.data());
        FirstDevice(account);
        SecondDeviceAtHome();
        Link(account);
        ASSERT_TRUE(Run([&] { return Popup() && Popup()->IsOpen(); }));
        for (const std::string& tap : c.taps) ASSERT_TRUE(Tap(tap)) << tap;
        Settle();
        EXPECT_FALSE(Popup() && Popup()->IsOpen());
        EXPECT_EQ(Data()->MaxLevelPlayed(), c.maxLevel);
        EXPECT_EQ(server.Backup(fb)["userData"]["levelMax"], c.cloudLevel);
        EXPECT_EQ(Authen()->IsUserGuest(), c.guest);
        EXPECT_EQ(syncStatus, c.sync);
        if (c.maxLevel == 11) {
            // The map was drawn again around the progress the cloud brought.
            EXPECT_EQ(MainMenu::MaxLevelPlayed, 11);
            EXPECT_TRUE(Data()->Data.Levels[11].IsUnlocked);
        }
        if (!c.guest) {
            EXPECT_EQ(Online()->ProfileHash(), server.Backup(fb)["dataHash"]);
        }
        game.reset();
        AuthenManager::ResetStatics();
    }
}

// The home screen's own check waits for the popup to close; by then the chosen device progress is
// on its way up, and the download it replaces must not bring the popup back.
TEST_F(SyncChoiceTest, KeepingTheDeviceDoesNotAskAgainWhileTheUploadIsOnItsWay) {
    FirstDevice("jan");
    SecondDeviceAtHome();
    Link("jan");
    ASSERT_TRUE(Run([&] { return Popup() && Popup()->IsOpen(); }));
    // A show of home whose check waits for a quiet screen (on a slow device the start's own show
    // is still waiting when the link's download comes back).
    MainMenu::I()->Init(std::nullopt);
    Game().Step(12);
    server.InjectFault(kPostBackup, Fault{FaultKind::Hold, 0, ""}, 1);
    ASSERT_TRUE(Tap("ButtonDevice"));
    ASSERT_TRUE(Tap("ButtonConfirm"));
    ASSERT_TRUE(Run([&] { return server.HeldCount() == 1; }));
    Game().StepSeconds(2);
    EXPECT_FALSE(Popup() && Popup()->IsOpen());
    for (const auto& queued : game::GameManager::ListPopup()) EXPECT_NE(queued.identifier, PopupId());
    server.ReleaseHeld();
    Settle();
    Game().Step(20);
    EXPECT_FALSE(Popup() && Popup()->IsOpen());
    EXPECT_EQ(server.Backup(fb)["userData"]["levelMax"], 1);
    EXPECT_EQ(syncStatus, std::vector<bool>{true});
}

// A data folder linked before: another device moved the cloud on while it was away, and the
// download after its start-up sign-in finds that out before home shows. Entering home offers it.
TEST_F(SyncChoiceTest, AConflictFoundAtStartUpIsOfferedOnEnteringHome) {
    FirstDevice("hil");
    SecondDeviceAtHome();
    Link("hil");
    ASSERT_TRUE(Run([&] { return Popup() && Popup()->IsOpen(); }));
    ASSERT_TRUE(Tap("ButtonDevice"));
    ASSERT_TRUE(Tap("ButtonConfirm"));
    Settle();
    ASSERT_EQ(server.Backup(fb)["userData"]["levelMax"], 1);
    // The first device uploads again (here: the server is told so).
    server.SetBackup(fb, Snapshot(20, std::vector<int>(20, 3), {}, {700, 1, 1, 1, 1}, {0, 0}), "h-first-again");
    conflicts = 0;
    ASSERT_TRUE(Game().Restart());
    ASSERT_TRUE(Run([&] { return Popup() && Popup()->IsOpen(); }, 10));
    EXPECT_GE(server.CountOf(kGetBackup), 1);
    EXPECT_EQ(TextOf(Popup()->CloudColumn.Level), "Lv.20");
    EXPECT_EQ(Data()->MaxLevelPlayed(), 1);
    EXPECT_NE(Game().Screen(std::string(game::GlobalInfo::UIMenuMain)), nullptr);
}

// The same levels and resources on both sides: the device is uploaded without asking, unless the
// cloud holds more stars or a better score somewhere, which the player must then choose about.
TEST_F(SyncChoiceTest, TheSameProgressIsUploadedQuietlyUnlessTheCloudHoldsBetterLevels) {
    struct Case {
        const char* name;
        std::vector<int> cloudStars;
        std::vector<int> cloudScores;
        bool asked;
    };
    const std::vector<Case> cases = {
        {"equal stars and scores", {2, 2, 2, 2}, {1000, 1001, 1002, 1003}, false},
        {"fewer stars in the cloud", {1, 1, 1, 1}, {}, false},
        {"one more star in the cloud", {2, 2, 3, 2}, {}, true},
        {"a better score in the cloud", {2, 2, 2, 2}, {1000, 5000}, true},
    };
    BootSignedIn();
    PlayLevels(5);
    Data()->Data.IsFirstPlay = false;
    Data()->SetDataChanged(true);
    ASSERT_TRUE(Game().Restart());
    ASSERT_TRUE(Run([&] { return Game().Screen(std::string(game::GlobalInfo::UIMenuMain)) != nullptr; }, 10));
    Link("ida");
    const std::vector<int> res = Online()->DeviceData()->resInt;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        syncStatus.clear();
        server.SetBackup(FbId(), Snapshot(4, c.cloudStars, c.cloudScores, res, {0, 0}), std::string("h-") + c.name);
        const int uploads = server.CountOf(kPostBackup);
        Online()->GetProfileBackup();
        Settle();
        Game().Step(5);
        EXPECT_EQ(Popup() && Popup()->IsOpen(), c.asked);
        EXPECT_EQ(server.CountOf(kPostBackup), uploads + (c.asked ? 0 : 1));
        EXPECT_EQ(syncStatus, c.asked ? std::vector<bool>{} : std::vector<bool>{true});
        if (c.asked) {
            ASSERT_TRUE(Tap("ButtonDevice"));
            ASSERT_TRUE(Tap("ButtonConfirm"));
            Settle();
        }
    }
}

}  // namespace
