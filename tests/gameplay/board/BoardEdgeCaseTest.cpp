// The launcher and board edge cases that decide whether a level can be trusted: a pause during
// the last move, a continue that lays the launcher out again, the shot ball after a win, a
// booster clear that takes the last moves, and a shot that flies out above the top.

#include "engine/core/Log.h"
#include "engine/pool/PoolManager.h"
#include "gameplay/board/BallTemplates.h"
#include "tests/support/BoardHarness.h"

#include <gtest/gtest.h>

using namespace game;
using namespace game::test;

namespace {

int SpawnedBalls() {
    int n = 0;
    for (const std::string& pool : BallTemplates::PoolNames()) n += engine::PoolManager::I().SpawnedCount(pool);
    return n;
}

int Expected(LevelManager& b) { return int(b.Board().Balls().size()) + (b.Ball1 ? 1 : 0) + (b.Ball2 ? 1 : 0); }

TEST(BoardEdgeCaseTest, OutOfMovesDuringAPauseReachesTheFlowOnResume) {
    BoardHarness h;
    ASSERT_TRUE(h.Load(BoardHarness::MakeLevel({"2 2 . . . . . . . . 5"}, 11, 1, {{2, 0}})));
    LevelManager& b = h.Board();
    std::optional<engine::Vec2> aim = h.AimPointFor({0, 2});
    ASSERT_TRUE(aim);
    h.Press(*aim);
    h.Step();
    h.Release(*aim);
    h.Step();
    ASSERT_EQ(b.MoveLeft, 0);
    // A popup pauses the level while the clear of the last move plays out.
    b.IsPlaying = false;
    h.Step(240);
    EXPECT_EQ(h.flow.outcome, RecordingFlow::Outcome::Playing);
    EXPECT_TRUE(b.IsOutOfMovesPending());
    EXPECT_EQ(b.Ball1, nullptr);  // the ball just shot is nobody's to fire again
    b.IsPlaying = true;
    h.Step();
    EXPECT_EQ(h.flow.outcome, RecordingFlow::Outcome::OutOfMoves);
    EXPECT_FALSE(b.ShotBall({0, 1}));
}

TEST(BoardEdgeCaseTest, LayingTheLauncherOutAgainReturnsWhatItHeld) {
    BoardHarness h;
    ASSERT_TRUE(h.Load(BoardHarness::MakeLevel({"2 3 4 . . . . . . . 5"}, 11, 5)));
    LevelManager& b = h.Board();
    ASSERT_NE(b.Ball2, nullptr);
    // A continue adds moves and lays the launcher out again: nothing is left behind at the
    // next-ball point.
    b.MoveLeft += 5;
    b.SpawnStartBalls();
    b.SpawnStartBalls();
    EXPECT_EQ(SpawnedBalls(), Expected(b));
    EXPECT_EQ(SpawnedBalls(), int(b.Board().Balls().size()) + 2);
}

TEST(BoardEdgeCaseTest, WinningShotLeavesNoStaleLauncherBall) {
    BoardHarness h;
    ASSERT_TRUE(h.Load(BoardHarness::MakeLevel({"2 2 . . . . . . . . ."}, 11, 10, {{2, 0}, {3, 0}})));
    LevelManager& b = h.Board();
    ShotTrace s = h.ShootInto({0, 2});
    ASSERT_EQ(h.flow.outcome, RecordingFlow::Outcome::Won);
    ASSERT_EQ(s.cleared.size(), 3u);
    // The win sequence throws whatever the launcher holds: only the waiting next ball.
    EXPECT_EQ(b.Ball1, nullptr);
    ASSERT_NE(b.Ball2, nullptr);
    EXPECT_TRUE(engine::PoolManager::I().IsSpawned(b.Ball2->gameObject()));
    EXPECT_EQ(SpawnedBalls(), Expected(b));
}

TEST(BoardEdgeCaseTest, BoosterClearThatTakesTheLastMovesEndsTheLevel) {
    BoardHarness h;
    ASSERT_TRUE(h.Load(BoardHarness::MakeLevel({"2 3 4 . . . . . . . 5"}, 11, 3)));
    LevelManager& b = h.Board();
    // As after a booster clear that removed a -2 ball with two moves left.
    b.IsUseBooster = true;
    b.MoveLeft = 0;
    b.StartCoroutine(b.DelaySpawnNewBall());
    h.Step(3);
    EXPECT_FALSE(b.IsUseBooster);
    EXPECT_EQ(h.flow.outcome, RecordingFlow::Outcome::OutOfMoves);
}

TEST(BoardEdgeCaseTest, ShotAboveTheTopLineIsLostAndResetsTheCombos) {
    BoardHarness h;
    ASSERT_TRUE(h.Load(BoardHarness::MakeLevel({"1 2 3 4 5 . 1 2 3 4 5"}, 11, 10)));
    LevelManager& b = h.Board();
    b.CountMatchCombo = 3;
    b.CountDropCombo = 2;
    b.TopPositionY = b.LauncherPoint().y + 3.0f;  // a top line the shot crosses on its way
    size_t balls = b.Board().Balls().size();
    size_t roots = b.Board().RootBalls().size();
    ShotTrace s = h.Shoot(b.LauncherPoint() + engine::Vec2{0, 3});
    EXPECT_TRUE(s.lost);
    EXPECT_TRUE(s.landed.IsNone());
    EXPECT_EQ(b.CountMatchCombo, 0);
    EXPECT_EQ(b.CountDropCombo, 0);
    EXPECT_EQ(b.MoveLeft, 9);
    EXPECT_EQ(b.Board().Balls().size(), balls);
    EXPECT_EQ(b.Board().RootBalls().size(), roots);
    EXPECT_TRUE(b.InputReady());
    EXPECT_EQ(SpawnedBalls(), Expected(b));
}

TEST(BoardEdgeCaseTest, ClearLevelReturnsEveryBallAndStopsTheBoard) {
    BoardHarness h;
    ASSERT_TRUE(h.Load(BoardHarness::MakeLevel({"2 2 . . . . . . . . 5", "4 4"}, 11, 10, {{2, 0}})));
    LevelManager& b = h.Board();
    std::optional<engine::Vec2> aim = h.AimPointFor({0, 2});
    ASSERT_TRUE(aim);
    h.Press(*aim);
    h.Step();
    h.Release(*aim);
    h.Step(25);  // mid-resolution: pops pending, balls about to fall
    b.ClearLevel();
    h.Step(120);
    EXPECT_EQ(SpawnedBalls(), 0);
    EXPECT_TRUE(b.Board().Balls().empty());
    EXPECT_EQ(b.RunningTaskCount(), 0u);
    EXPECT_FALSE(b.IsPlaying);
    EXPECT_EQ(b.FallingBallCount(), 0);
}

TEST(BoardEdgeCaseTest, LevelWithAnUnknownKindFailsToLoadAndLeavesNothingBehind) {
    BoardHarness h;
    engine::LogCapture log;
    // (C 5, T 77) is in no catalogue.
    EXPECT_FALSE(h.Board().LoadLevel(BoardHarness::MakeLevel({"1 2 3 5:77 4"})));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "catalogue lacks"));
    EXPECT_EQ(SpawnedBalls(), 0);
    EXPECT_FALSE(h.Board().IsPlaying);
    LevelConfig narrow = BoardHarness::MakeLevel({"1"}, 1);
    EXPECT_FALSE(h.Board().LoadLevel(narrow));
    // The board still loads a good level afterwards.
    EXPECT_TRUE(h.Load(BoardHarness::MakeLevel({"1 2 3 4 5"})));
    EXPECT_EQ(SpawnedBalls(), Expected(h.Board()));
}

}  // namespace
