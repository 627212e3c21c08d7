// The armed booster's aiming preview on micro-boards, through the real input path: the marked
// balls are exactly the balls the booster clears when fired along that aim; the bomb's and the
// thunder's cell marks stay inside the grid; every mark goes when the booster is fired or taken
// back, when the aim leaves the board and when a level loads; a pooled ball never keeps a mark.

#include "state/GameConfig.h"
#include "state/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/pool/PoolManager.h"
#include "gameplay/board/BallTemplates.h"
#include "gameplay/board/MyLine.h"
#include "gameplay/boosters/BoosterSearch.h"
#include "tests/support/BoardHarness.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

using namespace game;
using namespace game::test;

namespace {

using CellSet = std::set<std::pair<int, int>>;

class BoosterPreviewTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Scene& scene = h.App().GetScene();
        config = scene.CreateObject("GameConfig")->AddComponent<GameConfig>();
        data = scene.CreateObject("GameData")->AddComponent<GameData>();
        ASSERT_EQ(GameConfig::I(), config);
        data->Data.Boosters.clear();
        for (int t = 1; t <= 4; ++t) data->Data.Boosters.push_back({BoosterType(t), 3});
        BoardServices s;
        s.hud = &h.hud;
        s.popups = &h.popups;
        s.quest = &h.quest;
        s.ads = &h.ads;
        s.tracking = &h.tracking;
        s.remote = &h.remote;
        s.flow = &h.flow;
        h.Board().SetServices(s);
        clearId = h.Board().OnClearStarted.Add([this](const std::vector<Ball*>& list) {
            cleared.insert(cleared.end(), list.begin(), list.end());
        });
    }
    void TearDown() override { h.Board().OnClearStarted.Remove(clearId); }

    void Load(const std::vector<std::string>& rows) { ASSERT_TRUE(h.Load(BoardHarness::MakeLevel(rows))); }
    bool Arm(BoosterType type) {
        bool armed = h.Board().SpawnBooster(config->BoosterConfig.Boosters[size_t(int(type) - 1)]);
        h.Step(10);  // the 0.1 s scales
        return armed;
    }
    // Press and hold still at the aim point: the aim update runs every held frame.
    void Hold(engine::Vec2 aim) {
        h.Press(aim);
        h.Step();
        h.MoveTo(aim);
        h.Step(3);
    }
    void ReleaseAndSettle(engine::Vec2 aim) {
        h.Release(aim);
        h.Step();
    }
    // Every ball of the board and the launcher that shows a mark.
    std::set<Ball*> ShownMarks() {
        std::set<Ball*> out;
        LevelManager& b = h.Board();
        for (Ball* ball : b.Board().Balls())
            if (ball->IsNotificationShown()) out.insert(ball);
        for (Ball* ball : {b.Ball1, b.Ball2, b.BoosterBall})
            if (ball && ball->IsNotificationShown()) out.insert(ball);
        return out;
    }
    int EmptyMarksOut() {
        std::string pool(LevelManager::EmptyNotification);
        return engine::PoolManager::I().HasPool(pool) ? engine::PoolManager::I().SpawnedCount(pool) : 0;
    }
    void ExpectNoMarks(const char* when) {
        EXPECT_TRUE(ShownMarks().empty()) << when;
        EXPECT_TRUE(h.Board().ListBallsOnNotification.empty()) << when;
        EXPECT_TRUE(h.Board().EmptyNotificationCells.empty()) << when;
        EXPECT_EQ(EmptyMarksOut(), 0) << when;
    }
    static CellSet Cells(const std::vector<RowCol>& list) {
        CellSet out;
        for (RowCol rc : list) out.insert({rc.Row, rc.Col});
        return out;
    }

    BoardHarness h;
    GameConfig* config = nullptr;
    GameData* data = nullptr;
    std::vector<Ball*> cleared;
    uint64_t clearId = 0;
};

// ---- what is shown is what pops ---------------------------------------------------------------------

struct PreviewCase {
    const char* name;
    BoosterType type;
    std::vector<std::string> rows;
    RowCol target;        // a landing cell for the landing boosters
    engine::Vec2 offset;  // the aim from the launcher for the laser
};

class BoosterPreviewMatchTest : public BoosterPreviewTest, public testing::WithParamInterface<PreviewCase> {};

TEST_P(BoosterPreviewMatchTest, MarkedBallsAreExactlyTheBallsTheShotClears) {
    const PreviewCase& c = GetParam();
    Load(c.rows);
    LevelManager& b = h.Board();
    ASSERT_TRUE(Arm(c.type));
    engine::Vec2 aim = b.LauncherPoint() + c.offset;
    if (c.type != BoosterType::Laser) {
        std::optional<engine::Vec2> point = h.AimPointFor(c.target);
        ASSERT_TRUE(point) << c.name;
        aim = *point;
    }
    Hold(aim);
    ASSERT_TRUE(b.IsMouseDown);
    std::set<Ball*> listed(b.ListBallsOnNotification.begin(), b.ListBallsOnNotification.end());
    ASSERT_FALSE(listed.empty()) << c.name << ": the aim must reach balls\n" << h.Snapshot();
    EXPECT_EQ(listed.size(), b.ListBallsOnNotification.size()) << "each ball is listed once";
    EXPECT_EQ(ShownMarks(), listed);
    if (c.type != BoosterType::Laser) {
        EXPECT_EQ(b.CurRow, c.target.Row);
        EXPECT_EQ(b.CurCol, c.target.Col);
    }

    // The bomb rings its reach around the landing cell, the thunder the whole landing row.
    CellSet rings = Cells(b.EmptyNotificationCells);
    EXPECT_EQ(rings.size(), b.EmptyNotificationCells.size()) << "each cell is marked once";
    EXPECT_EQ(EmptyMarksOut(), int(b.EmptyNotificationCells.size()));
    const HexGrid& grid = b.Board().Grid();
    if (c.type == BoosterType::Bomb) {
        CellSet expected;
        const auto& reach = (c.target.Row & 1) ? b.ListRowColForBombs : b.ListRowColForBombs2;
        for (RowCol off : reach) {
            RowCol rc{c.target.Row + off.Row, c.target.Col + off.Col};
            if (grid.IsValid(rc)) expected.insert({rc.Row, rc.Col});
        }
        EXPECT_EQ(rings, expected);
    } else if (c.type == BoosterType::Thunder) {
        CellSet expected;
        for (int col = 0; col < grid.CellsInRow(c.target.Row); ++col) expected.insert({c.target.Row, col});
        EXPECT_EQ(rings, expected);
        ASSERT_FALSE(b.EmptyNotificationCells.empty());
        EXPECT_EQ(b.EmptyNotificationCells.front(), c.target) << "marked from the landing cell outward";
    } else {
        EXPECT_TRUE(rings.empty());
    }

    Ball* booster = b.BoosterBall;
    ReleaseAndSettle(aim);
    EXPECT_EQ(b.BoosterBall, nullptr) << "fired";
    ExpectNoMarks("right after the shot");
    ASSERT_TRUE(h.RunUntilIdle());
    std::set<Ball*> popped(cleared.begin(), cleared.end());
    popped.erase(booster);
    EXPECT_EQ(popped, listed) << c.name << "\n" << h.Snapshot();
    ExpectNoMarks("once the board is idle");
}

INSTANTIATE_TEST_SUITE_P(
    Boosters, BoosterPreviewMatchTest,
    testing::Values(
        // Every kind within the radius, the metal ball included.
        PreviewCase{"bomb",
                    BoosterType::Bomb,
                    {"0 1 2 3 0 1 2 3 0 1 2", "1 2 3 0 0:1 1 3 0 1 2", ". . . . 2 . . . . . ."},
                    {3, 4},
                    {}},
        // Landing on an even row, near the left wall: the reach is cut at the edge.
        PreviewCase{"bombAtTheWall",
                    BoosterType::Bomb,
                    {"0 1 2 3 0 1 2 3 0 1 2", "1 2 3 0 1 0 3 0 1 2"},
                    {2, 0},
                    {}},
        // The landing row only; the metal ball is skipped.
        PreviewCase{"thunder",
                    BoosterType::Thunder,
                    {"0 1 2 3 0 1 2 3 0 1 2", "1 2 3 0 1 0:1 3 0 1 2", ". . 3 . . . 0:1 . . . .", ". . 2"},
                    {2, 7},
                    {}},
        PreviewCase{"rainbow", BoosterType::Rainbow, {"2 2 2 3 3 3 1 1 1 2 2", ". . . . . . . . . ."}, {1, 1}, {}},
        // A straight beam up and to the left through three rows.
        PreviewCase{"laser",
                    BoosterType::Laser,
                    {"0 1 2 3 0 1 2 3 0 1 2", "1 2 3 0 1 0 3 0 1 2", "2 3 0 1 2 3 0 1 2 3 0"},
                    {},
                    {-1.0f, 4.0f}}),
    [](const testing::TestParamInfo<PreviewCase>& info) { return std::string(info.param.name); });

// ---- the bomb's reach -------------------------------------------------------------------------------

// The ring offsets are the cells whose balls the bomb's circle meets, for either parity of the
// landing row (its own cell aside).
TEST_F(BoosterPreviewTest, BombReachIsTheCellsWithinTheBlastForBothRowParities) {
    HexGrid grid(11);
    const float reach = BoosterSearch::kBombRadius + Ball::kColliderRadius + 1e-3f;
    for (bool odd : {true, false}) {
        RowCol centre{odd ? 5 : 4, 5};
        CellSet expected;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < grid.CellsInRow(r); ++c) {
                RowCol rc{r, c};
                if (rc == centre) continue;
                if (engine::Vec2::Distance(grid.LocalPosition(rc), grid.LocalPosition(centre)) <= reach)
                    expected.insert({r - centre.Row, c - centre.Col});
            }
        std::vector<RowCol> list = LevelManager::DefaultBombReach(odd);
        EXPECT_EQ(Cells(list), expected) << (odd ? "odd row" : "even row");
        EXPECT_EQ(Cells(list).size(), list.size());
    }
    LevelManager& b = h.Board();
    EXPECT_EQ(Cells(b.ListRowColForBombs), Cells(LevelManager::DefaultBombReach(true)));
    EXPECT_EQ(Cells(b.ListRowColForBombs2), Cells(LevelManager::DefaultBombReach(false)));
}

// ---- when the marks go --------------------------------------------------------------------------------

// Cancelling drops every mark; aiming without a booster marks nothing; arming again over the same
// landing cell marks it again.
TEST_F(BoosterPreviewTest, CancelClearsTheMarksAndReArmingShowsThemAgain) {
    Load({"0 1 2 3 0 1 2 3 0 1 2", "1 2 3 0 1 0 3 0 1 2"});
    LevelManager& b = h.Board();
    ASSERT_TRUE(Arm(BoosterType::Bomb));
    std::optional<engine::Vec2> aim = h.AimPointFor({2, 5});
    ASSERT_TRUE(aim);
    Hold(*aim);
    std::set<Ball*> first = ShownMarks();
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(b.EmptyNotificationCells.empty());

    b.RemoveBooster();
    ExpectNoMarks("after the cancel");
    h.Step(3);  // still held: the aim goes on without a booster
    ExpectNoMarks("aiming with no booster");

    // Armed again while the finger stays on the same landing cell: the marks come back.
    ASSERT_TRUE(Arm(BoosterType::Bomb));
    EXPECT_EQ(ShownMarks(), first);
    std::set<Ball*> listed(b.ListBallsOnNotification.begin(), b.ListBallsOnNotification.end());
    EXPECT_EQ(listed, first);
    b.RemoveBooster();
    ExpectNoMarks("after the second cancel");

    ReleaseAndSettle(*aim);  // the plain ball is fired
    ASSERT_TRUE(h.RunUntilIdle());
    ExpectNoMarks("after a plain shot");
}

// Pulling the aim below the launcher hides the line, and the marks with it.
TEST_F(BoosterPreviewTest, MarksGoWhenTheLineHides) {
    Load({"0 1 2 3 0 1 2 3 0 1 2", "1 2 3 0 1 0 3 0 1 2"});
    LevelManager& b = h.Board();
    ASSERT_TRUE(Arm(BoosterType::Bomb));
    std::optional<engine::Vec2> aim = h.AimPointFor({2, 4});
    ASSERT_TRUE(aim);
    Hold(*aim);
    ASSERT_FALSE(ShownMarks().empty());
    ASSERT_FALSE(b.EmptyNotificationCells.empty());
    engine::Vec2 below = b.LauncherPoint() + engine::Vec2{3.0f, -1.0f};
    ASSERT_TRUE(h.RunUntil(
        [&] {
            h.MoveTo(below);
            return !b.Line->IsShowLine;
        },
        600));
    h.Step();
    ExpectNoMarks("with the line hidden");
    EXPECT_NE(b.BoosterBall, nullptr) << "still armed";
}

// A level load takes every mark away, and the balls the new level takes from the pool carry none,
// even those that were marked (directly or by the preview) in the level before.
TEST_F(BoosterPreviewTest, LevelLoadClearsMarksAndPooledBallsComeBackUnmarked) {
    const std::vector<std::string> rows{"0 1 2 3 0 1 2 3 0 1 2", "1 2 3 0 1 0 3 0 1 2"};
    Load(rows);
    LevelManager& b = h.Board();
    ASSERT_TRUE(Arm(BoosterType::Bomb));
    std::optional<engine::Vec2> aim = h.AimPointFor({2, 4});
    ASSERT_TRUE(aim);
    Hold(*aim);
    ASSERT_FALSE(b.ListBallsOnNotification.empty());
    // Mark the rest of the board too, outside the preview's bookkeeping.
    std::set<Ball*> before;
    for (Ball* ball : b.Board().Balls()) {
        ball->ShowNotification(true);
        before.insert(ball);
    }
    ASSERT_EQ(ShownMarks().size(), before.size());

    Load(rows);
    ExpectNoMarks("after the load");
    int reused = 0;
    for (Ball* ball : b.Board().Balls()) reused += int(before.count(ball));
    EXPECT_GT(reused, 0) << "the pool hands the same balls out again";
    for (Ball* ball : before) EXPECT_FALSE(ball->IsNotificationShown());

    // The same for a ball taken straight from the pool after the level is over.
    for (Ball* ball : b.Board().Balls()) ball->ShowNotification(true);
    b.ClearLevel();
    ExpectNoMarks("after the level ended");
    engine::GameObject* again = engine::PoolManager::I().Spawn(BallTemplates::PoolName("Ball"), {0, 0});
    ASSERT_NE(again, nullptr);
    Ball* ball = again->GetComponent<Ball>();
    ASSERT_NE(ball, nullptr);
    EXPECT_FALSE(ball->IsNotificationShown());
    engine::PoolManager::I().Despawn(again);
}

// The marks of the previous aim go before the new ones are placed: moving the landing cell along
// the row never leaves a ball marked that the new aim would not clear.
TEST_F(BoosterPreviewTest, MovingTheAimReplacesTheMarks) {
    Load({"0 1 2 3 0 1 2 3 0 1 2", "1 2 3 0 1 0 3 0 1 2", "2 3 0 1 2 3 0 1 2 3 0"});
    LevelManager& b = h.Board();
    ASSERT_TRUE(Arm(BoosterType::Bomb));
    bool pressed = false;
    for (RowCol target : {RowCol{3, 1}, RowCol{3, 8}, RowCol{3, 4}}) {
        std::optional<engine::Vec2> aim = h.AimPointFor(target);
        ASSERT_TRUE(aim);
        if (!pressed) {
            h.Press(*aim);
            h.Step();
            pressed = true;
        }
        // The smoothed aim needs a few frames to reach the new point.
        ASSERT_TRUE(h.RunUntil(
            [&] {
                h.MoveTo(*aim);
                return b.CurRow == target.Row && b.CurCol == target.Col;
            },
            600))
            << target.Row << ", " << target.Col;
        h.Step();
        b.SyncColliders();
        std::vector<Ball*> expected = BoosterSearch::Bomb(b.Line->LandingPoint);
        EXPECT_EQ(ShownMarks(), std::set<Ball*>(expected.begin(), expected.end())) << target.Row << ", " << target.Col;
        EXPECT_EQ(EmptyMarksOut(), int(b.EmptyNotificationCells.size()));
    }
    b.RemoveBooster();
    ExpectNoMarks("after the cancel");
}

}  // namespace
