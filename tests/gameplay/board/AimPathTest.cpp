// The aim line: straight paths, wall bounces, grazes, top snaps and landing cells.

#include "engine/physics/Collider2D.h"
#include "gameplay/board/MyLine.h"
#include "tests/support/BoardHarness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace game;
using namespace game::test;

namespace {

constexpr float kTol = 1e-3f;

engine::Vec2 Unit(float degrees) {
    float r = degrees * engine::kDeg2Rad;
    return {std::cos(r), std::sin(r)};
}

class AimPathTest : public testing::Test {
protected:
    void Load(const std::vector<std::string>& rows, int numColl = 11) {
        ASSERT_TRUE(h.Load(BoardHarness::MakeLevel(rows, numColl)));
        line = h.Board().Line;
    }
    // The world y of row 0's centres (where a shot's centre touches the top).
    float TopY() { return h.Board().CellWorldPosition({0, 0}).y; }
    engine::Vec2 Launcher() { return h.Board().LauncherPoint(); }
    // Aims from the launcher so the shot's centre reaches the top at x.
    bool AimAtTop(float x) { return line->UpdateLine(Launcher(), engine::Vec2{x, TopY()} - Launcher()); }

    BoardHarness h;
    MyLine* line = nullptr;
};

TEST_F(AimPathTest, StraightShotStopsAtTheTopInItsColumn) {
    Load({"1 1 1 1 1 . 1 1 1 1 1"});
    ASSERT_TRUE(line->UpdateLine(Launcher(), {0, 1}));
    ASSERT_EQ(line->Path.size(), 2u);
    EXPECT_NEAR(line->Path[1].x, 0.0f, kTol);
    EXPECT_NEAR(line->Path[1].y, TopY(), kTol);
    EXPECT_TRUE(line->IsHitTop);
    EXPECT_EQ(line->BoundHits, (std::vector<bool>{false}));
    ASSERT_TRUE(line->HasLanding);
    EXPECT_EQ(line->LandingCell, (RowCol{0, 5}));
    // Dots 0.7 apart along the path, the last exactly on the contact point.
    ASSERT_GT(line->ShownDots(), 2);
    EXPECT_NEAR(line->DotPosition(0).y - Launcher().y, 0.7f, kTol);
    EXPECT_NEAR(line->DotPosition(line->ShownDots() - 1).y, TopY(), kTol);
}

TEST_F(AimPathTest, WallBounceReflectsThePath) {
    Load({"1 . . . . . . . . . ."});
    ASSERT_TRUE(line->UpdateLine(Launcher(), {0.5f, 1.0f}));
    ASSERT_EQ(line->Path.size(), 3u);
    // The shot's centre touches the right wall's inner face (5.5) at its radius.
    EXPECT_NEAR(line->Path[1].x, 5.5f - line->Settings.Radius, kTol);
    EXPECT_EQ(line->BoundHits, (std::vector<bool>{false, true}));
    EXPECT_EQ(line->PathBounces, (std::vector<bool>{false, true, false}));
    engine::Vec2 in = (line->Path[1] - line->Path[0]).Normalized();
    engine::Vec2 out = (line->Path[2] - line->Path[1]).Normalized();
    EXPECT_NEAR(out.x, -in.x, kTol);
    EXPECT_NEAR(out.y, in.y, kTol);
    EXPECT_TRUE(line->IsHitTop);
    // Comes back to x = 4.44 at the top: column 9 of 11 (x = 4).
    EXPECT_EQ(line->LandingCell, (RowCol{0, 9}));
}

TEST_F(AimPathTest, PathsStopAfterTwentySegments) {
    Load({"1 . . . . . . . . . ."});
    // Almost flat: bounces between the walls until the segment budget runs out.
    line->Settings.MaxGoc = 3;
    ASSERT_TRUE(line->UpdateLine(Launcher(), {1.0f, 0.11f}));
    EXPECT_EQ(line->Path.size(), 4u);
    EXPECT_EQ(line->BoundHits, (std::vector<bool>{false, true, true, true}));
    EXPECT_FALSE(line->IsHitTop);
    line->Settings.MaxGoc = 20;
    ASSERT_TRUE(line->UpdateLine(Launcher(), {1.0f, 0.11f}));
    EXPECT_LE(line->Path.size(), 21u);
    EXPECT_TRUE(line->HasLanding);
}

TEST_F(AimPathTest, GrazedBallIsPassedAndSwitchedOnAgain) {
    // One ball at (2, 6): x = 1, clear of everything else.
    Load({"1 . . . . . . . . . .", " . . . . . . . . . .", ". . . . . . 2 . . . ."});
    Ball* b = h.At({2, 6});
    ASSERT_NE(b, nullptr);
    engine::Vec2 toBall = b->transform().Position() - Launcher();
    auto aimPassing = [&](float missBy) {
        // Rotate the aim right of the ball's direction so the centre line passes missBy from it.
        float phi = std::asin(missBy / toBall.Length()) * engine::kRad2Deg;
        float base = std::atan2(toBall.y, toBall.x) * engine::kRad2Deg;
        return Unit(base + phi);
    };
    // 0.775 from the centre: inside the wide cast's reach (0.8), outside the narrow one's (0.75).
    ASSERT_TRUE(line->UpdateLine(Launcher(), aimPassing(0.775f)));
    EXPECT_TRUE(line->IsHitTop);
    EXPECT_EQ(line->Path.size(), 2u);
    EXPECT_EQ(line->BoundHits, (std::vector<bool>{false, false}));
    EXPECT_TRUE(h.World().IsEnabled(b->Collider->Id()));
    // 0.7 from the centre: a real contact; the path stops at the ball.
    ASSERT_TRUE(line->UpdateLine(Launcher(), aimPassing(0.7f)));
    EXPECT_FALSE(line->IsHitTop);
    ASSERT_EQ(line->Path.size(), 2u);
    EXPECT_NEAR(engine::Vec2::Distance(line->Path[1], b->transform().Position()), 0.8f, kTol);
}

struct SnapCase {
    int numColl;
    float x;
    RowCol cell;
    float cellX;
};

TEST_F(AimPathTest, TopSnapsToTheTopRowForBothWidths) {
    const SnapCase cases[] = {
        {11, 2.4f, {0, 7}, 2.0f},
        {11, -3.6f, {0, 1}, -4.0f},
        {10, 2.1f, {0, 7}, 2.5f},    // ten columns: centres on half units
        {10, -2.3f, {0, 2}, -2.5f},
        {10, 5.1f, {0, 9}, 4.5f},    // would snap to 5.5, past the row's last centre
        {10, -5.15f, {0, 0}, -4.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.numColl << " columns, x " << c.x);
        Load({c.numColl == 11 ? "1 . . . . . . . . . ." : ". . . . . . . . . .", c.numColl == 11 ? "1" : ". . . . 1"},
             c.numColl);
        ASSERT_TRUE(AimAtTop(c.x));
        ASSERT_TRUE(line->IsHitTop);
        EXPECT_NEAR(line->Path.back().x, c.x, kTol);
        ASSERT_TRUE(line->HasLanding);
        EXPECT_EQ(line->LandingCell, c.cell);
        EXPECT_NEAR(line->LandingPoint.x, c.cellX, kTol);
        EXPECT_NEAR(line->LandingPoint.y, TopY(), kTol);
    }
}

TEST(TopSnapTest, HalvesGoToTheEvenColumnOnOddWidthBoards) {
    HexGrid eleven(11), ten(10);
    const std::pair<float, float> odd[] = {{2.5f, 2.0f}, {3.5f, 4.0f}, {-2.5f, -2.0f}, {0.49f, 0.0f}, {5.2f, 5.0f}};
    for (auto [x, snapped] : odd) EXPECT_FLOAT_EQ(MyLine::SnapTopX(x, eleven), snapped) << x;
    const std::pair<float, float> even[] = {{2.5f, 2.5f}, {-2.3f, -2.5f}, {0.2f, 0.5f}, {-0.2f, -0.5f}, {5.1f, 4.5f}, {-5.2f, -4.5f}};
    for (auto [x, snapped] : even) EXPECT_FLOAT_EQ(MyLine::SnapTopX(x, ten), snapped) << x;
}

TEST_F(AimPathTest, HeadOnContactLandsInTheCellFacingTheShot) {
    // A shot travelling at 60 degrees hits (2, 4) dead centre: it settles below-left (SW),
    // never in the cell behind the contact.
    Load({"1 1 1 1 1 1 1 1 1 1 1", " 1 1 1 1 1 1 1 1 1 1", ". . . . 3 . . . . . ."});
    engine::Vec2 c = h.Board().CellWorldPosition({2, 4});
    ASSERT_TRUE(line->UpdateLine(c - Unit(60) * 2.5f, Unit(60)));
    ASSERT_FALSE(line->IsHitTop);
    EXPECT_NEAR(engine::Vec2::Distance(line->Path.back(), c), 0.8f, kTol);
    EXPECT_EQ(line->GocIndex, 4);
    EXPECT_EQ(line->LandingCell, (RowCol{3, 3}));
}

TEST_F(AimPathTest, OffGridCandidatePassesTheChoiceCounterClockwise) {
    // The left end of an even row: a shot coming up along the wall touches it from below-left,
    // whose cell (3, -1) does not exist, so it settles below-right (3, 0).
    Load({"1 1 1 1 1 1 1 1 1 1 1", " 1 1 1 1 1 1 1 1 1 1", "2 . . . . . . . . . ."});
    engine::Vec2 c = h.Board().CellWorldPosition({2, 0});
    ASSERT_TRUE(line->UpdateLine(engine::Vec2{-5.19f, c.y - 3.0f}, {0, 1}));
    EXPECT_FALSE(line->IsHitTop);
    EXPECT_EQ(line->GocIndex, 5);
    EXPECT_EQ(line->LandingCell, (RowCol{3, 0}));
}

TEST_F(AimPathTest, ShallowAimHidesTheLineAndFiresNothing) {
    Load({"1 1 1 1 1 . 1 1 1 1 1"});
    LevelManager& b = h.Board();
    // Within 5.7 degrees of horizontal (the test is on the normalised direction): no line, no shot.
    EXPECT_FALSE(line->UpdateLine(Launcher(), {1.0f, 0.09f}));
    EXPECT_FALSE(line->IsShowLine);
    int moves = b.MoveLeft;
    ShotTrace flat = h.Shoot(Launcher() + engine::Vec2{-4.0f, 0.3f});
    EXPECT_FALSE(flat.fired);
    EXPECT_EQ(b.MoveLeft, moves);
    // Just above the launcher point is straight up once normalised, so it is no shallow aim; it
    // is a tap on the launcher ball, which swaps the two balls instead of shooting.
    Ball* first = b.Ball1;
    ShotTrace tap = h.Shoot(Launcher() + engine::Vec2{0, 0.05f});
    EXPECT_FALSE(tap.fired);
    EXPECT_EQ(b.Ball2, first);
    EXPECT_EQ(b.MoveLeft, moves);
}

TEST_F(AimPathTest, AimJustAboveTheLauncherShootsWhenThereIsNoNextBall) {
    ASSERT_TRUE(h.Load(BoardHarness::MakeLevel({"1 1 1 1 1 . 1 1 1 1 1"}, 11, 1)));
    ASSERT_EQ(h.Board().Ball2, nullptr);
    ShotTrace up = h.Shoot(Launcher() + engine::Vec2{0, 0.05f});
    EXPECT_TRUE(up.fired);
    EXPECT_EQ(up.landed, (RowCol{0, 5}));
}

}  // namespace
