// A landed booster on a micro-board: what it clears, what drops, and that the book stays right.

#include "gameplay/boosters/BoosterSearch.h"
#include "tests/support/BoardHarness.h"

#include <gtest/gtest.h>

#include <set>

using namespace game;
using namespace game::test;

namespace {

class BoosterClearTest : public testing::Test {
protected:
    void Load(const std::vector<std::string>& rows) { ASSERT_TRUE(h.Load(BoardHarness::MakeLevel(rows))); }
    // Makes the launcher ball a booster and shoots it into the cell.
    ShotTrace ShootBooster(BoosterType type, RowCol cell) {
        Ball* ball = h.Board().Ball1;
        EXPECT_NE(ball, nullptr);
        if (!ball) return {};
        ball->BoosterType = type;
        h.Board().IsUseBooster = true;
        ShotTrace t = h.ShootInto(cell);
        ball->BoosterType = BoosterType::None;  // it went back to the pool
        return t;
    }
    int Total() {
        int n = 0;
        for (int c = 0; c <= 6; ++c) n += h.Board().Board().CountOf(c);
        return n;
    }
    BoardHarness h;
};

// A bomb under the middle of a three-row board: everything within its radius goes (the metal
// ball too), the rest stays or drops, and the colour book matches what is left.
TEST_F(BoosterClearTest, BombClearsItsRadiusWithEveryKindAndTheBookFollows) {
    Load({
        "0 1 2 3 0 1 2 3 0 1 2",
        "1 2 3 0 0:1 1 3 0 1 2",
        ". . . . 2 . . . . . .",
    });
    RowCol target{3, 4};
    // What the bomb should take: every ball that its circle touches, and the bomb itself.
    engine::Vec2 at = h.Board().CellWorldPosition(target);
    std::set<std::pair<int, int>> expected{{target.Row, target.Col}};
    for (Ball* b : h.Board().Board().Balls())
        if (engine::Vec2::Distance(b->transform().Position(), at) <= BoosterSearch::kBombRadius + Ball::kColliderRadius)
            expected.insert({b->Cell().Row, b->Cell().Col});
    ShotTrace t = ShootBooster(BoosterType::Bomb, target);
    ASSERT_TRUE(t.fired);
    EXPECT_EQ(t.landed, target);
    // The metal ball two rows up is within the radius.
    EXPECT_EQ(h.At({1, 4}), nullptr) << h.Snapshot();
    EXPECT_EQ(h.At({2, 4}), nullptr);
    // The far ends of the top row stay.
    EXPECT_NE(h.At({0, 0}), nullptr);
    EXPECT_NE(h.At({0, 10}), nullptr);
    int matchable = 0;
    for (Ball* b : h.Board().Board().Balls())
        if (b->Config.IsMatchedBall) ++matchable;
    EXPECT_EQ(Total(), matchable);
    EXPECT_EQ(h.Board().CountDestroy, 0);
    EXPECT_FALSE(h.Board().IsUseBooster);
    std::set<std::pair<int, int>> cleared;
    for (RowCol rc : t.cleared) cleared.insert({rc.Row, rc.Col});
    EXPECT_EQ(cleared, expected);
    EXPECT_EQ(t.cleared.size(), expected.size());
}

// A thunder clears its row only, skips the metal ball, and what hung from the row drops without
// charging the bomb button.
TEST_F(BoosterClearTest, ThunderClearsTheRowAndItsDropsDoNotChargeTheBomb) {
    Load({
        "0 1 2 3 0 1 2 3 0 1 2",
        "1 2 3 0 1 0:1 3 0 1 2",
        ". . 3 . . . . . . . .",
    });
    Ball* hanging = h.At({2, 2});
    ASSERT_NE(hanging, nullptr);
    ShotTrace t = ShootBooster(BoosterType::Thunder, {2, 7});
    ASSERT_TRUE(t.fired);
    ASSERT_EQ(t.landed, (RowCol{2, 7}));
    // Row 2 (the landing row) is gone, the top rows are not.
    EXPECT_EQ(h.At({2, 2}), nullptr) << h.Snapshot();
    EXPECT_NE(h.At({0, 0}), nullptr);
    EXPECT_NE(h.At({1, 5}), nullptr);
    EXPECT_EQ(h.hud.collectsToBomb, 0);
}

// A rainbow landing under a group of 2s and a two-colour ball clears the touched groups (the
// two-colour ball whole, though only one of its colours was walked) and nothing else.
TEST_F(BoosterClearTest, RainbowClearsTheGroupsItTouchesAndTwoColourBallsWhole) {
    Load({
        "2 2 2 23 3 3 1 1 1 1 1",
        ". . . . . . . . . .",
    });
    ShotTrace t = ShootBooster(BoosterType::Rainbow, {1, 1});
    ASSERT_TRUE(t.fired);
    ASSERT_EQ(t.landed, (RowCol{1, 1}));
    for (int c = 0; c <= 3; ++c) EXPECT_EQ(h.At({0, c}), nullptr) << c << "\n" << h.Snapshot();
    // The 3s joined to the two-colour ball are not of the walked colour: they stay.
    EXPECT_NE(h.At({0, 4}), nullptr);
    EXPECT_NE(h.At({0, 10}), nullptr);
    EXPECT_EQ(h.Board().Board().CountOf(2), 0);
    EXPECT_EQ(h.Board().Board().CountOf(3), 2);
}

}  // namespace
