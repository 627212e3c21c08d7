// The real game with its own advert stack and the desktop house adverts (filled at once and
// quick, through the settings a player can set too): continuing a lost level by a rewarded
// advert, the interstitial after a won level, the three-moves offer, the return advert, the
// banner on the board and the advert analytics.

#include "tests/support/GameHarness.h"
#include "tests/support/HouseAdverts.h"

#include "game/LevelSession.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/flow/LevelFlow.h"
#include "gameplay/tutorial/InGameTutorial.h"
#include "gameplay/ui/InGameMenu.h"
#include "gameplay/ui/popups/CompletePopup.h"
#include "kits/ads/DesktopAdKit.h"
#include "monetisation/ads/GameAds.h"
#include "monetisation/ads/MediationAdsAdapter.h"
#include "services/evaluate/EvaluateUserManager.h"
#include "services/remoteconfig/GameRemoteConfig.h"
#include "services/tracking/TrackingManager.h"
#include "state/GameData.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"
#include "framework/ui/CanvasManager.h"

#include "engine/device/Device.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace game {
namespace {

using testsupport::kAdvertClose;
using testsupport::WithHouseAdverts;

// Boots a whole game for each test and leaves it on a playable board with the device online. The
// tests push the board or the flow into a state directly, tap real buttons by name, and then check
// the advert kit, the board and the analytics file. Board, Kit and Online are static so that the
// captureless lambdas given to StepUntil can call them.
class AdvertsInGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GameAds is used through static members, which outlive a fixture, so it is reset before
        // the boot and again in TearDown.
        GameAds::Reset();
        ASSERT_TRUE(game_.Boot());
        Online(true);
        ASSERT_TRUE(game_.StepUntil([] { return Board() && Board()->CanPlay && Board()->IsPlaying; }, 20));
        if (InGameTutorial::IsShown()) InGameTutorial::I()->HideTutorial();
        ASSERT_TRUE(game_.StepUntil([] { return Board()->InputReady(); }, 20));
        ASSERT_NE(Kit(), nullptr) << "the game runs on the desktop kit";
    }
    void TearDown() override {
        // Runs while game_ is still alive, since the fixture's members are destroyed after
        // TearDown. A test that stopped early may have no manager or no level session, so both are
        // checked before stopping.
        if (GameManager* manager = GameManager::I())
            if (GameManager::CurrentLevelSession()) manager->StopGame();
        GameAds::Reset();
    }
    static void Online(bool on) {
        // Starts from the overrides in force and changes the reachability alone, so other device
        // overrides are kept.
        engine::DeviceOverrides o = engine::Device::Overrides();
        o.reachability = on ? engine::NetworkReachability::ViaLocalArea : engine::NetworkReachability::NotReachable;
        engine::Device::SetOverrides(o);
    }
    static LevelManager* Board() { return LevelManager::I(); }
    static kits::DesktopAdKit* Kit() { return testsupport::HouseAdKit(); }
    bool WaitAdvert(kits::AdFormat format) {
        // An advert of another format does not count. The format is captured by value, and running
        // out of time gives false, which the tests assert on.
        return game_.StepUntil([format] { return Kit()->ShowingFormat() == format; }, 10);
    }
    bool WaitReady() {
        // Waits for both fullscreen kinds, whichever the test needs; the banner is not part of it.
        return game_.StepUntil([] { return GameAds::IsRewardAvailable({}) && AdsManager::I()->IsInterstitialAvailabie(); }, 15);
    }
    // Writes the picture under docs/ when ZEP_DOC_PICTURES names the repository (to refresh them).
    void Picture(const char* name) {
        if (const char* root = std::getenv("ZEP_DOC_PICTURES")) game_.Screenshot(std::string(root) + "/docs/" + name);
    }
    // Reads the log from its start on every call, so the result covers the whole test so far, in
    // the order written: back() is the newest event, and a test interested in later events
    // compares counts. Only the parameters are returned. A file that cannot be opened gives an
    // empty list, while a line that is not valid JSON throws and fails the test.
    std::vector<nlohmann::json> Events(const std::string& name) const {
        std::vector<nlohmann::json> found;
        std::ifstream in(game_.DataFolder() / "analytics" / "events.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty()) continue;
            auto e = nlohmann::json::parse(line);
            if (e["name"] == name) found.push_back(e["params"]);
        }
        return found;
    }
    // Away for that much real time (the game keeps its clocks going meanwhile), then back.
    void Away(double seconds) {
        game_.Pause(true);
        game_.StepSeconds(seconds);
        game_.Pause(false);
        // One step after the return, so the game runs a frame unpaused before the caller looks.
        game_.Step();
    }
    InGameMenu* Hud() const { return CanvasManager::GetMenuAs<InGameMenu>(std::string(GlobalInfo::UIMenuInGame)); }

    testsupport::GameHarness game_{WithHouseAdverts()};
};

TEST_F(AdvertsInGameTest, ALostLevelContinuesByARewardedAdvertAndAWonLevelEndsWithAnInterstitial) {
    ASSERT_TRUE(WaitReady());
    LevelManager* board = Board();
    // The loss is staged by emptying the moves and calling the flow directly, with no shots
    // played. The count starts at 0, so the 3 moves expected below come from the advert alone.
    board->MoveLeft = 0;
    board->Flow().OnOutOfMoves(*board);
    ASSERT_TRUE(game_.StepUntil([this] { return game_.ReferenceCentreOf("Popup/OutOfBubblesPopup", "ButtonAds").has_value(); }, 5));
    game_.StepSeconds(1);
    Picture("ads-three-moves-offer.png");
    ASSERT_TRUE(game_.TapNamed("Popup/OutOfBubblesPopup", "ButtonAds"));
    ASSERT_TRUE(WaitAdvert(kits::AdFormat::Rewarded));
    game_.StepSeconds(0.5);
    // More than a second of advert in all must pass before the reward: half a second has gone and
    // over half a second is left.
    EXPECT_GT(Kit()->RewardSecondsLeft(), 0.5);
    Picture("ads-rewarded.png");
    // The game under it is quiet and takes no touches while the advert is up.
    EXPECT_TRUE(GameAds::IsFullscreenAdShowing());
    // Closing before the countdown reaches zero would count as a skip and pay nothing.
    ASSERT_TRUE(game_.StepUntil([] { return Kit()->RewardSecondsLeft() == 0; }, 5));
    game_.StepSeconds(0.2);
    game_.Tap(kAdvertClose);
    ASSERT_TRUE(game_.StepUntil([this] { return !game_.Screen("Popup/OutOfBubblesPopup"); }, 5));
    EXPECT_FALSE(Kit()->Showing());
    EXPECT_EQ(board->MoveLeft, 3);
    EXPECT_EQ(AdsManager::I()->GetRewardAdsViewNumber(), 1);
    // Every rewarded outcome is followed up in the player's evaluation.
    EXPECT_EQ(EvaluateUserManager::I()->Record()->TotalAdsRewardView, 1);
    auto impressions = Events("ADS_REWARD_IMPRESSION");
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_EQ(impressions[0]["location"], "OutOfMove");
    EXPECT_EQ(impressions[0]["type"], "get_3_moves");

    // Interstitials between levels start at level 6. Level 7 is won; the level before it was
    // short, so this transition shows one.
    GameManager::RequestedLevelIndex = 6;
    // StartGame loads the requested index, which counts from zero: 6 is level 7, and the
    // transition after the win leads to index 7.
    GameManager::I()->StartGame();
    ASSERT_TRUE(game_.StepUntil([] { return Board()->InputReady(); }, 10));
    board->Flow().OnLevelComplete(*board);
    ASSERT_TRUE(game_.StepUntil(
        [] {
            // The cast gives null while the popup is not up, so the wait goes on until it exists
            // and shows its buttons.
            auto* p = dynamic_cast<CompletePopup*>(CanvasManager::GetMenu(std::string(GlobalInfo::UICompletePopup)));
            return p && p->ButtonsShown();
        },
        30));
    // Set before the tap, because tapping ButtonNext is what starts the transition that asks for
    // the interstitial.
    GameAds::sIsForceShowAdsInter = true;
    ASSERT_TRUE(game_.TapNamed(std::string(GlobalInfo::UICompletePopup), "ButtonNext"));
    ASSERT_TRUE(WaitAdvert(kits::AdFormat::Interstitial));
    game_.StepSeconds(0.7);
    Picture("ads-interstitial.png");
    EXPECT_EQ(Board()->LevelIndex, 6) << "the next level waits for the advert";
    game_.Tap(kAdvertClose);
    ASSERT_TRUE(game_.StepUntil([] { return Board()->LevelIndex == 7 && Board()->IsPlaying; }, 10));
    auto requests = Events("ADS_INTERSTITIAL_REQUEST");
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back()["location"], "win_next");
}

// Follows one offer through three outcomes: watched to the end it pays and hides the button,
// skipped it pays nothing and stays, and a new level load hides it again.
TEST_F(AdvertsInGameTest, TheThreeMovesButtonPaysThreeMovesAndEveryLevelLoadHidesIt) {
    ASSERT_TRUE(WaitReady());
    InGameMenu* hud = Hud();
    ASSERT_NE(hud, nullptr);
    // A known starting count: 6 moves plus the 3 paid gives the 9 awaited below.
    Board()->MoveLeft = 6;
    hud->ShowThreeMovesButton();
    game_.Step(2);
    ASSERT_TRUE(game_.TapNamed(std::string(GlobalInfo::UIMenuInGame), "ThreeMoves"));
    ASSERT_TRUE(WaitAdvert(kits::AdFormat::Rewarded));
    ASSERT_TRUE(game_.StepUntil([] { return Kit()->RewardSecondsLeft() == 0; }, 5));
    game_.StepSeconds(0.2);
    game_.Tap(kAdvertClose);
    ASSERT_TRUE(game_.StepUntil([] { return Board()->MoveLeft == 9; }, 5));
    EXPECT_FALSE(hud->ThreeMovesButton->ActiveSelf());
    auto impressions = Events("ADS_REWARD_IMPRESSION");
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_EQ(impressions[0]["location"], "add_3_move");
    EXPECT_EQ(impressions[0]["type"], "move_left");

    // A skipped advert pays nothing.
    hud->ShowThreeMovesButton();
    game_.Step(2);
    // The second tap waits until a rewarded advert is available again after the first showing.
    ASSERT_TRUE(game_.StepUntil([] { return GameAds::IsRewardAvailable({}); }, 10));
    ASSERT_TRUE(game_.TapNamed(std::string(GlobalInfo::UIMenuInGame), "ThreeMoves"));
    ASSERT_TRUE(WaitAdvert(kits::AdFormat::Rewarded));
    // Short enough to be a skip, since the countdown still has time left after 0.3 seconds.
    game_.StepSeconds(0.3);
    game_.Tap(kAdvertClose);
    // Gives a late payout time to arrive, so the unchanged 9 means that none came.
    game_.StepSeconds(2);
    EXPECT_EQ(Board()->MoveLeft, 9);
    EXPECT_TRUE(hud->ThreeMovesButton->ActiveSelf());
    EXPECT_EQ(Events("ADS_REWARD_SKIP").size(), 1u);

    // The level is played again on the same cached display: the offer is gone until earned.
    GameManager::RequestedLevelIndex = Board()->LevelIndex;
    // The button was still showing after the skip, so it is this load that has to hide it. The hud
    // pointer is used across the reload because the display is kept.
    GameManager::I()->StartGame();
    game_.Step(2);
    EXPECT_FALSE(hud->ThreeMovesButton->ActiveSelf());
}

TEST_F(AdvertsInGameTest, AReturnAfterFortySixSecondsAwayShowsTheReturnAdvertUnlessTheRemoteSwitchIsOff) {
    ASSERT_TRUE(WaitReady());
    Away(46);
    ASSERT_TRUE(WaitAdvert(kits::AdFormat::Interstitial));
    auto requests = Events("ADS_INTERSTITIAL_REQUEST");
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back()["location"], "interrupt");
    game_.StepSeconds(0.7);
    game_.Tap(kAdvertClose);
    ASSERT_TRUE(game_.StepUntil([] { return !Kit()->Showing(); }, 3));

    // The remote switch turns the return advert off.
    GameRemoteConfig* remote = GameRemoteConfig::I();
    remote->SetData(R"({"AdsInterControl":"back;on;0;interrupt;on;0"})");
    // The new settings are handed over as text and then taken in by this call. The assertion after
    // it makes sure the switch reads as off before the second absence is tried.
    remote->OnAllDataLoaded();
    ASSERT_FALSE(remote->IsShowAdsInterrupt());
    // Adverts must be ready again first, or the second return could show nothing merely because
    // nothing was loaded.
    ASSERT_TRUE(WaitReady());
    // The log still holds the request from the first return, so the check is that the count does
    // not grow.
    const std::size_t before = Events("ADS_INTERSTITIAL_REQUEST").size();
    Away(46);
    game_.StepSeconds(3);
    EXPECT_FALSE(Kit()->Showing());
    EXPECT_EQ(Events("ADS_INTERSTITIAL_REQUEST").size(), before);
}

TEST_F(AdvertsInGameTest, StartUpRunsTheRequestLoopsAndEachLoadIsReported) {
    EXPECT_TRUE(GameAds::Adapter()->ThreadsStarted());
    // The kit knows the player by the installation's analytics identifier.
    ASSERT_FALSE(TrackingManager::I()->FirebaseID().empty());
    EXPECT_EQ(Kit()->UserId(), TrackingManager::I()->FirebaseID());
    ASSERT_TRUE(WaitReady());
    game_.StepSeconds(1);
    for (const char* name : {"ADS_REWARDEDVIDEO_DOWNLOAD", "ADS_INTERSTITIAL_DOWNLOAD", "ADS_BANNER_DOWNLOAD"}) {
        auto downloads = Events(name);
        // One download event for each format, with a load time of about half a second: 0.47 passes
        // and 0.6 fails.
        ASSERT_EQ(downloads.size(), 1u) << name;
        EXPECT_NEAR(downloads[0]["value"].get<double>(), 0.5, 0.05) << name;
    }
}

TEST_F(AdvertsInGameTest, TheBoardShowsTheBannerAtLevelLoadUntilAdvertsAreRemoved) {
    ASSERT_TRUE(game_.StepUntil([] { return Kit()->BannerVisible(); }, 10)) << "the level started with the banner on";
    game_.Step(2);
    Picture("ads-banner.png");
    AdsManager::I()->PurchaseRemoveAds();
    // Takes down the banner already on screen; the level is then started again to check that a
    // load does not bring it back after the purchase.
    AdsManager::I()->HideBanner();
    GameManager::RequestedLevelIndex = Board()->LevelIndex;
    GameManager::I()->StartGame();
    game_.StepSeconds(1);
    EXPECT_FALSE(Kit()->BannerVisible());
    // Rewarded adverts keep working after the purchase; interstitials do not.
    std::optional<bool> inter;
    // The optional tells a refusal from a callback that never ran: an empty one does not equal
    // false. No frame is stepped in between, so the refusal has to arrive before ShowInterAds
    // returns.
    GameAds::ShowInterAds([&](bool ok) { inter = ok; }, "win_quit");
    EXPECT_EQ(inter, false);
    EXPECT_TRUE(GameAds::IsRewardAvailable({}));
}

TEST_F(AdvertsInGameTest, ConsumedOfferwallCreditsAreReported) {
    AdsManager* ads = AdsManager::I();
    // Keys and values are parallel lists: 5 Credits and 0 Gems. Only the currency with something
    // to consume is reported, hence the single claim of 5 Credits.
    ads->SetData(R"({"RemoveAds":false,"RewardAdsViewed":0,"UseInterstitialForReward":false,)"
                 R"("TotalOfferwallCreditRewarded":{"_keys":["Credits","Gems"],"_values":[5,0]},"AdsDownloadTimeout":-1})");
    ads->onConsumeAllOfferwallReward();
    game_.Step(2);
    auto claims = Events("ADS_OFFERWALL_CLAIM");
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0]["type"], "Credits");
    EXPECT_EQ(claims[0]["value"], 5);
    // Consuming empties the stored balance, and the record must then be marked as changed.
    EXPECT_EQ(ads->Record()->TotalOfferwallCreditRewarded.Get("Credits"), 0);
    EXPECT_TRUE(ads->DataChanged());
}

}  // namespace
}  // namespace game
