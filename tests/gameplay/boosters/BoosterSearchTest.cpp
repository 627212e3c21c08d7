// Booster searches on micro-boards: which balls each booster would clear.

#include "gameplay/boosters/BoosterSearch.h"
#include "tests/support/BoardHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace game;
using namespace game::test;

namespace {

class BoosterSearchTest : public testing::Test {
protected:
    void Load(const std::vector<std::string>& rows) {
        ASSERT_TRUE(h.Load(BoardHarness::MakeLevel(rows)));
        h.Board().SyncColliders();
    }
    engine::Vec2 At(RowCol rc) { return h.Board().CellWorldPosition(rc); }
    std::set<Ball*> AsSet(const std::vector<Ball*>& v) { return {v.begin(), v.end()}; }
    static bool Unique(const std::vector<Ball*>& v) { return std::set<Ball*>(v.begin(), v.end()).size() == v.size(); }

    BoardHarness h;
};

// Five full rows, a metal ball (kind 1, not destroyable by boosters) in the middle of row 1.
const std::vector<std::string> kRows = {
    "0 1 2 3 0 1 2 3 0 1 2",
    "1 2 3 0 1 0:1 3 0 1 2 3",
    "2 3 0 1 2 3 0 1 2 3 0",
    "3 0 1 2 3 0 1 2 3 0 1",
    "0 1 2 3 0 1 2 3 0 1 2",
};

TEST_F(BoosterSearchTest, BombTakesEveryKindWithinItsRadius) {
    Load(kRows);
    engine::Vec2 at = At({1, 5});
    std::vector<Ball*> hit = BoosterSearch::Bomb(at);
    ASSERT_TRUE(Unique(hit));
    std::set<Ball*> expected;
    for (Ball* b : h.Board().Board().Balls())
        if (engine::Vec2::Distance(b->transform().Position(), at) <= BoosterSearch::kBombRadius + Ball::kColliderRadius + 1e-3f)
            expected.insert(b);
    EXPECT_EQ(AsSet(hit), expected);
    // The metal ball at the centre is taken like any other, and the far corners are not.
    EXPECT_TRUE(AsSet(hit).count(h.At({1, 5})));
    EXPECT_FALSE(AsSet(hit).count(h.At({4, 0})));
    EXPECT_FALSE(AsSet(hit).count(h.At({0, 10})));
    EXPECT_GE(hit.size(), 12u);
}

TEST_F(BoosterSearchTest, ThunderTakesItsRowButNotTheKindsBoostersSkip) {
    Load(kRows);
    std::vector<Ball*> hit = BoosterSearch::Thunder(At({1, 2}));
    ASSERT_TRUE(Unique(hit));
    std::set<Ball*> expected;
    // Odd rows hold one cell less.
    for (int c = 0; c < 11; ++c)
        if (c != 5 && h.At({1, c})) expected.insert(h.At({1, c}));
    EXPECT_EQ(expected.size(), 9u);
    EXPECT_EQ(AsSet(hit), expected);
    // Hit order runs left to right along the ray.
    for (size_t i = 1; i < hit.size(); ++i) EXPECT_LT(hit[i - 1]->transform().Position().x, hit[i]->transform().Position().x);
}

TEST_F(BoosterSearchTest, LaserGoesStraightOverItsLengthAndStopsAtTheTop) {
    Load(kRows);
    engine::Vec2 bottom = At({4, 3});
    engine::Vec2 origin{bottom.x, bottom.y - 3.0f};
    // Straight up the column: rows 4 .. 0 at col 3 (the odd rows are shifted, so they are grazed
    // or missed depending on the offset, but never a column two away).
    std::vector<Ball*> all = BoosterSearch::Laser(origin, {0, 1}, 30.0f, 1000.0f);
    ASSERT_TRUE(Unique(all));
    for (int r : {0, 2, 4}) EXPECT_TRUE(AsSet(all).count(h.At({r, 3}))) << r;
    for (Ball* b : all) EXPECT_LT(std::abs(b->transform().Position().x - origin.x), 0.8f + 1e-3f);
    // Too short to reach anything.
    EXPECT_TRUE(BoosterSearch::Laser(origin, {0, 1}, 2.0f, 1000.0f).empty());
    // Balls whose centre is at or above the top line are left alone.
    float topY = At({2, 3}).y - 0.1f;
    for (Ball* b : BoosterSearch::Laser(origin, {0, 1}, 30.0f, topY)) EXPECT_LT(b->transform().Position().y, topY);
    EXPECT_FALSE(AsSet(BoosterSearch::Laser(origin, {0, 1}, 30.0f, topY)).count(h.At({0, 3})));
    // No direction, no beam.
    EXPECT_TRUE(BoosterSearch::Laser(origin, {0, 0}, 30.0f, 1000.0f).empty());
}

TEST_F(BoosterSearchTest, LaserSkipsTheMetalBall) {
    Load(kRows);
    Ball* metal = h.At({1, 5});
    engine::Vec2 m = metal->transform().Position();
    std::vector<Ball*> hit = BoosterSearch::Laser({m.x, m.y - 5.0f}, {0, 1}, 30.0f, 1000.0f);
    EXPECT_FALSE(AsSet(hit).count(metal));
}

// Rainbow: a group of 1s of kind 0 touching the landing point is walked; 1s of another kind code
// (chain, 13) next to them are not; the morph ball is a seed that clears alone.
TEST_F(BoosterSearchTest, RainbowWalksEachSeedsColourAndKind) {
    Load({
        "1 1 1 2 2 2 2 2 2 2 2",
        "2 2 1 2 2 2 2 2 2 2 2",
        "2 2 1:13 2 2 2 2 2 2 2 2",
    });
    // Land between (0,0) and (0,1): seeds within radius 1 (touching) are 1s at (0,0),(0,1) and
    // the 2 at (1,0)/(1,1) below them.
    engine::Vec2 at = (At({0, 0}) + At({0, 1})) * 0.5f;
    std::vector<Ball*> hit = BoosterSearch::Rainbow(h.Board().Board(), at);
    ASSERT_TRUE(Unique(hit));
    std::set<Ball*> s = AsSet(hit);
    for (RowCol rc : {RowCol{0, 0}, RowCol{0, 1}, RowCol{0, 2}, RowCol{1, 2}}) EXPECT_TRUE(s.count(h.At(rc))) << rc.Row << "," << rc.Col;
    // The chain ball of colour 1 has another kind code and is not walked to.
    EXPECT_FALSE(s.count(h.At({2, 2})));
    // Every seed comes first: the balls within the seed radius lead the list.
    size_t seeds = 0;
    for (Ball* b : hit) {
        if (engine::Vec2::Distance(b->transform().Position(), at) > BoosterSearch::kRainbowSeedRadius + Ball::kColliderRadius + 1e-3f) break;
        ++seeds;
    }
    EXPECT_GE(seeds, 2u);
    for (size_t i = seeds; i < hit.size(); ++i)
        EXPECT_GT(engine::Vec2::Distance(hit[i]->transform().Position(), at), BoosterSearch::kRainbowSeedRadius + Ball::kColliderRadius - 1e-3f);
}

TEST_F(BoosterSearchTest, RainbowMorphSeedClearsAlone) {
    Load({
        "3 3 3 0:2 3 3 3 3 3 3 3",
        "4 4 4 4 4 4 4 4 4 4 4",
    });
    Ball* morph = h.At({0, 3});
    // Land right on the morph's row above it so that only the morph and row-0 neighbours seed.
    std::vector<Ball*> walked;
    BoosterSearch::RainbowWalk(h.Board().Board(), morph, morph->Config.C, false, -100, -100, morph->Config.T, walked);
    EXPECT_TRUE(walked.empty());
    std::vector<Ball*> hit = BoosterSearch::Rainbow(h.Board().Board(), morph->transform().Position());
    EXPECT_TRUE(AsSet(hit).count(morph));
}

TEST_F(BoosterSearchTest, RainbowTwoColourSeedWalksEitherColour) {
    Load({"0 1 0 1 2 2 2 2 2 2 2"});
    Ball* seed = h.At({0, 0});
    // A two-colour ball of colours 0 and 1.
    seed->isDouble = true;
    seed->DoubleId1 = 0;
    seed->DoubleId2 = 1;
    std::vector<Ball*> walked;
    BoosterSearch::RainbowWalk(h.Board().Board(), seed, seed->Config.C, true, 0, 1, seed->Config.T, walked);
    std::set<Ball*> s = AsSet(walked);
    for (int c : {1, 2, 3}) EXPECT_TRUE(s.count(h.At({0, c}))) << c;
    EXPECT_FALSE(s.count(h.At({0, 4})));
    seed->isDouble = false;
}

}  // namespace
