// Special ball kinds on micro-boards: wood, paint, ghost black hole and morph.

#include "gameplay/balls/BallKinds.h"
#include "tests/support/BoardHarness.h"

#include <gtest/gtest.h>

using namespace game;
using namespace game::test;

namespace {

class BallKindsTest : public testing::Test {
protected:
    void Load(const std::vector<std::string>& rows) { ASSERT_TRUE(h.Load(BoardHarness::MakeLevel(rows))); }
    BoardHarness h;
};

TEST_F(BallKindsTest, TemplatesMakeTheirClasses) {
    Load({"1:10 0:14 2 . . . . . . . ."});
    EXPECT_NE(dynamic_cast<BallWood*>(h.At({0, 0})), nullptr);
    EXPECT_NE(dynamic_cast<BallPaint*>(h.At({0, 1})), nullptr);
    EXPECT_EQ(dynamic_cast<BallWood*>(h.At({0, 2})), nullptr);
}

// A wood ball of C 1 on the top row, the only hold of the ball below it: the first hit cracks it
// and everything stays (an anchor that survives stays an anchor); the second breaks it.
TEST_F(BallKindsTest, WoodTakesItsHitsThenBreaksAndStaysAnAnchorMeanwhile) {
    Load({". . . . . 1:10 . . . . .", ". . . . . 2 . . . ."});
    auto* wood = dynamic_cast<BallWood*>(h.At({0, 5}));
    ASSERT_NE(wood, nullptr);
    EXPECT_EQ(wood->Hp, 1);
    Ball* hanging = h.At({1, 5});
    ASSERT_NE(hanging, nullptr);
    ASSERT_TRUE(h.Board().Board().HasNeighbours(hanging));

    ShotTrace first = h.ShootInto({0, 6});
    ASSERT_TRUE(first.fired);
    EXPECT_EQ(h.At({0, 5}), wood);
    EXPECT_EQ(wood->Hp, 0);
    EXPECT_TRUE(wood->IsRoot);
    EXPECT_EQ(h.At({1, 5}), hanging) << h.Snapshot();
    EXPECT_TRUE(first.dropped.empty());
    EXPECT_EQ(h.Board().CountDestroy, 0);

    ShotTrace second = h.ShootInto({0, 6});
    ASSERT_TRUE(second.fired);
    EXPECT_EQ(h.At({0, 5}), nullptr) << h.Snapshot();
    EXPECT_EQ(h.At({1, 5}), nullptr);
    EXPECT_EQ(h.Board().CountDestroy, 0);
}

// Random-colour chains (C 99, T 13) take a colour of the level's palette as they are laid out: they
// are counted in that colour, never as 99, are offered to the launcher in it, and match it.
TEST_F(BallKindsTest, ARandomChainTakesAPaletteColourIsCountedInItAndMatches) {
    LevelConfig level = BoardHarness::MakeLevel({"99:13 1 . 99:13 . . . . . . .", ". . . . . . . . . ."});
    level.Colors = {1};
    ASSERT_TRUE(h.Load(level));
    for (RowCol cell : {RowCol{0, 0}, RowCol{0, 3}}) {
        auto* chain = dynamic_cast<BallChain*>(h.At(cell));
        ASSERT_NE(chain, nullptr);
        EXPECT_EQ(chain->Config.C, 1);
        EXPECT_TRUE(chain->HasChain);
        EXPECT_NE(chain->Config.PlaySprite, "ball_chain");
    }
    EXPECT_EQ(h.Board().Board().CountOf(1), 3);
    EXPECT_EQ(h.Board().Board().CountOf(kRandomColourCode), 0);
    EXPECT_EQ(h.Board().GetListIds(), std::vector<int>{1});

    // A green shot beside the chain and the plain green: the plain one pops, the chain breaks.
    ShotTrace shot = h.ShootInto({0, 2});
    ASSERT_TRUE(shot.fired);
    EXPECT_FALSE(shot.cleared.empty());
    Ball* first = h.At({0, 0});
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->HasChain);
    EXPECT_EQ(h.At({0, 1}), nullptr) << h.Snapshot();
}

TEST_F(BallKindsTest, WoodOfNoHitsBreaksAtOnce) {
    Load({". . . . . 0:10 . . . . 2"});
    ShotTrace shot = h.ShootInto({0, 6});
    ASSERT_TRUE(shot.fired);
    EXPECT_EQ(h.At({0, 5}), nullptr) << h.Snapshot();
}

// The paint ball repaints its plain neighbours that are not popping with it, with the colours
// 0..4 still on the board (here only 1).
TEST_F(BallKindsTest, PaintRepaintsPlainNeighboursWithColoursLeft) {
    Load({"5 . . . 5 0:14 . . . . 1", ". . . 5:13 . . . . . ."});
    Ball* left = h.At({0, 4});
    ShotTrace shot = h.ShootInto({0, 6});
    ASSERT_TRUE(shot.fired);
    EXPECT_EQ(h.At({0, 5}), nullptr) << h.Snapshot();
    ASSERT_EQ(h.At({0, 4}), left);
    EXPECT_EQ(left->Config.C, 1);
    EXPECT_EQ(left->Config.T, 0);
    // Far away, and not plain: left alone.
    EXPECT_EQ(h.At({0, 0})->Config.C, 5);
    EXPECT_EQ(h.At({1, 3})->Config.C, 5);
    // The colour book follows the repaint.
    EXPECT_EQ(h.Board().Board().CountOf(1), 2);
}

// No colour 0..4 left on the board: nothing to paint with, and nothing is drawn from the empty list.
TEST_F(BallKindsTest, PaintWithNoColourLeftLeavesNeighboursAsTheyAre) {
    Load({"5 . . . 5 0:14 . . . . 6"});
    ShotTrace shot = h.ShootInto({0, 6});
    ASSERT_TRUE(shot.fired);
    EXPECT_EQ(h.At({0, 5}), nullptr) << h.Snapshot();
    ASSERT_NE(h.At({0, 4}), nullptr);
    EXPECT_EQ(h.At({0, 4})->Config.C, 5);
}

}  // namespace

namespace {

// A ghost black hole hidden at start: it stays on the board's layer while hidden; it toggles to
// shown for the first shot (no swallow) and back to hidden for the second (swallowed).
TEST_F(BallKindsTest, GhostBlackHoleSwallowsOnlyWhileHidden) {
    Load({". . . . . 0:31 . . . . 2"});
    auto* hole = dynamic_cast<BallBlackHold*>(h.At({0, 5}));
    ASSERT_NE(hole, nullptr);
    EXPECT_FALSE(hole->IsShow);
    EXPECT_EQ(hole->PhysicsLayer(), BallLayers::OnBoard);

    ShotTrace first = h.ShootInto({0, 6});
    ASSERT_TRUE(first.fired);
    EXPECT_TRUE(hole->IsShow);
    EXPECT_NE(h.At({0, 6}), nullptr) << h.Snapshot();

    ShotTrace second = h.ShootInto({0, 4});
    ASSERT_TRUE(second.fired);
    EXPECT_FALSE(hole->IsShow);
    EXPECT_EQ(hole->PhysicsLayer(), BallLayers::OnBoard);
    EXPECT_EQ(h.At({0, 4}), nullptr) << h.Snapshot();
    EXPECT_EQ(h.At({0, 5}), hole);
}

}  // namespace

namespace {

// A morph ball beside a popped +2-moves ball becomes the plain ball of that colour; beside a
// popped plain ball it becomes that ball.
TEST(BallMorphTest, TakesThePoppedKindButNeverAMoveBall) {
    struct Case {
        const char* popped;
        int wantT;
    };
    for (Case c : {Case{"1:60", 0}, Case{"1", 0}, Case{"1:13", 13}}) {
        BoardHarness h;
        BallInfo shot;
        shot.C = 1;
        std::string row = std::string("1 1 ") + c.popped + " 0:2 . . . . . . 3";
        ASSERT_TRUE(h.Load(BoardHarness::MakeLevel({row}, 11, 30, {shot, shot})));
        auto* morph = dynamic_cast<BallDiamond*>(h.At({0, 3}));
        ASSERT_NE(morph, nullptr) << c.popped;
        ShotTrace t = h.ShootInto({1, 0});
        ASSERT_TRUE(t.fired) << c.popped;
        if (c.wantT == 13) {
            // A chain only breaks on its first clear: nothing popped beside the morph yet.
            EXPECT_EQ(morph->Config.T, BallKind::Morph) << h.Snapshot();
            continue;
        }
        ASSERT_EQ(h.At({0, 3}), morph) << c.popped << "\n" << h.Snapshot();
        EXPECT_EQ(morph->Config.T, c.wantT) << c.popped;
        EXPECT_EQ(morph->Config.C, 1) << c.popped;
        EXPECT_TRUE(morph->IsMatchedColor(1));
    }
}

}  // namespace
