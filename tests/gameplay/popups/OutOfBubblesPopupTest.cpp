// The out-of-moves offer over a real level: the coin continue at and below its price, the two
// offers with their advert moves from the remote values and game over the third time, the
// advert continue (granted once, and never leaving the buttons locked), and giving up.

#include "tests/support/LevelPopupHarness.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "framework/widgets/OutlinedText.h"
#include "gameplay/ui/InGameMenu.h"
#include "gameplay/ui/popups/GameoverPopup.h"
#include "gameplay/ui/popups/OutOfBubblesPopup.h"
#include "services/remoteconfig/GameRemoteConfig.h"

using namespace game;
using testsupport::LevelPopupTest;

namespace {

class OutOfBubblesPopupTest : public LevelPopupTest {
protected:
    OutOfBubblesPopup* Offer() const { return ShownAs<OutOfBubblesPopup>(GlobalInfo::UIOutOfBubblesPopup); }
    OutOfBubblesPopup* OpenOffer() {
        RunOutOfMoves();
        return Offer();
    }
    static void SetRemoteOutOfMove(const std::string& text) {
        GameRemoteConfig* remote = GameRemoteConfig::I();
        remote->SetData(R"({"OutOfMove":")" + text + R"("})");
        remote->OnAllDataLoaded();
    }
    static bool Interactable(const engine::Handle<engine::ui::Button>& b) { return b.Get() && b.Get()->Interactable(); }
};

TEST_F(OutOfBubblesPopupTest, CoinContinueNeedsTheWholePrice) {
    ASSERT_EQ(OutOfBubblesPopup::kContinueCoinPrice, 150);
    struct Case {
        int coins;
        bool continues;
    } cases[] = {{149, false}, {150, true}, {1000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        Data().SetCoin(c.coins);
        const int lasers = Booster(BoosterType::Laser);
        // Short of coins, the free coins are offered first; that screen is still to come too.
        engine::LogCapture log;
        OutOfBubblesPopup* offer = OpenOffer();
        ASSERT_NE(offer, nullptr);
        EXPECT_FALSE(Board()->IsPlaying);
        EXPECT_FALSE(offer->ObjNotice.Get()->ActiveSelf());
        offer->ButtonPlayOn.Get()->Click();
        game_.Step(2);
        // The shop is still to come: the offer says the coins are short, and that is no fault.
        EXPECT_EQ(offer->ObjNotice.Get()->ActiveSelf(), !c.continues);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << (log.Lines().empty() ? "" : log.Lines().back().text);
        if (c.continues) {
            EXPECT_EQ(Data().Coin(), c.coins - 150);
            EXPECT_EQ(Board()->MoveLeft, OutOfBubblesPopup::kContinueMoves);
            EXPECT_EQ(Booster(BoosterType::Laser), lasers + 1);
            EXPECT_TRUE(Board()->IsPlaying);
            EXPECT_EQ(Offer(), nullptr);
            EXPECT_EQ(Flow()->Record().moveBuyCoin, OutOfBubblesPopup::kContinueMoves);
        } else {
            // The offer waits, nothing was taken.
            EXPECT_EQ(Data().Coin(), c.coins);
            EXPECT_EQ(Board()->MoveLeft, 0);
            EXPECT_EQ(Booster(BoosterType::Laser), lasers);
            EXPECT_EQ(Offer(), offer);
            EXPECT_FALSE(Board()->IsPlaying);
            EXPECT_TRUE(Interactable(offer->ButtonPlayOn));
            // With the coins now there, the same offer sells.
            Data().SetCoin(150);
            offer->ButtonPlayOn.Get()->Click();
            game_.Step(2);
            EXPECT_EQ(Data().Coin(), 0);
            EXPECT_EQ(Board()->MoveLeft, OutOfBubblesPopup::kContinueMoves);
            // A level offers two continues; this one is spent, so start the next case afresh.
        }
        GameManager::I()->StopGame();
        GameManager::RequestedLevelIndex = 0;
        GameManager::I()->StartGame();
        ASSERT_TRUE(game_.StepUntil([] { return Board()->CanPlay && Board()->IsPlaying; }, 20));
    }
}

TEST_F(OutOfBubblesPopupTest, TwoOffersWithTheirRemoteMovesThenGameOver) {
    struct Case {
        const char* remote;
        int first, second;
    };
    // No remote value first: the built-in numbers. A value of no moves or fewer falls back to them.
    const Case cases[] = {{"", 3, 2}, {"4;7", 4, 7}, {"-2;0", 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote);
        if (*c.remote) SetRemoteOutOfMove(c.remote);
        Data().SetCoin(500);
        OutOfBubblesPopup* offer = OpenOffer();
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->OfferNumber(), 1);
        EXPECT_EQ(offer->amountMoveAds, c.first);
        EXPECT_NE(offer->TextAds.Get()->GetText().find(std::to_string(c.first)), std::string::npos)
            << offer->TextAds.Get()->GetText();
        offer->ButtonPlayOn.Get()->Click();
        game_.Step(2);
        ASSERT_TRUE(Board()->IsPlaying);

        offer = OpenOffer();
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->OfferNumber(), 2);
        EXPECT_EQ(offer->amountMoveAds, c.second);
        EXPECT_NE(offer->TextAds.Get()->GetText().find(std::to_string(c.second)), std::string::npos);
        offer->ButtonAds.Get()->Click();
        game_.Step(2);
        EXPECT_EQ(Board()->MoveLeft, c.second);
        EXPECT_EQ(Flow()->Record().moveBuyAds, c.second);
        ASSERT_TRUE(Board()->IsPlaying);

        // The third time: no offer, the level is lost.
        RunOutOfMoves();
        EXPECT_EQ(Offer(), nullptr);
        EXPECT_EQ(Flow()->LastResult(), LevelFlow::Result::Lost);
        auto* over = ShownAs<GameoverPopup>(GlobalInfo::UIGameoverPopup);
        ASSERT_NE(over, nullptr);
        EXPECT_EQ(over->LevelView(), 1);
        CanvasManager::Pop(std::string(GlobalInfo::UIGameoverPopup));
        GameManager::I()->StopGame();
        GameManager::RequestedLevelIndex = 0;
        GameManager::I()->StartGame();
        ASSERT_TRUE(game_.StepUntil([] { return Board()->CanPlay && Board()->IsPlaying; }, 20));
    }
}

TEST_F(OutOfBubblesPopupTest, AdvertButtonComesBackWhenNoAdvertShows) {
    OutOfBubblesPopup* offer = OpenOffer();
    ASSERT_NE(offer, nullptr);

    // None ready: the notice shows, the advert layer never answers, the buttons stay usable.
    ads_->rewardedReady = false;
    offer->ButtonAds.Get()->Click();
    game_.Step(2);
    EXPECT_NE(Shown(GlobalInfo::UINotifyAdsPopup), nullptr);
    EXPECT_FALSE(offer->IsWaitingForAdvert());
    EXPECT_TRUE(Interactable(offer->ButtonAds) && Interactable(offer->ButtonPlayOn) && Interactable(offer->ButtonQuit));
    EXPECT_EQ(Board()->MoveLeft, 0);
    game_.PressKey(engine::Key::Escape);  // closes the notice, not the offer
    game_.Step(2);
    EXPECT_EQ(Shown(GlobalInfo::UINotifyAdsPopup), nullptr);
    EXPECT_EQ(Offer(), offer);

    // Offline: the no-network notice and an answer at once; still usable.
    SetOnline(false);
    offer->ButtonAds.Get()->Click();
    game_.Step(2);
    EXPECT_NE(Shown(GlobalInfo::UINoNetworkPopup), nullptr);
    EXPECT_TRUE(Interactable(offer->ButtonAds));
    CanvasManager::Pop(std::string(GlobalInfo::UINoNetworkPopup));
    SetOnline(true);

    // An advert that is refused: the buttons wait for it, then come back.
    ads_->rewardedReady = true;
    ads_->HoldAnswers(true);
    offer->ButtonAds.Get()->Click();
    EXPECT_TRUE(offer->IsWaitingForAdvert());
    EXPECT_FALSE(Interactable(offer->ButtonPlayOn));
    offer->ButtonQuit.Get()->Click();  // ignored while the advert plays
    EXPECT_EQ(Offer(), offer);
    ads_->AnswerNext(false);
    EXPECT_FALSE(offer->IsWaitingForAdvert());
    EXPECT_TRUE(Interactable(offer->ButtonAds));
    EXPECT_EQ(Board()->MoveLeft, 0);

    // An advert watched to the end: one continue, whatever else arrives.
    auto* menu = CanvasManager::GetMenuAs<InGameMenu>(std::string(GlobalInfo::UIMenuInGame));
    ASSERT_NE(menu, nullptr);
    menu->ShowThreeMovesButton();
    offer->ButtonAds.Get()->Click();
    ASSERT_EQ(ads_->waiting.size(), 1u);
    auto done = ads_->waiting.front();
    ads_->AnswerNext(true);
    done(true);  // a network that answers twice
    game_.Step(2);
    EXPECT_EQ(Board()->MoveLeft, offer->amountMoveAds);
    EXPECT_EQ(Flow()->Record().moveBuyAdsNum, 1);
    EXPECT_EQ(Offer(), nullptr);
    EXPECT_TRUE(Board()->IsPlaying);
    EXPECT_FALSE(menu->IsBannerShown("ThreeMoves"));
}

TEST_F(OutOfBubblesPopupTest, GivingUpLosesTheLevelAndTheBackKeyDoesNothing) {
    Data().SetCoin(300);
    OutOfBubblesPopup* offer = OpenOffer();
    ASSERT_NE(offer, nullptr);
    game_.PressKey(engine::Key::Escape);
    game_.Step(2);
    EXPECT_EQ(Offer(), offer);
    EXPECT_EQ(Flow()->LastResult(), LevelFlow::Result::None);

    offer->ButtonQuit.Get()->Click();
    game_.Step(2);
    EXPECT_EQ(Offer(), nullptr);
    EXPECT_EQ(Flow()->LastResult(), LevelFlow::Result::Lost);
    EXPECT_NE(Shown(GlobalInfo::UIGameoverPopup), nullptr);
    EXPECT_EQ(Data().Coin(), 300);
    EXPECT_FALSE(Board()->IsPlaying);
}

}  // namespace
