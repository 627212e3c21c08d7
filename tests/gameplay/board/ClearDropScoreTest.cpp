// What a landed shot does to micro-boards: groups, hit-destroyable neighbours, drops, anchors,
// clouds, ghosts, move balls, combos and scores — and that the board's book-keeping stays exact.

#include "engine/core/Log.h"
#include "engine/pool/PoolManager.h"
#include "gameplay/board/BallTemplates.h"
#include "tests/support/BoardHarness.h"

#include <gtest/gtest.h>

using namespace game;
using namespace game::test;

namespace {

// Every ball on the board, in the launcher or out of the pool is accounted for exactly once, and
// the colour book is the sum of what the balls on the board add.
void ExpectBookKept(BoardHarness& h) {
    LevelManager& b = h.Board();
    const BoardMap& map = b.Board();
    std::map<int, int> expected;
    for (Ball* ball : map.Balls()) {
        ASSERT_TRUE(ball->IsOnBoard());
        ASSERT_EQ(map.At(ball->Cell()) == ball || map.Under(ball->Cell()) == ball, true);
        if (ball->isDouble) {
            for (int id : {ball->DoubleId1, ball->DoubleId2})
                if (id >= 0) ++expected[id];
        } else if (ball->Config.IsMatchedBall) {
            ++expected[ball->Config.C];
        }
    }
    for (auto [id, count] : map.ColorCount()) EXPECT_EQ(count, expected[id]) << "colour " << id;
    for (Ball* root : map.RootBalls()) EXPECT_TRUE(map.Contains(root));
    for (Ball* cloud : map.CloudBalls()) EXPECT_TRUE(map.Contains(cloud));
    for (Ball* ghost : map.GhostBalls()) EXPECT_TRUE(map.Contains(ghost));
    int spawned = 0;
    for (const std::string& pool : BallTemplates::PoolNames()) spawned += engine::PoolManager::I().SpawnedCount(pool);
    int launcher = (b.Ball1 ? 1 : 0) + (b.Ball2 ? 1 : 0);
    EXPECT_EQ(spawned, int(map.Balls().size()) + launcher);
}

std::vector<BallInfo> Shots(std::initializer_list<int> colours) {
    std::vector<BallInfo> out;
    for (int c : colours) out.push_back({c, 0});
    return out;
}

class ClearTest : public testing::Test {
protected:
    void Load(const std::vector<std::string>& rows, std::vector<BallInfo> shots, int moves = 30) {
        ASSERT_TRUE(h.Load(BoardHarness::MakeLevel(rows, 11, moves, std::move(shots))));
    }
    ShotTrace Into(RowCol cell) {
        ShotTrace s = h.ShootInto(cell);
        EXPECT_TRUE(s.fired) << "no aim reaches " << cell.Row << "," << cell.Col;
        EXPECT_EQ(s.landed, cell);
        return s;
    }
    BoardHarness h;
};

TEST_F(ClearTest, GroupOfThreeClearsAndWhatHungFromItDrops) {
    Load({"2 2 . . . . . . . . 5", "4 4"}, Shots({2, 5, 5}));
    ShotTrace s = Into({0, 2});
    EXPECT_EQ(s.cleared, (std::vector<RowCol>{{0, 1}, {0, 2}, {0, 0}}));
    EXPECT_EQ(s.dropped, (std::vector<RowCol>{{1, 0}, {1, 1}}));
    // Pops 3 x 10 x combo 1, the drop pass 1 x 2 x 40, and 20 for each dropped ball at the bottom.
    EXPECT_EQ(s.score, 30 + 80 + 40);
    EXPECT_EQ(h.Board().CountMatchCombo, 1);
    EXPECT_EQ(h.Board().CountDropCombo, 1);
    EXPECT_EQ(h.hud.charges, (std::vector<std::pair<int, int>>{{3, 1}}));
    EXPECT_EQ(h.hud.dropCompliments, (std::vector<int>{80}));
    EXPECT_EQ(h.hud.collectsToBomb, 2);
    EXPECT_EQ(h.Snapshot(), ". . . . . . . . . . 5\n");
    ExpectBookKept(h);
}

TEST_F(ClearTest, TwoOfAColourDoNotClearAndResetTheMatchCombo) {
    Load({"2 . . . . . 3 3 . . 5", ". . . . . . 3"}, Shots({3, 2, 1}));
    // The first shot joins three blues; the second joins one green only.
    ASSERT_EQ(Into({1, 5}).cleared.size(), 4u);
    EXPECT_EQ(h.Board().CountMatchCombo, 1);
    ShotTrace miss = Into({1, 0});
    EXPECT_TRUE(miss.cleared.empty());
    EXPECT_EQ(h.Board().CountMatchCombo, 0);
    EXPECT_EQ(h.hud.meterResets, (std::vector<int>{3}));
    ExpectBookKept(h);
}

TEST_F(ClearTest, ConsecutiveClearsRaiseTheComboAndAMissKeepsTheDropChain) {
    Load({"1 1 . 2 2 . 3 3 . . 5", "4 . 4 . 4 . . . . ."}, Shots({1, 5, 2, 3}));
    ShotTrace first = Into({0, 2});
    EXPECT_EQ(first.dropped, (std::vector<RowCol>{{1, 0}}));
    int afterFirst = first.score;
    // A miss in between: the match combo falls to 0, the drop combo stays at 1.
    ShotTrace miss = Into({1, 9});
    EXPECT_TRUE(miss.cleared.empty());
    EXPECT_EQ(h.Board().CountDropCombo, 1);
    ShotTrace second = Into({0, 5});
    EXPECT_EQ(second.cleared.size(), 3u);
    EXPECT_EQ(second.dropped, (std::vector<RowCol>{{1, 2}, {1, 4}}));
    // Combo 1 again (the miss reset it); the drop pass is the second in a row: 2 x 2 x 40.
    EXPECT_EQ(second.score - afterFirst, 3 * 10 + 2 * 2 * 40 + 2 * 20);
    EXPECT_EQ(h.Board().CountDropCombo, 2);
    ShotTrace third = Into({1, 6});
    EXPECT_EQ(third.cleared.size(), 3u);
    EXPECT_EQ(h.Board().CountMatchCombo, 2);
    // Nothing dropped: the drop chain ends; pops score 10 x combo 2.
    EXPECT_TRUE(third.dropped.empty());
    EXPECT_EQ(h.Board().CountDropCombo, 0);
    EXPECT_EQ(third.score - second.score, 3 * 20);
    EXPECT_EQ(h.hud.comboBanners, (std::vector<int>{2}));
    ExpectBookKept(h);
}

TEST_F(ClearTest, HitDestroyableNeighbourGoesWithTheShot) {
    // A frozen ball (0, 6) breaks when any shot lands beside it, taking the shot along.
    Load({"3 3 0:6 . . . . . . . 5", ". 4"}, Shots({1}));
    ShotTrace s = Into({0, 3});
    EXPECT_EQ(s.cleared, (std::vector<RowCol>{{0, 3}, {0, 2}}));
    EXPECT_TRUE(s.dropped.empty());
    EXPECT_EQ(h.Board().CountMatchCombo, 1);
    ExpectBookKept(h);
}

TEST_F(ClearTest, ChainedAnchorThatSurvivesKeepsHoldingTheBoard) {
    // The chained red at the top left only loses its chain; the blue below it hangs on.
    Load({"0:13 0 . . . . . . . . 5", "2 . . . . . . . . ."}, Shots({0}));
    ShotTrace s = Into({0, 2});
    EXPECT_EQ(s.cleared.size(), 3u);
    EXPECT_TRUE(s.dropped.empty());
    Ball* chain = h.At({0, 0});
    ASSERT_NE(chain, nullptr);
    EXPECT_FALSE(chain->HasChain);
    EXPECT_TRUE(h.Board().Board().Contains(h.At({1, 0})));
    EXPECT_EQ(h.Board().Board().CountOf(0), 1);
    // Two pops and the chain break, each 10 or 15 x combo 1.
    EXPECT_EQ(s.score, 10 + 10 + 15);
    ExpectBookKept(h);
}

TEST_F(ClearTest, CloudLeftAloneIsDestroyedOnceAndCountsAsDropped) {
    engine::LogCapture log;
    // The cloud (0, 9) at (1, 4) hangs between the two greens above it.
    Load({". . . . 2 2 . . . . 5", ". . . . 0:9"}, Shots({2, 5}));
    size_t before = h.Board().Board().CloudBalls().size();
    ASSERT_EQ(before, 1u);
    ShotTrace s = Into({0, 6});
    EXPECT_EQ(s.cleared.size(), 3u);
    EXPECT_EQ(s.dropped, (std::vector<RowCol>{{1, 4}}));
    EXPECT_TRUE(h.Board().Board().CloudBalls().empty());
    EXPECT_TRUE(h.Board().Board().RootBalls().size() == 1u);
    // Pops 30, the drop pass 1 x 1 x 40; the cloud never falls, so no drop score for it.
    EXPECT_EQ(s.score, 30 + 40);
    // A cloud handed back to its pool twice, or to none, is what the pool warns about.
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "pool"));
    ExpectBookKept(h);
}

TEST_F(ClearTest, GhostsToggleAfterEveryShotAndAHiddenOneUnderAShotGoes) {
    Load({"1 1 1 1 1 1 1 1 1 1 5", "4:20 . . . . . . . 4:21 ."}, Shots({3, 3}));
    Ball* shown = h.At({1, 0});
    Ball* hidden = h.At({1, 8});
    ASSERT_TRUE(shown->IsShow);
    ASSERT_FALSE(hidden->IsShow);
    EXPECT_EQ(hidden->PhysicsLayer(), BallLayers::Hidden);
    // A miss: both toggle.
    ShotTrace miss = h.ShootInto({1, 4});
    EXPECT_TRUE(miss.cleared.empty());
    EXPECT_FALSE(shown->IsShow);
    EXPECT_TRUE(hidden->IsShow);
    // The now hidden ghost's cell takes a shot (shots pass hidden ghosts); it gives the cell up.
    ShotTrace onGhost = Into({1, 0});
    EXPECT_TRUE(onGhost.cleared.empty());
    EXPECT_EQ(h.At({1, 0})->Config.C, 3);
    EXPECT_EQ(h.Board().Board().GhostBalls().size(), 1u);
    EXPECT_FALSE(hidden->IsShow);
    ExpectBookKept(h);
}

TEST_F(ClearTest, MoveBallsChangeTheMovesAndNeverBelowZero) {
    // A +2 and a -2 in one group: each shows its label, the moves stay, nothing at the launcher.
    Load({"3:60 3:61 . . . . . . . . 5"}, Shots({3}), 10);
    Into({0, 2});
    EXPECT_EQ(h.Board().MoveLeft, 9);
    EXPECT_TRUE(h.hud.moveChanges.empty());
    // A -2 on the second-to-last move: 1 - 2 floors at 0, and the level is out of moves.
    Load({"3:61 3 . . . . . . . . 5"}, Shots({3}), 2);
    Into({0, 2});
    EXPECT_EQ(h.Board().MoveLeft, 0);
    EXPECT_EQ(h.hud.moveChanges, (std::vector<int>{-2}));
    EXPECT_EQ(h.flow.outcome, RecordingFlow::Outcome::OutOfMoves);
    ExpectBookKept(h);
}

TEST_F(ClearTest, PlusTwoOnTheLastMoveBringsAFreshLauncherBall) {
    Load({"3:60 3 . . . . . . . . 5"}, Shots({3}), 1);
    ASSERT_EQ(h.Board().Ball2, nullptr);
    Into({0, 2});
    EXPECT_EQ(h.Board().MoveLeft, 2);
    EXPECT_NE(h.Board().Ball1, nullptr);
    EXPECT_NE(h.Board().Ball2, nullptr);
    EXPECT_TRUE(h.Board().InputReady());
    ExpectBookKept(h);
}

TEST_F(ClearTest, EmptyingTheBoardCompletesTheLevel) {
    Load({"2 2 . . . . . . . . .", "4"}, Shots({2}));
    ShotTrace s = Into({0, 2});
    EXPECT_EQ(s.dropped.size(), 1u);
    EXPECT_TRUE(h.Board().Board().Balls().empty());
    EXPECT_EQ(h.flow.outcome, RecordingFlow::Outcome::Won);
    EXPECT_FALSE(h.Board().IsPlaying);
}

TEST_F(ClearTest, ClearingTheLastColouredBallsCompletesWithObstaclesLeft) {
    // Metal balls (0, 1) never match; with no colour left the level is won.
    Load({"2 2 . . . 0:1 0:1 . . . .", ". . . . . 0:1"}, Shots({2}));
    Into({0, 2});
    EXPECT_FALSE(h.Board().Board().Balls().empty());
    EXPECT_EQ(h.flow.outcome, RecordingFlow::Outcome::Won);
}

TEST_F(ClearTest, ShotIntoAnEmptyTopRowBecomesAnAnchor) {
    Load({"1 . . . . . . . . . 5", ". . . . . . . . . ."}, Shots({4, 4}));
    Into({0, 5});
    Ball* top = h.At({0, 5});
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->IsRoot);
    const auto& roots = h.Board().Board().RootBalls();
    EXPECT_NE(std::find(roots.begin(), roots.end(), top), roots.end());
    ExpectBookKept(h);
}

TEST_F(ClearTest, BlackHoleSwallowsAShotThatClearsNothing) {
    // A shot into the top row beside the black hole (0, 3): it joins the anchors, then is swallowed.
    Load({". . 1 0:3 . . . . . . 5", ". . 2"}, Shots({4, 4}));
    size_t balls = h.Board().Board().Balls().size();
    ShotTrace s = h.ShootInto({0, 4});
    EXPECT_TRUE(s.cleared.empty());
    EXPECT_EQ(h.At({0, 4}), nullptr);
    EXPECT_EQ(h.Board().Board().Balls().size(), balls);
    EXPECT_EQ(h.Board().Board().RootBalls().size(), 3u);
    EXPECT_EQ(h.Board().Board().CountOf(4), 0);
    EXPECT_TRUE(h.Board().InputReady());
    ExpectBookKept(h);
}

}  // namespace
