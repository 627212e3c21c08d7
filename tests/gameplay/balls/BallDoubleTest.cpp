// The two-colour ball on micro-boards.

#include "gameplay/balls/BallKinds.h"
#include "tests/support/BoardHarness.h"

#include <gtest/gtest.h>

using namespace game;
using namespace game::test;

namespace {

// Lays out one-row boards holding a two-colour ball and checks that its two halves, its shown
// colour and the board's per-colour counts stay in step through clears and repaints. Each test
// loads a board first, then fetches the ball by cell and drives it by shots or direct repaints.
class BallDoubleTest : public testing::Test {
protected:
    void Load(const std::vector<std::string>& rows, std::vector<int> launcher = {}) {
        std::vector<BallInfo> start;
        for (int c : launcher) {
            BallInfo b;
            b.C = c;
            start.push_back(b);
        }
        // A failed assertion here leaves only this helper, so the tests still check the ball
        // pointer before using it.
        ASSERT_TRUE(h.Load(BoardHarness::MakeLevel(rows, 11, 30, start)));
    }
    // Null when the cell is empty or holds another kind of ball.
    BallDouble* DoubleAt(RowCol rc) { return dynamic_cast<BallDouble*>(h.At(rc)); }
    const BoardMap& Map() { return h.Board().Board(); }
    BoardHarness h;
};

TEST_F(BallDoubleTest, LosesTheClearedColourThenPopsOnTheOther) {
    Load({"1 1 12 2 . . . . . . 3"}, {1, 2, 3});
    BallDouble* d = DoubleAt({0, 2});
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->countColor, 2);
    EXPECT_EQ(d->Config.C, 1);
    // The second colour shows as the overlay's half.
    EXPECT_EQ(d->OverlaySprite, "half_ball_blue_right");
    // The double counts once under each colour: two plain 1s plus its half make 3, one plain 2
    // plus its half make 2.
    EXPECT_EQ(Map().CountOf(1), 3);
    EXPECT_EQ(Map().CountOf(2), 2);

    ShotTrace red = h.ShootInto({1, 0});
    ASSERT_TRUE(red.fired);
    // The same object must survive in its cell, since the checks below read its changed state
    // through d.
    ASSERT_EQ(h.At({0, 2}), d) << h.Snapshot();
    EXPECT_EQ(d->countColor, 1);
    EXPECT_EQ(d->Config.C, 2);
    EXPECT_TRUE(d->OverlaySprite.empty());
    EXPECT_FALSE(d->IsMatchedColor(1));
    EXPECT_TRUE(d->IsMatchedColor(2));
    EXPECT_EQ(Map().CountOf(1), 0);
    EXPECT_EQ(Map().CountOf(2), 2);

    // The shot 2, the reduced double and the plain 2 beside it make a group of three.
    ShotTrace blue = h.ShootInto({1, 2});
    ASSERT_TRUE(blue.fired);
    EXPECT_EQ(h.At({0, 2}), nullptr) << h.Snapshot();
    EXPECT_EQ(Map().CountOf(2), 0);
}

TEST_F(BallDoubleTest, RepaintNeverGivesBothHalvesOneColourWhileTwoAreLeft) {
    Load({"12 3 4 . . . . . . . ."});
    BallDouble* d = DoubleAt({0, 0});
    ASSERT_NE(d, nullptr);
    // The draw is random, so one pass could succeed by luck.
    for (int i = 0; i < 30; ++i) {
        d->PaintRandomColor(BallConfigItem{}, 0.0f);
        EXPECT_NE(d->DoubleId1, d->DoubleId2);
        EXPECT_EQ(d->Config.C, d->DoubleId1);
        // The book holds each of its colours once.
        EXPECT_EQ(d->CountedColours().size(), 2u);
    }
    // Two halves plus the plain 3 and 4 give 4; a repaint that left old colours counted would
    // raise this.
    int total = 0;
    for (int c = 0; c <= 6; ++c) total += Map().CountOf(c);
    EXPECT_EQ(total, 4);
}

TEST_F(BallDoubleTest, RepaintWithOneColourLeftGivesItToBothHalves) {
    // 5 is not a colour a repaint draws from: only 1 is on the board.
    Load({"15 . . . . . . . . . ."});
    BallDouble* d = DoubleAt({0, 0});
    ASSERT_NE(d, nullptr);
    d->PaintRandomColor(BallConfigItem{}, 0.0f);
    EXPECT_EQ(d->DoubleId1, 1);
    EXPECT_EQ(d->DoubleId2, 1);
    EXPECT_EQ(Map().CountOf(5), 0);
}

TEST_F(BallDoubleTest, RepaintWithNoColourLeftKeepsItsColours) {
    Load({"56 . . . . . . . . . ."});
    BallDouble* d = DoubleAt({0, 0});
    ASSERT_NE(d, nullptr);
    // Neither 5 nor 6 can be drawn, so there is nothing to pick from and the counts must stay too.
    d->PaintRandomColor(BallConfigItem{}, 0.0f);
    EXPECT_EQ(d->DoubleId1, 5);
    EXPECT_EQ(d->DoubleId2, 6);
    EXPECT_EQ(Map().CountOf(5), 1);
    EXPECT_EQ(Map().CountOf(6), 1);
}

}  // namespace
