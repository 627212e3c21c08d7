// Boosters armed on a micro-board and fired through the real input path: what each clears, what
// it costs (a free use, the pre-play choice or the stock), the launcher after it, the laser's
// straight and bounded beam, taking a booster back, and a booster lost through the top.

#include "state/GameConfig.h"
#include "state/GameData.h"
#include "state/GlobalInfo.h"
#include "engine/art/Art.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/pool/PoolManager.h"
#include "gameplay/balls/BallKinds.h"
#include "gameplay/board/BallTemplates.h"
#include "gameplay/board/MyLine.h"
#include "gameplay/boosters/BoosterSearch.h"
#include "tests/support/BoardHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

using namespace game;
using namespace game::test;

namespace {

// The display's side of payment: which buttons have a free use ready.
struct FreeHud : RecordingHud {
    std::array<bool, 4> free{};
    bool IsBoosterFree(int index) const override { return index >= 0 && index < 4 && free[size_t(index)]; }
    void ResetBoosterMeter(int index) override {
        RecordingHud::ResetBoosterMeter(index);
        if (index >= 0 && index < 4) free[size_t(index)] = false;
    }
};

class BoosterPlayTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Scene& scene = h.App().GetScene();
        config = scene.CreateObject("GameConfig")->AddComponent<GameConfig>();
        data = scene.CreateObject("GameData")->AddComponent<GameData>();
        ASSERT_EQ(GameConfig::I(), config);
        ASSERT_EQ(GameData::I(), data);
        data->Data.Boosters.clear();
        for (int t = 1; t <= 4; ++t) data->Data.Boosters.push_back({BoosterType(t), 3});
        // Dots of their own, so an armed booster's line can be told from the ordinary one.
        for (auto& item : config->BoosterConfig.Boosters) item.DotSprite = "dot_on";
        BoardServices s;
        s.hud = &hud;
        s.popups = &h.popups;
        s.quest = &h.quest;
        s.ads = &h.ads;
        s.tracking = &h.tracking;
        s.remote = &h.remote;
        s.flow = &h.flow;
        h.Board().SetServices(s);
        shotBoosterId = LevelManager::OnShotBooster.Add([this] { ++shotBoosters; });
        LevelManager::UseRainbowPrePlay = LevelManager::UseThunderPrePlay = false;
    }
    void TearDown() override {
        LevelManager::OnShotBooster.Remove(shotBoosterId);
        LevelManager::UseRainbowPrePlay = LevelManager::UseThunderPrePlay = false;
        GlobalInfo::SetLinks({});
    }
    void Load(const std::vector<std::string>& rows, std::vector<BallInfo> start = {}) {
        ASSERT_TRUE(h.Load(BoardHarness::MakeLevel(rows, 11, 30, std::move(start))));
    }
    const BoosterConfigItem& Item(BoosterType type) { return config->BoosterConfig.Boosters[size_t(int(type) - 1)]; }
    bool Arm(BoosterType type) {
        bool armed = h.Board().SpawnBooster(Item(type));
        h.Step(10);  // the 0.1 s scales
        return armed;
    }
    int Stock(BoosterType type) { return data->GetBoosterDataSave(type)->Amount; }
    std::set<std::pair<int, int>> Cells(const std::vector<RowCol>& list) {
        std::set<std::pair<int, int>> out;
        for (RowCol rc : list) out.insert({rc.Row, rc.Col});
        return out;
    }

    BoardHarness h;
    FreeHud hud;
    GameConfig* config = nullptr;
    GameData* data = nullptr;
    int shotBoosters = 0;
    uint64_t shotBoosterId = 0;
};

// ---- each booster through the real shot ------------------------------------------------------------

struct LandingCase {
    const char* name;
    BoosterType type;
    std::vector<std::string> rows;
    RowCol target;
    std::vector<RowCol> mustGo;
    std::vector<RowCol> mustStay;
    bool drops;  // something hung only from what it cleared
};

class BoosterLandingTest : public BoosterPlayTest, public testing::WithParamInterface<LandingCase> {};

TEST_P(BoosterLandingTest, ClearsWhatItShouldCostsOneFromStockAndNoMove) {
    const LandingCase& c = GetParam();
    Load(c.rows);
    LevelManager& b = h.Board();
    Ball* launcher = b.Ball1;
    Ball* next = b.Ball2;
    ASSERT_NE(launcher, nullptr);
    int moves = b.MoveLeft;
    ASSERT_TRUE(Arm(c.type));
    ASSERT_NE(b.BoosterBall, nullptr);
    EXPECT_EQ(b.BoosterBall->BoosterType, c.type);
    EXPECT_FLOAT_EQ(launcher->transform().LocalScale().x, 0.0f);
    EXPECT_EQ(b.Line->DotSprite(), engine::Art::Sprite("dot_on"));
    EXPECT_EQ(Stock(c.type), 3) << "arming pays nothing";

    ShotTrace t = h.ShootInto(c.target);
    ASSERT_TRUE(t.fired) << c.name;
    EXPECT_EQ(t.landed, c.target) << h.Snapshot();
    for (RowCol rc : c.mustGo) EXPECT_EQ(h.At(rc), nullptr) << c.name << " (" << rc.Row << ", " << rc.Col << ")\n" << h.Snapshot();
    for (RowCol rc : c.mustStay) EXPECT_NE(h.At(rc), nullptr) << c.name << " (" << rc.Row << ", " << rc.Col << ")\n" << h.Snapshot();
    EXPECT_EQ(!t.dropped.empty(), c.drops) << c.name;
    EXPECT_EQ(hud.collectsToBomb, c.type == BoosterType::Thunder || t.dropped.empty() ? 0 : int(t.dropped.size()));

    EXPECT_EQ(Stock(c.type), 2);
    EXPECT_EQ(b.MoveLeft, moves);
    EXPECT_EQ(shotBoosters, 1);
    EXPECT_FALSE(b.IsUseBooster);
    EXPECT_EQ(b.BoosterBall, nullptr);
    // The launcher kept its balls (their colours are still on the board), at their sizes again.
    EXPECT_EQ(b.Ball1, launcher);
    EXPECT_EQ(b.Ball2, next);
    EXPECT_FLOAT_EQ(launcher->transform().LocalScale().x, 1.0f);
    if (next) {
        EXPECT_FLOAT_EQ(next->transform().LocalScale().x, 0.8f);
    }
    EXPECT_EQ(b.Line->DotSprite(), b.Line->DefaultSprite);
    EXPECT_EQ(b.Line->DotColor(), launcher->Config.MainColorValue);
    EXPECT_EQ(b.Line->DotInnerColor(), launcher->Config.ColorValue);
    // The book matches what is left.
    int counted = 0, matchable = 0;
    for (int colour = 0; colour <= 6; ++colour) counted += b.Board().CountOf(colour);
    for (Ball* ball : b.Board().Balls())
        if (ball->Config.IsMatchedBall) ++matchable;
    EXPECT_EQ(counted, matchable);
    EXPECT_TRUE(b.InputReady());
}

INSTANTIATE_TEST_SUITE_P(
    Boosters, BoosterLandingTest,
    testing::Values(
        // Every kind within the radius, the metal ball too; the far ends stay.
        LandingCase{"bomb",
                    BoosterType::Bomb,
                    {"0 1 2 3 0 1 2 3 0 1 2", "1 2 3 0 0:1 1 3 0 1 2", ". . . . 2 . . . . . ."},
                    {3, 4},
                    {{2, 4}, {1, 4}, {1, 3}},
                    {{0, 0}, {0, 10}, {1, 0}},
                    false},
        // The landing row only, the metal ball skipped; what hung from the row falls, uncharged.
        LandingCase{"thunder",
                    BoosterType::Thunder,
                    {"0 1 2 3 0 1 2 3 0 1 2", "1 2 3 0 1 0:1 3 0 1 2", ". . 3 . . . . . . . .", ". . 2"},
                    {2, 7},
                    {{2, 2}, {3, 2}},
                    {{0, 0}, {1, 5}, {1, 0}},
                    true},
        // The touched groups of the colour and kind it meets; the others stay.
        LandingCase{"rainbow",
                    BoosterType::Rainbow,
                    {"2 2 2 3 3 3 1 1 1 2 2", ". . . . . . . . . ."},
                    {1, 1},
                    {{0, 0}, {0, 1}, {0, 2}},
                    {{0, 3}, {0, 5}, {0, 9}, {0, 10}},
                    false}),
    [](const testing::TestParamInfo<LandingCase>& info) { return std::string(info.param.name); });

// ---- what a booster costs ----------------------------------------------------------------------------

struct PaymentCase {
    const char* name;
    BoosterType type;
    int stock;
    bool free;
    bool newUi;
    bool prePlay;
    int stockAfter;
    bool prePlayAfter;
    bool meterReset;
};

class BoosterPaymentPlayTest : public BoosterPlayTest, public testing::WithParamInterface<PaymentCase> {};

TEST_P(BoosterPaymentPlayTest, PaysFreeThenPrePlayThenStockNeverBelowZero) {
    const PaymentCase& c = GetParam();
    data->GetBoosterDataSave(c.type)->Amount = c.stock;
    hud.free[size_t(int(c.type) - 1)] = c.free;
    GlobalInfo::Links links;
    bool newUi = c.newUi;
    links.newBoosterUI = [newUi] { return newUi; };
    GlobalInfo::SetLinks(links);
    (c.type == BoosterType::Thunder ? LevelManager::UseThunderPrePlay : LevelManager::UseRainbowPrePlay) = c.prePlay;
    std::vector<BoosterType> changed;
    auto id = GameData::OnBoosterChanged.Add([&changed](BoosterType t) { changed.push_back(t); });

    Load({"0 1 2 3 0 1 2 3 0 1 2", "1 2 3 0 1 0 3 0 1 2"});
    int moves = h.Board().MoveLeft;
    ASSERT_TRUE(Arm(c.type));
    if (c.type == BoosterType::Laser) {
        h.Shoot(h.Board().LauncherPoint() + engine::Vec2{0, 4});
    } else {
        ShotTrace t = h.ShootInto({2, 5});
        ASSERT_TRUE(t.fired);
    }
    GameData::OnBoosterChanged.Remove(id);
    EXPECT_EQ(Stock(c.type), c.stockAfter);
    EXPECT_GE(Stock(c.type), 0);
    bool prePlayAfter = c.type == BoosterType::Thunder ? LevelManager::UseThunderPrePlay : LevelManager::UseRainbowPrePlay;
    if (c.type == BoosterType::Thunder || c.type == BoosterType::Rainbow) {
        EXPECT_EQ(prePlayAfter, c.prePlayAfter);
    }
    bool reset = std::find(hud.meterResets.begin(), hud.meterResets.end(), int(c.type) - 1) != hud.meterResets.end();
    EXPECT_EQ(reset, c.meterReset);
    // The button redraws whenever the payment touched its booster.
    if (c.stockAfter != c.stock || c.prePlay != c.prePlayAfter) {
        EXPECT_NE(std::find(changed.begin(), changed.end(), c.type), changed.end());
    }
    EXPECT_EQ(h.Board().MoveLeft, moves);
}

INSTANTIATE_TEST_SUITE_P(
    Boosters, BoosterPaymentPlayTest,
    testing::Values(PaymentCase{"BombFromStock", BoosterType::Bomb, 2, false, false, false, 1, false, false},
                    PaymentCase{"BombFreeKeepsStock", BoosterType::Bomb, 2, true, false, false, 2, false, true},
                    PaymentCase{"BombIgnoresTheNewDisplay", BoosterType::Bomb, 1, false, true, false, 0, false, false},
                    PaymentCase{"RainbowChosenBeforeTheLevel", BoosterType::Rainbow, 2, false, true, true, 2, false, false},
                    PaymentCase{"RainbowFreeFirst", BoosterType::Rainbow, 2, true, true, true, 2, true, true},
                    PaymentCase{"ThunderChoiceNeedsTheNewDisplay", BoosterType::Thunder, 1, false, false, true, 0, true, false},
                    PaymentCase{"LaserFreeBeforeStock", BoosterType::Laser, 2, true, false, false, 2, false, true},
                    PaymentCase{"LaserFromStock", BoosterType::Laser, 1, false, false, false, 0, false, false},
                    PaymentCase{"NothingToPayWithTakesNothing", BoosterType::Bomb, 0, false, false, false, 0, false, false}),
    [](const testing::TestParamInfo<PaymentCase>& info) { return std::string(info.param.name); });

// A free bomb used from the third level on is remembered as the player's first.
TEST_F(BoosterPlayTest, FirstFreeBombIsRememberedOnlyFromTheThirdLevel) {
    for (int levelIndex : {1, 2}) {
        data->Data.IsFirstUseBombBooster = false;
        h.Board().LevelIndex = levelIndex;
        hud.free[0] = true;
        EXPECT_EQ(h.Board().PayForBooster(BoosterType::Bomb), BoosterPayment::Free);
        EXPECT_EQ(data->Data.IsFirstUseBombBooster, levelIndex > 1) << levelIndex;
    }
}

// ---- the launcher after a booster --------------------------------------------------------------------

TEST_F(BoosterPlayTest, LauncherBallsWhoseColourIsGoneAreReplacedAndMovesStay) {
    // Both launcher balls are 1s; the bomb takes every 1 on the board.
    Load({"0 0 0 0 0 0 0 0 0 1 1", "0 0 0 0 0 0 0 0 0 1"}, {{1, 0}, {1, 0}});
    LevelManager& b = h.Board();
    ASSERT_EQ(b.Ball1->Config.C, 1);
    ASSERT_NE(b.Ball2, nullptr);
    ASSERT_EQ(b.Ball2->Config.C, 1);
    int moves = b.MoveLeft;
    ASSERT_TRUE(Arm(BoosterType::Bomb));
    ShotTrace t = h.ShootInto({2, 9});
    ASSERT_TRUE(t.fired);
    ASSERT_EQ(b.Board().CountOf(1), 0) << h.Snapshot();
    h.Step(15);  // the new balls grow in
    ASSERT_NE(b.Ball1, nullptr);
    ASSERT_NE(b.Ball2, nullptr);
    EXPECT_EQ(b.Ball1->Config.C, 0);
    EXPECT_EQ(b.Ball2->Config.C, 0);
    EXPECT_FLOAT_EQ(b.Ball1->transform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(b.Ball2->transform().LocalScale().x, 0.8f);
    EXPECT_EQ(b.Line->DotColor(), b.Ball1->Config.MainColorValue);
    EXPECT_EQ(b.MoveLeft, moves);
}

// ---- the laser ------------------------------------------------------------------------------------------

// Aimed at the left wall: the line is one segment that stops there, the beam goes straight on (no
// bounce), so the balls on the reflected path stay and those on the straight line go.
TEST_F(BoosterPlayTest, LaserGoesStraightWithoutBouncing) {
    Load({"0 1 2 3 0 1 2 3 0 1 2", "1 2 3 0 1 0 3 0 1 2", "2 3 0 1 2 3 0 1 2 3 0"});
    LevelManager& b = h.Board();
    ASSERT_TRUE(Arm(BoosterType::Laser));
    engine::Vec2 from = b.LauncherPoint();
    // Toward the left wall, low enough to meet it below the balls; a bounce would climb into them.
    engine::Vec2 dir = engine::Vec2{-1.0f, 1.5f}.Normalized();
    ASSERT_TRUE(b.Line->UpdateLine(from, dir));
    EXPECT_EQ(b.Line->Path.size(), 2u);
    EXPECT_NEAR(b.Line->Path.back().x, -LevelManager::kWallX + b.Line->Settings.Radius, 1e-3f);
    EXPECT_FALSE(b.Line->HasLanding);
    b.Line->HideLine();

    b.SyncColliders();
    std::vector<Ball*> straight = BoosterSearch::Laser(from, dir, GameConfig::Values().LaserLength, b.TopPositionY);
    // What a bounce off the left wall would reach.
    engine::Vec2 wallHit = from + dir * ((from.x + LevelManager::kWallX) / -dir.x);
    std::vector<Ball*> bounced = BoosterSearch::Laser(wallHit, {-dir.x, dir.y}, 20.0f, b.TopPositionY);
    std::set<Ball*> straightSet(straight.begin(), straight.end());
    std::vector<RowCol> bouncedOnly;
    for (Ball* ball : bounced)
        if (!straightSet.count(ball)) bouncedOnly.push_back(ball->Cell());
    ASSERT_FALSE(bouncedOnly.empty()) << "the board must put balls on the reflected path";
    std::set<std::pair<int, int>> expected;
    for (Ball* ball : straight) expected.insert({ball->Cell().Row, ball->Cell().Col});

    int moves = b.MoveLeft;
    ShotTrace t = h.Shoot(from + dir * 3.0f);
    EXPECT_TRUE(t.landed.IsNone());
    std::set<std::pair<int, int>> cleared = Cells(t.cleared);
    cleared.erase({-1, -1});  // the laser ball itself never held a cell
    EXPECT_EQ(cleared, expected);
    for (RowCol rc : bouncedOnly) EXPECT_NE(h.At(rc), nullptr) << rc.Row << ", " << rc.Col << "\n" << h.Snapshot();
    EXPECT_EQ(b.MoveLeft, moves);
    EXPECT_EQ(Stock(BoosterType::Laser), 2);
    EXPECT_EQ(shotBoosters, 1);
    ASSERT_NE(b.ObjBeam, nullptr);
    h.Step(30);
    EXPECT_FALSE(b.ObjBeam->ActiveSelf());
    EXPECT_TRUE(b.InputReady());
}

// A short beam: straight up a full column, only the balls within its length go.
TEST_F(BoosterPlayTest, LaserClearsNothingBeyondItsLength) {
    std::vector<std::string> rows;
    for (int r = 0; r < 8; ++r) rows.push_back(r % 2 == 0 ? "0 1 2 3 0 1 2 3 0 1 2" : "1 2 3 0 1 0 3 0 1 2");
    Load(rows);
    LevelManager& b = h.Board();
    ASSERT_TRUE(Arm(BoosterType::Laser));
    engine::Vec2 from = b.LauncherPoint();
    std::vector<float> ahead;  // how far above the launcher each ball of its column is
    for (Ball* ball : b.Board().Balls())
        if (std::fabs(ball->transform().Position().x - from.x) < 0.1f) ahead.push_back(ball->transform().Position().y - from.y);
    std::sort(ahead.begin(), ahead.end());
    ASSERT_GE(ahead.size(), 3u);
    // Long enough for the two lowest balls of the column and not the third.
    const float touch = BoosterSearch::kLaserRadius + Ball::kColliderRadius;
    config->LaserLength = (ahead[1] + ahead[2]) * 0.5f - touch;
    std::set<std::pair<int, int>> near, far;
    for (Ball* ball : b.Board().Balls()) {
        engine::Vec2 p = ball->transform().Position();
        if (std::fabs(p.x - from.x) > 0.1f) continue;
        (p.y - from.y <= config->LaserLength + touch ? near : far).insert({ball->Cell().Row, ball->Cell().Col});
    }
    ASSERT_FALSE(near.empty());
    ASSERT_FALSE(far.empty());
    ShotTrace t = h.Shoot(from + engine::Vec2{0, 3});
    std::set<std::pair<int, int>> cleared = Cells(t.cleared);
    for (auto rc : near) EXPECT_TRUE(cleared.count(rc)) << rc.first << ", " << rc.second;
    for (auto rc : far) {
        EXPECT_FALSE(cleared.count(rc)) << rc.first << ", " << rc.second;
        EXPECT_NE(h.At({rc.first, rc.second}), nullptr);
    }
}

// ---- arming and taking back -------------------------------------------------------------------------------

TEST_F(BoosterPlayTest, CancelRestoresTheDotsTheSizesAndPaysNothing) {
    Load({"0 1 2 3 0 1 2 3 0 1 2"});
    LevelManager& b = h.Board();
    Ball* launcher = b.Ball1;
    Ball* next = b.Ball2;
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(Arm(BoosterType::Rainbow));
    EXPECT_EQ(b.Line->DotColor(), engine::Color::White());
    EXPECT_FALSE(b.SpawnBooster(Item(BoosterType::Bomb))) << "one booster at a time";
    b.RemoveBooster();
    h.Step(10);
    EXPECT_EQ(b.BoosterBall, nullptr);
    EXPECT_EQ(b.Line->DotSprite(), b.Line->DefaultSprite);
    EXPECT_EQ(b.Line->DotColor(), launcher->Config.MainColorValue);
    EXPECT_EQ(b.Line->DotInnerColor(), launcher->Config.ColorValue);
    EXPECT_FLOAT_EQ(launcher->transform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(next->transform().LocalScale().x, 0.8f);
    EXPECT_EQ(Stock(BoosterType::Rainbow), 3);
    b.RemoveBooster();  // nothing armed: nothing happens
    EXPECT_EQ(b.Ball1, launcher);
    // A normal shot afterwards uses a move again.
    int moves = b.MoveLeft;
    ShotTrace t = h.ShootInto({1, 3});
    ASSERT_TRUE(t.fired);
    EXPECT_EQ(b.MoveLeft, moves - 1);
}

// The booster pool gives its last ball back first: each arming sets the type afresh, and a ball
// of that pool taken for anything else carries no booster.
TEST_F(BoosterPlayTest, PooledBoosterBallsTakeTheirTypeFromEachArming) {
    Load({"0 1 2 3 0 1 2 3 0 1 2"});
    LevelManager& b = h.Board();
    ASSERT_TRUE(Arm(BoosterType::Laser));
    Ball* first = b.BoosterBall;
    EXPECT_NE(dynamic_cast<BallBooster*>(first), nullptr);
    EXPECT_EQ(first->Config.T, BallKind::LaserBooster);
    b.RemoveBooster();
    ASSERT_TRUE(Arm(BoosterType::Bomb));
    EXPECT_EQ(b.BoosterBall, first);
    EXPECT_EQ(b.BoosterBall->BoosterType, BoosterType::Bomb);
    EXPECT_EQ(b.BoosterBall->Config.T, BallKind::BombBooster);
    b.RemoveBooster();
    engine::GameObject* again = engine::PoolManager::I().Spawn(BallTemplates::PoolName("BallBooster"), {0, 0});
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetComponent<Ball>(), first);
    EXPECT_EQ(again->GetComponent<Ball>()->BoosterType, BoosterType::None);
    engine::PoolManager::I().Despawn(again);
}

// A booster that flies out above the top line is not paid for and leaves the launcher alone.
TEST_F(BoosterPlayTest, BoosterLostThroughTheTopPaysNothing) {
    Load({"1 2 3 4 5 . 1 2 3 4 5"});
    LevelManager& b = h.Board();
    Ball* launcher = b.Ball1;
    Ball* next = b.Ball2;
    int moves = b.MoveLeft;
    ASSERT_TRUE(Arm(BoosterType::Bomb));
    b.TopPositionY = b.LauncherPoint().y + 3.0f;  // a top line the shot crosses on its way
    ShotTrace t = h.Shoot(b.LauncherPoint() + engine::Vec2{0, 3});
    EXPECT_TRUE(t.lost);
    EXPECT_TRUE(t.cleared.empty());
    EXPECT_EQ(Stock(BoosterType::Bomb), 3);
    EXPECT_FALSE(b.IsUseBooster);
    EXPECT_EQ(b.Ball1, launcher);
    EXPECT_EQ(b.Ball2, next);
    EXPECT_EQ(b.MoveLeft, moves);
    EXPECT_TRUE(b.InputReady());
}

// Ghosts change with a booster shot as with any other.
TEST_F(BoosterPlayTest, GhostsToggleWithABoosterShot) {
    Load({"0 1 2 3 0 1 2 3 0 1 2", ". . . . . . . . . 2:20"});
    Ball* ghost = h.At({1, 9});
    ASSERT_NE(ghost, nullptr);
    ASSERT_TRUE(ghost->IsShow);
    ASSERT_TRUE(Arm(BoosterType::Bomb));
    ShotTrace t = h.ShootInto({1, 1});
    ASSERT_TRUE(t.fired);
    ASSERT_TRUE(ghost->IsOnBoard());
    EXPECT_FALSE(ghost->IsShow);
}

}  // namespace
