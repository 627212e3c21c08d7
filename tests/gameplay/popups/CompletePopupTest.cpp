// The level complete popup in the real game: what a first win and a replay record, the gift
// of a full experience bar, Next / Replay / Home acting once, the 25-coin advert in every way a
// rewarded request can end, and the special-level claim.

#include "tests/gameplay/popups/CompletePopupsTestSupport.h"

#include "state/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/widgets/OutlinedText.h"
#include "gameplay/ui/popups/CompleteGiftPopup.h"
#include "services/tracking/GameTracking.h"

#include <gtest/gtest.h>

using namespace game;
using completetest::PopupGameTest;

namespace {

// A save without a chest record counts as 0, so the tests can compare before and after without
// caring whether the record exists yet.
int LevelChest(const GameData& d) { return d.Data.LevelChest ? d.Data.LevelChest->Current : 0; }
int StarChest(const GameData& d) { return d.Data.StarChest ? d.Data.StarChest->Current : 0; }
// A booster without saved data counts as none in stock.
int Stock(GameData& d, BoosterType t) {
    BoosterDataSave* b = d.GetBoosterDataSave(t);
    return b ? b->Amount : 0;
}
// A handle whose object is gone also gives false, so a negative check alone does not prove that
// the object exists.
bool Active(const engine::Handle<engine::GameObject>& h) { return h.Get() && h.Get()->ActiveSelf(); }
// A button is a component; the active flag that counts is the one of its game object.
bool Active(const engine::Handle<engine::ui::Button>& h) { return h.Get() && h.Get()->gameObject()->ActiveSelf(); }

// The argument is the level index from 0. Indices 0 to 3 fill the bar in quarters, and after that
// every eight levels fill it in eighths, so index 12 starts again at 0.125.
TEST(CompletePopupRulesTest, ExperienceFillsEveryFourThenEveryEightLevels) {
    const float expected[] = {0.25f, 0.5f, 0.75f, 1.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1.0f, 0.125f};
    for (int i = 0; i < 13; ++i) EXPECT_FLOAT_EQ(CompletePopup::ExpAfterLevel(i), expected[i]) << i;
    // (19 - 4) % 8 is 7, the eighth and last step of its round, so the bar is full.
    EXPECT_FLOAT_EQ(CompletePopup::ExpAfterLevel(19), 1.0f);
    EXPECT_FLOAT_EQ(CompletePopup::ExpStep(3), 0.25f);
    EXPECT_FLOAT_EQ(CompletePopup::ExpStep(4), 0.125f);
}

// The unlock value is a level number from 1 and the won value an index from 0: Bomb unlocks at 2
// and arrives with index 1. With the new UI, Rainbow comes one level earlier, at index 10 instead
// of 11, while Bomb and Laser keep their level.
TEST(CompletePopupRulesTest, BoosterGiftsArriveAtTheirUnlockLevel) {
    const int bomb = int(BoosterType::Bomb), rainbow = int(BoosterType::Rainbow), laser = int(BoosterType::Laser);
    struct Case {
        int type, unlock, won;
        bool newUi, gift;
    } cases[] = {
        {bomb, 2, 1, false, true},    {bomb, 2, 1, true, true},       {laser, 6, 5, true, true},
        {rainbow, 12, 11, false, true}, {rainbow, 12, 11, true, false}, {rainbow, 12, 10, true, true},
        {rainbow, 12, 10, false, false}, {bomb, 2, 0, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompletePopup::GivesBoosterGift(c.type, c.unlock, c.won, c.newUi), c.gift)
            << c.type << " " << c.unlock << " " << c.won << " " << c.newUi;
}

TEST(CompletePopupRulesTest, TutorialStepsAndScoreText) {
    using S = GameTracking::eTutorialStep;
    // Here the argument is the level number from 1, not the index, and the step is named after the
    // level that follows.
    EXPECT_EQ(CompletePopup::TutorialStepFor(1), S::NextLevel2);
    EXPECT_EQ(CompletePopup::TutorialStepFor(6), S::NextLevel7);
    EXPECT_EQ(CompletePopup::TutorialStepFor(19), S::NextLevel20);
    // Not every level has a step; for level 5 the result is empty and nothing should be tracked.
    EXPECT_FALSE(CompletePopup::TutorialStepFor(5));
    EXPECT_EQ(CompletePopup::FormatScore(0), "0");
    EXPECT_EQ(CompletePopup::FormatScore(999), "999");
    EXPECT_EQ(CompletePopup::FormatScore(12345), "12,345");
    EXPECT_EQ(CompletePopup::FormatScore(1234567), "1,234,567");
}

// Pushing the popup without a result must not count as a win. The level index and the score are
// set so that any recording would show, in level 4 or in the unlocked level 5.
TEST_F(PopupGameTest, PreparingPushRecordsNothing) {
    board_->LevelIndex = 4;
    LevelManager::SetScore(5000);
    auto* p = CanvasManager::PushAs<CompletePopup>(std::string(GlobalInfo::UICompletePopup));
    ASSERT_NE(p, nullptr);
    // Leaves time for anything delayed or animated to run before the checks.
    game_.StepSeconds(2);
    EXPECT_FALSE(data_->Data.Levels[5].IsUnlocked);
    EXPECT_EQ(data_->Data.Levels[4].Score, 0);
    EXPECT_FALSE(p->ButtonsShown());
}

// The same level is won three times: first for the record, then with a better score and then with
// a worse one. The later wins depend on the state the earlier ones leave behind.
TEST_F(PopupGameTest, FirstWinRecordsEverythingAndAReplayOnlyImproves) {
    // Starts at step 3 so that the first win visibly moves it to 4; the replays must then leave it
    // at 4.
    engine::PreferenceStore::Main().SetInt(GameTracking::TUTORIAL_STEP_PREFS, 3);
    const int chestBefore = LevelChest(*data_), starChestBefore = StarChest(*data_);
    const int bombBefore = Stock(*data_, BoosterType::Bomb);

    // Level 2 won the first time: stars, score, the next level, the Bomb gift, the bar, chests,
    // the tutorial step after level 2 (NextLevel3).
    CompletePopup* p = ShowWin(1, 2500);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isNewUnlock);
    EXPECT_EQ(data_->Data.Levels[1].Stars, 2);
    EXPECT_EQ(data_->Data.Levels[1].Score, 2500);
    EXPECT_TRUE(data_->Data.Levels[2].IsUnlocked);
    // The index of the level just unlocked, not of the one that was won.
    EXPECT_EQ(data_->LastLevelPlayed(), 2);
    EXPECT_FLOAT_EQ(data_->Exp(), 0.5f);
    // The level chest counts one for each new win, while the star chest below grows by the stars
    // earned, two here.
    EXPECT_EQ(LevelChest(*data_), chestBefore + 1);
    EXPECT_EQ(StarChest(*data_), starChestBefore + 2);
    EXPECT_EQ(Stock(*data_, BoosterType::Bomb), bombBefore + 2);
    EXPECT_EQ(engine::PreferenceStore::Main().GetInt(GameTracking::TUTORIAL_STEP_PREFS), 4);
    EXPECT_EQ(p->TextScore.Get()->GetText(), "2,500");
    // The bar starts from the value before this level and fills up during the star run.
    EXPECT_FLOAT_EQ(p->ImgProgressBar.Get()->FillAmount(), 0.25f);
    // The buttons stay hidden during the star run, so the player cannot leave before the result
    // has been shown.
    EXPECT_FALSE(Active(p->Group1));
    EXPECT_FALSE(Active(p->ButtonReplay));
    ASSERT_TRUE(WaitButtons(p));
    EXPECT_FLOAT_EQ(p->ImgProgressBar.Get()->FillAmount(), 0.5f);
    EXPECT_EQ(p->Stars[0].Get()->CurrentState(), "Star On");
    EXPECT_EQ(p->Stars[1].Get()->CurrentState(), "Star On");
    EXPECT_EQ(p->Stars[2].Get()->CurrentState(), "Star Off");
    EXPECT_TRUE(Active(p->Group1) && Active(p->ButtonReplay) && Active(p->ButtonQuit));
    // The bar stands at one half, and only a full bar opens the gift.
    EXPECT_EQ(Gift(), nullptr);
    p->Pop();

    // Replays: only higher stars or a higher score count; nothing else is given again.
    struct Replay {
        int score, stars, best;
        bool badge;
    } replays[] = {{3600, 3, 3600, true}, {200, 3, 3600, false}};
    for (const Replay& r : replays) {
        // Read again before each replay, so each one is compared with the state right before it.
        const float exp = data_->Exp();
        const int chest = LevelChest(*data_), bombs = Stock(*data_, BoosterType::Bomb);
        p = ShowWin(1, r.score);
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->isNewUnlock) << r.score;
        EXPECT_EQ(data_->Data.Levels[1].Stars, r.stars) << r.score;
        EXPECT_EQ(data_->Data.Levels[1].Score, r.best) << r.score;
        EXPECT_EQ(Active(p->ObjNewHighScore), r.badge) << r.score;
        // Index 2 is already open from the first win, so index 3 is the one that would reveal a
        // wrong extra unlock.
        EXPECT_FALSE(data_->Data.Levels[3].IsUnlocked);
        EXPECT_EQ(data_->LastLevelPlayed(), 2);
        EXPECT_FLOAT_EQ(data_->Exp(), exp);
        EXPECT_EQ(LevelChest(*data_), chest);
        EXPECT_EQ(Stock(*data_, BoosterType::Bomb), bombs);
        EXPECT_EQ(engine::PreferenceStore::Main().GetInt(GameTracking::TUTORIAL_STEP_PREFS), 4);
        ASSERT_TRUE(WaitButtons(p));
        // The stored bar less one step, without animation.
        EXPECT_FLOAT_EQ(p->ImgProgressBar.Get()->FillAmount(), exp - 0.25f);
        p->Pop();
    }
}

TEST_F(PopupGameTest, TheWinThatFillsTheBarOpensTheGiftOnce) {
    const int coins = data_->Coin();
    // Index 3 completes the first round of four quarters.
    CompletePopup* p = ShowWin(3, 1500);  // level 4: the bar is full
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(data_->Exp(), 1.0f);
    ASSERT_TRUE(WaitButtons(p));
    // The cast also checks that the open screen really is the gift popup; any other type gives
    // null.
    auto* gift = dynamic_cast<CompleteRewardNewPopup*>(Gift());
    ASSERT_NE(gift, nullptr);
    // The box gives way while the gift is open and has to return once it closes, as checked
    // further down.
    EXPECT_FALSE(Active(p->Box));
    EXPECT_TRUE(Active(p->Group1));
    EXPECT_TRUE(data_->Data.Levels[3].IsRewarded);
    gift->OnButtonClaimClick();
    ASSERT_TRUE(game_.StepUntil([&] { return Gift() == nullptr; }, 5));
    // The arrow multiplier does not apply to a plain claim, so only the base value of 5 is paid.
    EXPECT_EQ(data_->Coin(), coins + 5);
    EXPECT_TRUE(Active(p->Box));
    EXPECT_FALSE(p->noFullAds);
    p->Pop();

    // The stored bar is still full, but a replay did not fill it: no second gift.
    p = ShowWin(3, 1600);
    ASSERT_TRUE(WaitButtons(p));
    // Exp is still 1.0 here, so the gift must depend on the win being new and not on the stored
    // value alone.
    EXPECT_EQ(Gift(), nullptr);
    EXPECT_EQ(data_->Coin(), coins + 5);
}

// Index 2 is level 3. The flag is checked to be unset first, otherwise a value left in the save
// would make the test pass by itself.
TEST_F(PopupGameTest, TheFirstWinOfLevelThreeEndsTheTutorial) {
    ASSERT_FALSE(data_->Data.IsTrackEndTutorialLevel3);
    CompletePopup* p = ShowWin(2, 1000);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(data_->Data.IsTrackEndTutorialLevel3);
}

TEST_F(PopupGameTest, NextActsOnceAndStartsTheFollowingLevel) {
    // A full level chest queues the chest notice between the levels; its screen is not in the
    // game, and the next level must start all the same.
    data_->Data.LevelChest = ChestDataSave{5, 0, 5};
    CompletePopup* p = ShowWin(6, 1500);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(WaitButtons(p));
    // The counter belongs to the class and keeps growing, so only the difference is compared.
    const int starts = GameManager::StartGameCount();
    // Has to exist before the first press, because the message about the notice is logged while
    // leaving.
    engine::LogCapture log;
    // The first press decides where to go. The second press, the other Next button, Replay and
    // Quit all arrive after that and must be ignored.
    p->Next();
    p->Next();
    p->ButtonNext2.Get()->Click();
    p->Replay();
    p->Quit();
    EXPECT_EQ(GameManager::StartGameCount(), starts + 1);
    EXPECT_EQ(GameManager::RequestedLevelIndex, 7);
    EXPECT_EQ(board_->LevelIndex, 7);
    EXPECT_FALSE(p->IsOpen());
    EXPECT_TRUE(log.Contains("cannot open"));
    // The ignored Quit must not have opened the main menu on top of the new level.
    EXPECT_EQ(game_.Screen("MainMenu"), nullptr);
}

TEST_F(PopupGameTest, TwoQuickTapsOnNextStartOneLevel) {
    CompletePopup* p = ShowWin(6, 1500);
    ASSERT_TRUE(WaitButtons(p));
    const engine::Rect r = engine::ui::RectOf(p->ButtonNext.Get()->gameObject())->CanvasRect();
    // The canvas measures y upwards from the bottom and a tap downwards from the top, so y is
    // mirrored in the 1920 high screen. A button with y 200 and height 100 has its centre at 250
    // and is tapped at 1670.
    const engine::Vec2 at{r.x + r.w * 0.5f, 1920.0f - (r.y + r.h * 0.5f)};
    const int starts = GameManager::StartGameCount();
    game_.Tap(at);
    game_.Tap(at);
    game_.Step(2);
    EXPECT_EQ(GameManager::StartGameCount(), starts + 1);
    EXPECT_EQ(GameManager::RequestedLevelIndex, 7);
}

TEST_F(PopupGameTest, ReplayStartsTheSameLevelAndHomeGoesHome) {
    CompletePopup* p = ShowWin(6, 1500);
    ASSERT_TRUE(WaitButtons(p));
    int starts = GameManager::StartGameCount();
    p->Replay();
    p->Replay();
    EXPECT_EQ(GameManager::StartGameCount(), starts + 1);
    // Replay asks for index 6 again, where Next would ask for 7.
    EXPECT_EQ(GameManager::RequestedLevelIndex, 6);
    EXPECT_FALSE(p->IsOpen());

    // The first popup has already left and ignores presses, so Quit needs a new win.
    p = ShowWin(6, 1500);
    ASSERT_TRUE(WaitButtons(p));
    starts = GameManager::StartGameCount();
    const int stops = GameManager::StopGameCount();
    p->Quit();
    p->Quit();
    // Leaving for home also blocks Next; otherwise a level would start behind the main menu.
    p->Next();
    EXPECT_EQ(GameManager::StartGameCount(), starts);
    EXPECT_EQ(GameManager::StopGameCount(), stops + 1);
    EXPECT_NE(game_.Screen("MainMenu"), nullptr);
    EXPECT_EQ(game_.Screen("InGameMenu"), nullptr);
    EXPECT_FALSE(p->IsOpen());
}

TEST_F(PopupGameTest, TheSubscriptionOfferSendsNextHome) {
    // When this link answers true, Next leads to the main menu and no level is started.
    CompletePopup::GetLinks().forceBackHome = [] { return true; };
    CompletePopup* p = ShowWin(6, 1500);
    ASSERT_TRUE(WaitButtons(p));
    const int starts = GameManager::StartGameCount();
    p->Next();
    EXPECT_EQ(GameManager::StartGameCount(), starts);
    EXPECT_NE(game_.Screen("MainMenu"), nullptr);
}

TEST_F(PopupGameTest, TheLinksHearTheResult) {
    // -1 tells a score that was never posted from one posted with zero stars.
    int banked = 0, mapChanges = 0, posted = -1, backups = 0;
    auto& links = CompletePopup::GetLinks();
    links.bankQuestCount = [&] { ++banked; };
    links.levelMapChanged = [&] { ++mapChanges; };
    // The stub answers at once, so whatever the popup does after posting has already happened when
    // ShowWin returns.
    links.postScore = [&](int stars, std::function<void()> done) {
        posted = stars;
        done();
    };
    links.postProfileBackup = [&] { ++backups; };
    ShowWin(1, 3100);
    EXPECT_EQ(banked, 1);
    EXPECT_EQ(mapChanges, 2);  // stars rose, and a level was unlocked
    EXPECT_EQ(posted, 3);
    EXPECT_EQ(backups, 1);
}

TEST_F(PopupGameTest, TheCoinAdvertPaysOnceAndMovesOnWithoutAnInterstitial) {
    auto ads = InstallAds();
    CompletePopup* p = ShowWin(12, 1500);  // level 13 shows the advert group
    ASSERT_TRUE(WaitButtons(p));
    ASSERT_TRUE(Active(p->Group2));
    const int coins = data_->Coin();
    const int starts = GameManager::StartGameCount();
    // The second press comes before the coins have landed and must neither request another advert
    // nor pay again.
    p->OnButtonWatchAdsClicked();
    p->OnButtonWatchAdsClicked();
    // The coins fly to the counter first; they are paid when the first one lands.
    game_.StepSeconds(1.5);
    EXPECT_EQ(data_->Coin(), coins + CompletePopup::kWatchAdsCoins);
    EXPECT_EQ(ads->Count("rewarded:CompletePopup"), 1);
    EXPECT_EQ(GameManager::StartGameCount(), starts + 1);
    EXPECT_EQ(GameManager::RequestedLevelIndex, 13);
    // Having watched a rewarded advert, the player goes to the next level without the interstitial
    // of the Next button.
    EXPECT_EQ(ads->Count("inter:win_next"), 0);
}

TEST_F(PopupGameTest, TheCoinAdvertButtonComesBackWhenNoAdvertShows) {
    auto ads = InstallAds();
    // Each row lets one condition fail and keeps the others good, so the cause is clear: no advert
    // loaded, an advert that earns nothing, no connection.
    struct Case {
        const char* name;
        bool online, ready, earn;
    } cases[] = {{"none ready", true, false, true}, {"refused", true, true, false}, {"offline", false, true, true}};
    for (const Case& c : cases) {
        Online(c.online);
        ads->rewardedReady = c.ready;
        ads->earn = c.earn;
        CompletePopup* p = ShowWin(12, 1500);
        ASSERT_TRUE(WaitButtons(p)) << c.name;
        // Read after the win has been shown, so that only coins from the advert press could change
        // it.
        const int coins = data_->Coin();
        p->OnButtonWatchAdsClicked();
        game_.Step(2);
        EXPECT_FALSE(p->IsWaitingForAdvert()) << c.name;
        EXPECT_TRUE(p->ButtonWatchAds.Get()->Interactable()) << c.name;
        EXPECT_EQ(data_->Coin(), coins) << c.name;
        EXPECT_TRUE(p->IsOpen()) << c.name;
        EXPECT_FALSE(p->IsLeaving()) << c.name;
        // The popup is still open in each case, so it is removed to let the next case start with a
        // new one.
        CanvasManager::PopAllLayer(eUILayer::Popup);
    }
}

TEST_F(PopupGameTest, AnAdvertThatAnswersLaterLocksItsButtonUntilThen) {
    auto ads = InstallAds();
    // Keeps the answer back until AnswerNext, which makes the waiting state visible to the test.
    ads->holdRewarded = true;
    CompletePopup* p = ShowWin(12, 1500);
    ASSERT_TRUE(WaitButtons(p));
    const int coins = data_->Coin();
    p->OnButtonWatchAdsClicked();
    EXPECT_TRUE(p->IsWaitingForAdvert());
    EXPECT_FALSE(p->ButtonWatchAds.Get()->Interactable());
    // The method is called directly, past the disabled button, so the popup itself has to refuse a
    // second request.
    p->OnButtonWatchAdsClicked();
    EXPECT_EQ(ads->Count("rewarded:CompletePopup"), 1);
    game_.StepSeconds(1);
    ads->AnswerNext(true);
    // The coins fly first and the next level starts after the payment, so both need time before
    // the checks.
    game_.StepSeconds(1.5);
    EXPECT_EQ(data_->Coin(), coins + CompletePopup::kWatchAdsCoins);
    EXPECT_EQ(GameManager::RequestedLevelIndex, 13);
}

TEST_F(PopupGameTest, TheSpecialLevelClaimPaysOnceAndGoesHomeOnly) {
    // Set before the win is shown, because the popup chooses its buttons and what it records by
    // this mode.
    LevelManager::PlayingMode = PlayingMode::SpecialLevel;
    const int coins = data_->Coin();
    CompletePopup* p = ShowWin(2, 2500);  // special level 2 pays 75
    ASSERT_NE(p, nullptr);
    // A special level shares its index with a normal one, so the win must not be written into the
    // normal level's record.
    EXPECT_EQ(data_->Data.Levels[2].Stars, 0);
    EXPECT_TRUE(Active(p->Group3));
    ASSERT_TRUE(WaitButtons(p));
    // By the time the buttons appear the mode is back to normal, so whatever is played next is not
    // taken for a special level.
    EXPECT_EQ(LevelManager::PlayingMode, PlayingMode::Normal);
    EXPECT_FALSE(Active(p->ButtonReplay));
    const int starts = GameManager::StartGameCount();
    // The second claim and the Next press must do nothing: 75 coins are paid once, no level starts
    // and only the main menu opens.
    p->ClaimReward();
    p->ClaimReward();
    p->Next();
    game_.StepSeconds(1.5);
    EXPECT_EQ(data_->Coin(), coins + 75);
    EXPECT_EQ(GameManager::StartGameCount(), starts);
    EXPECT_NE(game_.Screen("MainMenu"), nullptr);
}

}  // namespace
