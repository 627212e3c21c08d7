// The level flow over a real board: the bonus run and its skip, the continue offers, the result
// routing by playing mode, quitting mid-sequence, and what a won or lost level leaves in the
// player's progress.

#include "state/GameData.h"
#include "state/GlobalInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/pool/PoolManager.h"
#include "gameplay/board/BallTemplates.h"
#include "gameplay/flow/LevelFlow.h"
#include "tests/support/BoardHarness.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace game;
using namespace game::test;

namespace {

// Drives the level flow on small text-made boards and judges it by the popup names pushed, the
// result the flow records and the player data. A test loads a level that one shot wins or loses,
// shoots through the harness, then steps frames until the flow reports a result. WatchedFlow notes
// the score at the win, so the bonus pay can be checked as a difference. The playing mode is
// static, so the fixture resets it around each test. The count summed over the template pools
// shows whether a bonus run left a ball behind.
int SpawnedBalls() {
    int n = 0;
    for (const std::string& pool : BallTemplates::PoolNames()) n += engine::PoolManager::I().SpawnedCount(pool);
    return n;
}

// The real flow, noting the score at the moment the level was won.
struct WatchedFlow : LevelFlow {
    // Empty until the first win is announced, so it doubles as the signal that the win has
    // happened.
    std::optional<int> scoreAtWin;
    int stopGames = 0;
    WatchedFlow() {
        // The callback keeps this object's address, so a copied or moved flow would go on counting
        // in the old one.
        StopGame = [this] { ++stopGames; };
    }
    void OnLevelComplete(LevelManager& board) override {
        // Read before the base class runs, so nothing it pays out is included. Later calls leave
        // the first value alone; a test that wins twice on one flow must reset it.
        if (!scoreAtWin) scoreAtWin = LevelManager::Score();
        LevelFlow::OnLevelComplete(board);
    }
};

class LevelFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static state: a mode left by an earlier test would change how this one's results are
        // routed.
        LevelManager::PlayingMode = PlayingMode::Normal;
        data_ = h_.App().GetScene().CreateObject("GameData")->AddComponent<GameData>();
        data_->SetData("");
        BoardServices s;
        s.hud = &h_.hud;
        s.popups = &h_.popups;
        s.flow = &flow_;
        // The board is given the addresses of fixture members, so one wiring serves every level a
        // test loads.
        h_.Board().SetServices(s);
    }
    void TearDown() override { LevelManager::PlayingMode = PlayingMode::Normal; }

    // Two reds at the top left and a scripted red then blue launcher: one shot wins.
    bool LoadOneShotWin(int moves, int levelIndex = 0) {
        // The index is zero-based (0 is level 1) and is set before the load. The winning shot uses
        // one of the moves, so 10 moves leave 9 to be paid.
        h_.Board().LevelIndex = levelIndex;
        return h_.Load(BoardHarness::MakeLevel({"2 2 . . . . . . . . ."}, 11, moves, {{2, 0}, {3, 0}}));
    }
    // A level that one move cannot win.
    bool LoadOneMoveLoss(int levelIndex = 0) {
        // The four balls all differ and the launcher's colour 1 is not among them, so the single
        // move can match nothing and leaves the level without moves.
        h_.Board().LevelIndex = levelIndex;
        return h_.Load(BoardHarness::MakeLevel({"2 3 4 . . . . . . . 5"}, 11, 1, {{1, 0}, {1, 0}, {1, 0}}));
    }
    // One shot that matches nothing.
    void ShootMiss(int col) {
        // A failed assertion returns from this helper only; the calling test is marked failed but
        // carries on to its next line.
        std::optional<engine::Vec2> aim = h_.AimPointFor({0, col});
        ASSERT_TRUE(aim);
        // Press and release are each followed by a step, so the board meets them in separate
        // frames.
        h_.Press(*aim);
        h_.Step();
        h_.Release(*aim);
        h_.Step();
    }
    // Any result ends the wait, so callers still check which one it was. False means the frame
    // limit passed with no result.
    bool RunUntilResult(int maxFrames = 1800) {
        return h_.RunUntil([this] { return flow_.LastResult() != LevelFlow::Result::None; }, maxFrames);
    }
    // Counts exact name matches since the test last cleared the list.
    int Pushes(std::string_view id) const {
        int n = 0;
        for (const std::string& p : h_.popups.pushed) n += p == id ? 1 : 0;
        return n;
    }

    BoardHarness h_;
    WatchedFlow flow_;
    GameData* data_ = nullptr;
};

// Each move left or ball in the air is worth 500: 3 and 2 give 5 x 500 = 2500. A negative in-air
// count is taken as zero, not subtracted, so 4 and -2 give 2000 and not 1000.
TEST(LevelFlowRulesTest, SkipCreditNeverTakesPointsAway) {
    struct Case {
        int moves, inAir, credit;
    } cases[] = {{5, 0, 2500}, {3, 2, 2500}, {0, -2, 0}, {0, -1, 0}, {4, -2, 2000}, {-1, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(LevelFlow::SkipCredit(c.moves, c.inAir), c.credit) << c.moves << " " << c.inAir;
}

// A threshold counts once the score equals it: 999 earns nothing, 1000 earns a star. With no
// thresholds the answer is zero stars.
TEST(LevelFlowRulesTest, StarsCountTheThresholdsReached) {
    const std::vector<int> marks{1000, 2000, 3000};
    struct Case {
        int score, stars;
    } cases[] = {{0, 0}, {999, 0}, {1000, 1}, {2999, 2}, {3000, 3}, {99999, 3}};
    for (const Case& c : cases) EXPECT_EQ(LevelFlow::StarsFor(c.score, marks), c.stars) << c.score;
    EXPECT_EQ(LevelFlow::StarsFor(500, {}), 0);
}

TEST_F(LevelFlowTest, WonLevelPaysEveryMoveLeftAndLeavesTheProgressToTheResultPopup) {
    ASSERT_TRUE(LoadOneShotWin(10, 0));
    ShotTrace s = h_.ShootInto({0, 2});
    // The two balls on the board and the one that was shot.
    ASSERT_EQ(s.cleared.size(), 3u);
    ASSERT_TRUE(flow_.scoreAtWin);
    ASSERT_TRUE(RunUntilResult());
    EXPECT_EQ(flow_.LastResult(), LevelFlow::Result::Won);
    // Ten moves less the winning shot leave nine, each paid at the full bonus.
    EXPECT_EQ(flow_.RecordedScore(), *flow_.scoreAtWin + 9 * LevelFlow::kBonusPoints);
    EXPECT_EQ(h_.Board().MoveLeft, 0);
    EXPECT_EQ(Pushes(LevelFlow::kCompletePopup), 1);
    // The score read for the result is the final one: nothing lands after it.
    h_.Step(240);
    EXPECT_EQ(LevelManager::Score(), flow_.RecordedScore());
    // Stars, score and the unlock are the level-complete popup's to store: it must see them new.
    const LevelUnlock& level = data_->Data.Levels[0];
    EXPECT_EQ(level.Score, 0);
    EXPECT_EQ(level.Stars, 0);
    EXPECT_GT(flow_.NumStars(), 0);
    EXPECT_FALSE(data_->Data.Levels[1].IsUnlocked);
    // The first-play flag and the win streak are the flow's own writes, unlike the score and stars
    // checked above.
    EXPECT_FALSE(level.IsFirstPlay);
    EXPECT_EQ(data_->Data.StreakWin, 1);
    EXPECT_EQ(SpawnedBalls(), 0);
}

TEST(LevelFlowSkipTest, SkipCreditsTheRestOfTheRunOnceWheneverItIsTapped) {
    LevelManager::PlayingMode = PlayingMode::Normal;
    // Early, mid-run, after the last throw, and after every ball has popped (the in-air count
    // then sits below zero).
    for (int framesAfterWin : {1, 12, 50, 110}) {
        // Each delay gets a new harness and flow, so no score, popup or spawned ball carries over
        // from the previous pass.
        SCOPED_TRACE(framesAfterWin);
        BoardHarness h;
        WatchedFlow flow;
        BoardServices s;
        s.popups = &h.popups;
        s.flow = &flow;
        h.Board().SetServices(s);
        // Index 8, because the first level never offers the skip.
        h.Board().LevelIndex = 8;
        ASSERT_TRUE(h.Load(BoardHarness::MakeLevel({"2 2 . . . . . . . . ."}, 11, 6, {{2, 0}, {3, 0}})));
        // Shot by hand, not through ShootInto, so that the wait below ends at the win itself and
        // framesAfterWin is counted from there.
        std::optional<engine::Vec2> aim = h.AimPointFor({0, 2});
        ASSERT_TRUE(aim);
        h.Press(*aim);
        h.Step();
        h.Release(*aim);
        ASSERT_TRUE(h.RunUntil([&] { return flow.scoreAtWin.has_value(); }, 600));
        h.Step(framesAfterWin);
        ASSERT_TRUE(flow.IsFinishing()) << "the bonus run ended before the tap";
        // The banner goes once the last bonus ball has popped; a tap may still land that frame.
        if (h.Board().CountSequenceDestroy > 0) {
            EXPECT_TRUE(flow.IsSkipBannerShown());
        }
        ASSERT_TRUE(flow.OnSkipFinish());
        EXPECT_FALSE(flow.OnSkipFinish());  // a second tap pays nothing
        ASSERT_TRUE(h.RunUntil([&] { return flow.LastResult() != LevelFlow::Result::None; }, 600));
        h.Step(120);
        // Six moves less one shot leave five. What the run had already paid plus the skip's credit
        // must come to five bonuses, whatever the delay.
        EXPECT_EQ(flow.RecordedScore(), *flow.scoreAtWin + 5 * LevelFlow::kBonusPoints);
        EXPECT_EQ(LevelManager::Score(), flow.RecordedScore());
        // Comparing the whole list also catches a second result popup or an unrelated one.
        EXPECT_EQ(h.popups.pushed, std::vector<std::string>{std::string(LevelFlow::kCompletePopup)});
    }
}

TEST_F(LevelFlowTest, LevelWonOnItsLastMoveGoesStraightToTheResult) {
    ASSERT_TRUE(LoadOneShotWin(1));
    h_.ShootInto({0, 2});
    ASSERT_TRUE(RunUntilResult());
    // The only move was spent on the winning shot, so no bonus is added to the score at the win.
    EXPECT_EQ(flow_.RecordedScore(), *flow_.scoreAtWin);
    EXPECT_FALSE(flow_.IsSkipBannerShown());  // level 1 never offers the skip
}

TEST_F(LevelFlowTest, APlayerShortOfCoinsIsOfferedFreeCoinsBeforeTheContinue) {
    struct Case {
        int coins;
        int coinAdverts;
        bool missingTemplate;
        bool freeCoinsFirst;
    };
    // 150 coins pay a continue; more than 4 coin adverts watched, no more free coins.
    const Case cases[] = {{149, 4, false, true}, {150, 0, false, false}, {0, 5, false, false}, {0, 0, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coins << " coins, " << c.coinAdverts << " adverts");
        data_->SetCoin(c.coins);
        data_->Data.NumCoinAds = c.coinAdverts;
        h_.popups.pushed.clear();
        h_.popups.withParams.clear();
        h_.popups.missing.clear();
        if (c.missingTemplate) h_.popups.missing.push_back(std::string(LevelFlow::kFreeCoinPopup));
        // Holds the popup's action back, so the free-coin popup can be seen alone before the test
        // runs the action itself.
        h_.popups.runActions = false;
        ASSERT_TRUE(LoadOneMoveLoss(0));
        ShootMiss(5);
        ASSERT_TRUE(h_.RunUntil([&] { return !h_.popups.pushed.empty(); }, 600));
        if (!c.freeCoinsFirst) {
            EXPECT_EQ(h_.popups.pushed, (std::vector<std::string>{std::string(LevelFlow::kOutOfBubblesPopup)}));
            continue;
        }
        ASSERT_EQ(h_.popups.pushed, (std::vector<std::string>{std::string(LevelFlow::kFreeCoinPopup)}));
        // The offer opens when the free-coin popup closes and runs its action.
        auto& params = h_.popups.withParams.back().second;
        ASSERT_EQ(params.size(), 1u);
        // The cast copies the function out, so the call does not depend on the list entry while
        // new popups are being added. The entry is looked up afresh below, since params may refer
        // to moved storage by then.
        std::any_cast<std::function<void()>>(params.front())();
        EXPECT_EQ(Pushes(LevelFlow::kOutOfBubblesPopup), 1);
        EXPECT_EQ(std::any_cast<int>(h_.popups.withParams.back().second.front()), 1);
    }
    h_.popups.runActions = true;
}

TEST_F(LevelFlowTest, TwoContinueOffersThenGameOverWithTheLossCounted) {
    ASSERT_TRUE(LoadOneMoveLoss(0));
    ShootMiss(5);
    ASSERT_TRUE(h_.RunUntil([&] { return Pushes(LevelFlow::kOutOfBubblesPopup) == 1; }, 600));
    EXPECT_EQ(flow_.OfferNumber(), 1);
    EXPECT_FALSE(h_.Board().IsPlaying);
    // Noted while the offer is open, to compare with the board after the continue.
    const std::size_t onBoard = h_.Board().Board().Balls().size();

    // The flag selects how the continue was paid for: one call with true and one with false end as
    // one advert and one coin purchase in the record.
    flow_.OnContinue(true, 1);
    EXPECT_EQ(h_.Board().MoveLeft, 1);
    // The continue lays a fresh launcher out and takes nothing back from the board.
    EXPECT_EQ(h_.Board().Board().Balls().size(), onBoard);
    ASSERT_TRUE(h_.RunUntilIdle());
    // Each miss stays on the board, so the next shot aims one column further along.
    ShootMiss(6);
    ASSERT_TRUE(h_.RunUntil([&] { return Pushes(LevelFlow::kOutOfBubblesPopup) == 2; }, 600));
    EXPECT_EQ(flow_.OfferNumber(), 2);

    flow_.OnContinue(false, 1);
    ASSERT_TRUE(h_.RunUntilIdle());
    ShootMiss(7);
    ASSERT_TRUE(RunUntilResult());
    EXPECT_EQ(flow_.LastResult(), LevelFlow::Result::Lost);
    // Two offers are the limit: the third miss goes to the game over popup without another.
    EXPECT_EQ(Pushes(LevelFlow::kOutOfBubblesPopup), 2);
    EXPECT_EQ(Pushes(LevelFlow::kGameoverPopup), 1);
    EXPECT_EQ(flow_.Record().moveBuyAds, 1);
    EXPECT_EQ(flow_.Record().moveBuyCoin, 1);
    EXPECT_GT(flow_.Record().bubbleLeft, 0);
    EXPECT_GE(flow_.Record().rowLeft, 1);
    const LevelUnlock& level = data_->Data.Levels[0];
    // One, although two continues were taken, so this field is not the sum of both purchases.
    EXPECT_EQ(level.MoveBuyLost, 1);
    EXPECT_EQ(level.Stars, 0);
    EXPECT_FALSE(data_->Data.Levels[1].IsUnlocked);
    EXPECT_EQ(data_->Data.StreakLose, 1);
}

TEST_F(LevelFlowTest, PauseOnTheLastMoveStillMakesTheOfferOnResume) {
    ASSERT_TRUE(LoadOneMoveLoss());
    ShootMiss(5);
    h_.Board().IsPlaying = false;  // a popup pauses while the last shot resolves
    h_.Step(240);
    // Time alone must not bring the offer up while the board is paused.
    EXPECT_EQ(Pushes(LevelFlow::kOutOfBubblesPopup), 0);
    h_.Board().IsPlaying = true;
    ASSERT_TRUE(h_.RunUntil([&] { return Pushes(LevelFlow::kOutOfBubblesPopup) == 1; }, 120));
    // With the offer open the board refuses a shot, and further frames must not push the offer a
    // second time.
    EXPECT_FALSE(h_.Board().ShotBall({0, 1}));
    h_.Step(120);
    EXPECT_EQ(Pushes(LevelFlow::kOutOfBubblesPopup), 1);
}

TEST_F(LevelFlowTest, EachPlayingModeRoutesItsResult) {
    struct Case {
        PlayingMode mode;
        std::vector<std::string> win, loss;
        int lossStops;
    } cases[] = {
        {PlayingMode::Normal, {"Popup/CompletePopup"}, {"Popup/GameoverPopup"}, 0},
        {PlayingMode::SpecialLevel, {"Popup/CompletePopup"}, {"Popup/GameoverPopup"}, 0},
        {PlayingMode::Challenge, {"Popup/ChallengePopup"}, {"Popup/ChallengePopup"}, 1},
        {PlayingMode::SubScription, {}, {}, 1},
    };
    // One flow and one harness serve all the modes, so player data, popups and counters are reset
    // on each pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        LevelManager::PlayingMode = c.mode;
        GlobalInfo::IndexStatusSpecialLevel = 0;
        data_->SetData("");
        // Gives the special-level list its slots; IndexStatusSpecialLevel is 0, so the win must
        // mark slot 0.
        data_->Data.StatusSpecialLevel.assign(3, false);
        h_.popups.pushed.clear();
        ASSERT_TRUE(LoadOneShotWin(3, 4));
        // Only the first win is noted, so the value from the previous mode has to go.
        flow_.scoreAtWin.reset();
        h_.Board().CheatComplete();
        ASSERT_TRUE(RunUntilResult());
        EXPECT_EQ(flow_.LastResult(), LevelFlow::Result::Won);
        EXPECT_EQ(h_.popups.pushed, c.win);
        // The level played has index 4, so 5 is the next one; the flow leaves it locked in every
        // mode.
        EXPECT_FALSE(data_->Data.Levels[5].IsUnlocked);
        if (c.mode == PlayingMode::SpecialLevel) {
            EXPECT_TRUE(data_->Data.StatusSpecialLevel.at(0));
        }

        h_.popups.pushed.clear();
        flow_.stopGames = 0;
        ASSERT_TRUE(LoadOneShotWin(3, 4));
        // Called directly, with no shot or wait: the result, popup and stop count must be in place
        // when it returns.
        flow_.ShowGameover();
        EXPECT_EQ(flow_.LastResult(), LevelFlow::Result::Lost);
        EXPECT_EQ(h_.popups.pushed, c.loss);
        EXPECT_EQ(flow_.stopGames, c.lossStops);
    }
}

TEST_F(LevelFlowTest, QuitDuringTheWinSequenceLeavesNothingRunning) {
    ASSERT_TRUE(LoadOneShotWin(10, 8));
    h_.ShootInto({0, 2});
    ASSERT_TRUE(flow_.IsFinishing());
    h_.Board().IsPlaying = false;  // the pause menu
    flow_.OnUserQuit();
    h_.Board().ClearLevel();
    // Read after the clear, so a bonus still landing in the following 600 frames would show as a
    // difference.
    const int score = LevelManager::Score();
    h_.Step(600);
    EXPECT_FALSE(flow_.IsFinishing());
    EXPECT_FALSE(flow_.OnSkipFinish());
    EXPECT_EQ(flow_.LastResult(), LevelFlow::Result::Quit);
    EXPECT_TRUE(h_.popups.pushed.empty());
    EXPECT_EQ(LevelManager::Score(), score);
    EXPECT_EQ(SpawnedBalls(), 0);
    EXPECT_EQ(data_->Data.Levels[8].Score, 0);
}

}  // namespace
