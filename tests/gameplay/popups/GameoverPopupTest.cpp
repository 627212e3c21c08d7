// The game over popup over a real level: made hidden at start-up, set up for the level just lost
// (title, saved stars, tutorial milestone), Retry starting the same level again with or without
// the interstitial, and Quit going home with nothing of the level left running.

#include "tests/support/LevelPopupHarness.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "framework/widgets/OutlinedText.h"
#include "gameplay/ui/popups/GameoverPopup.h"

using namespace game;
using testsupport::LevelPopupTest;

namespace {

class GameoverPopupTest : public LevelPopupTest {
protected:
    GameoverPopup* Over() const { return ShownAs<GameoverPopup>(GlobalInfo::UIGameoverPopup); }
    // The level is lost with no continue taken.
    GameoverPopup* LoseLevel() {
        Flow()->ShowGameover();
        game_.Step(2);
        return Over();
    }
    void StartLevel(int index) {
        GameManager::I()->StopGame();
        GameManager::RequestedLevelIndex = index;
        GameManager::I()->StartGame();
        ASSERT_TRUE(game_.StepUntil([] { return Board()->CanPlay && Board()->IsPlaying; }, 20));
    }
};

TEST_F(GameoverPopupTest, MadeAheadOfTimeAndHidden) {
    EXPECT_EQ(Over(), nullptr);
    auto* cached = CanvasManager::GetMenuAs<GameoverPopup>(std::string(GlobalInfo::UIGameoverPopup));
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->LevelView(), 0);  // the hidden opening set nothing up
}

TEST_F(GameoverPopupTest, ShowsTheLevelAndItsSavedStars) {
    Data().Data.Levels[0].Stars = 2;
    GameoverPopup* over = LoseLevel();
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->LevelView(), 1);
    EXPECT_EQ(over->StarsShown(), 2);
    EXPECT_EQ(over->TextTitle.Get()->GetText(), "Level 1");
    EXPECT_FALSE(over->TextSpecialLevelName.Get()->ActiveSelf());
    EXPECT_FALSE(over->RemoveAdsPanel.Get()->ActiveSelf());
    // The back key does nothing here.
    game_.PressKey(engine::Key::Escape);
    game_.Step(2);
    EXPECT_EQ(Over(), over);
}

TEST_F(GameoverPopupTest, RetryStartsTheSameLevelAgain) {
    // Below the interstitial start level Retry goes straight on; from it, after the advert.
    struct Case {
        int levelIndex;
        bool advertFirst;
    } cases[] = {{0, false}, {6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelIndex);
        StartLevel(c.levelIndex);
        // Past the pacing's play time, so the advert rules ask for one.
        GameAds::PlayTime = [] { return 500.0f; };
        ads_->HoldAnswers(true);
        ads_->shown.clear();
        GameoverPopup* over = LoseLevel();
        ASSERT_NE(over, nullptr);
        const int starts = GameManager::StartGameCount();
        over->ButtonRetry.Get()->Click();
        if (c.advertFirst) {
            ASSERT_EQ(ads_->shown, std::vector<std::string>{"inter:lose_replay"});
            EXPECT_EQ(GameManager::StartGameCount(), starts);
            over->ButtonRetry.Get()->Click();  // the buttons wait for the advert
            over->ButtonQuit.Get()->Click();
            ads_->AnswerNext(true);
        } else {
            EXPECT_TRUE(ads_->shown.empty());
        }
        game_.Step(3);
        EXPECT_EQ(GameManager::StartGameCount(), starts + 1);
        ASSERT_NE(Flow(), nullptr);
        EXPECT_EQ(Flow()->LastResult(), LevelFlow::Result::None);
        EXPECT_EQ(Board()->LevelIndex, c.levelIndex);
        EXPECT_EQ(Over(), nullptr);
        EXPECT_EQ(Shown(GlobalInfo::UIMenuMain), nullptr);
        EXPECT_TRUE(Board()->IsPlaying);
        ASSERT_TRUE(game_.StepUntil([] { return Board()->InputReady(); }, 20));
        ads_->HoldAnswers(false);
    }
    GameAds::PlayTime = [] { return LevelTrackingBridge::LastPlayTime; };
}

TEST_F(GameoverPopupTest, QuitGoesHomeWithNothingRunning) {
    GameoverPopup* over = LoseLevel();
    ASSERT_NE(over, nullptr);
    over->ButtonQuit.Get()->Click();
    game_.Step(3);
    EXPECT_EQ(ads_->shown, std::vector<std::string>{"inter:lose_quit"});
    EXPECT_EQ(Over(), nullptr);
    EXPECT_EQ(GameManager::CurrentLevelSession(), nullptr);
    EXPECT_NE(Shown(GlobalInfo::UIMenuMain), nullptr);
    EXPECT_EQ(Shown(GlobalInfo::UIMenuInGame), nullptr);
    EXPECT_FALSE(Board()->IsPlaying);
    EXPECT_FALSE(Board()->CanPlay);
}

TEST_F(GameoverPopupTest, LosingLevelThreeForTheFirstTimeMarksTheTutorialEnd) {
    Data().Data.MaxLevelPlayed = 2;
    Data().Data.LastLevelPlayed = 2;
    Data().Data.IsTrackEndTutorialLevel3 = false;
    ASSERT_NE(LoseLevel(), nullptr);
    EXPECT_TRUE(Data().Data.IsTrackEndTutorialLevel3);
    EXPECT_TRUE(Data().DataChanged());
}

}  // namespace
