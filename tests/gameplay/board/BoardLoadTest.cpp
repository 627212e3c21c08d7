// Loading a level: the view fitted to the screen, the slide to the board's height, the counts and
// values a load sets, and the level assets by path.

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "gameplay/board/InputController.h"
#include "tests/support/BoardHarness.h"

#include <gtest/gtest.h>

using namespace game;
using namespace game::test;

namespace {

struct ScreenCase {
    int width, height;
    float orthoSize;
    float maxHeight;
};

TEST(BoardLoadTest, ViewFitsTheScreen) {
    const ScreenCase cases[] = {
        {540, 960, 11.0f / 0.5625f * 0.5f, 11.0f / 0.5625f * 0.5f - 2.0f},  // 9:16, a view 11 units wide
        {768, 1024, 9.7f, 7.7f},                                          // 3:4 tablet
        {563, 1000, 9.7f, 7.7f},  // between 9:16 and the tablet band: the safe-area size
        {540, 1170, 11.0f / (540.0f / 1170.0f) * 0.5f, 11.0f / (540.0f / 1170.0f) * 0.5f - 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        BoardHarness h({1, c.width, c.height});
        ASSERT_TRUE(h.Load(BoardHarness::MakeLevel({"1 2 3 4 5 . 1 2 3 4 5"})));
        LevelManager& b = h.Board();
        engine::Camera* cam = engine::Camera::Main();
        EXPECT_NEAR(cam->orthographicSize, c.orthoSize, 1e-3f);
        EXPECT_NEAR(b.Left->transform().Position().x + 0.5f, -5.5f, 1e-4f);   // inner faces at +-5.5
        EXPECT_NEAR(b.Right->transform().Position().x - 0.5f, 5.5f, 1e-4f);
        EXPECT_NEAR(b.MaxHeight, c.maxHeight, 1e-3f);
        EXPECT_NEAR(b.TopPositionY, c.maxHeight + 2.5f, 1e-3f);
        float h2 = c.maxHeight + 2.0f;
        EXPECT_NEAR(b.StartBalls->transform().Position().y, -h2 * 0.5f + 0.25f, 1e-3f);
        EXPECT_NEAR(b.BottomY(), -(h2 - 5.0f), 1e-3f);
        // A short board hangs from the top of the view.
        EXPECT_NEAR(b.Content->transform().Position().y, c.maxHeight, 1e-3f);
    }
}

TEST(BoardLoadTest, TallBoardSlidesSoItsLowestBallRestsAboveTheBottom) {
    BoardHarness h;
    std::vector<std::string> rows;
    for (int r = 0; r < 20; ++r) rows.push_back(r % 2 ? "1 2 3 4 5 1 2 3 4 5" : "5 4 3 2 1 5 4 3 2 1 5");
    ASSERT_TRUE(h.Load(BoardHarness::MakeLevel(rows)));
    LevelManager& b = h.Board();
    EXPECT_NEAR(b.CellWorldPosition({19, 0}).y, 0.366f, 1e-3f);
    // The slide went at 9 units a second from 6 below the origin; the first one can be hurried.
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST(BoardLoadTest, LoadSetsMovesStarsAndTheColourBook) {
    BoardHarness h;
    LevelConfig level = BoardHarness::MakeLevel({"0 0 1 . 12", ". 5:4 . 3:60", "2 2 2 . . 99"}, 11, 30);
    level.NumStar1 = 10;
    level.NumStar2 = 20;
    level.NumStar3 = 0;
    level.Colors = {3};
    ASSERT_TRUE(h.Load(level));
    LevelManager& b = h.Board();
    EXPECT_EQ(b.StarScore, (std::vector<int>{10, 20, 1}));
    const auto& book = b.Board().ColorCount();
    for (int key : BoardMap::SeedColourKeys()) EXPECT_TRUE(book.count(key)) << key;
    EXPECT_TRUE(book.count(-1));  // every code read is a key, empty cells too
    // Two reds, a green, a two-colour green and blue (counted under both), a sky question ball
    // (recoloured from the colours in view), a +2 orange, three blues and a random ball drawn
    // from the palette {3}: eleven colours counted.
    EXPECT_EQ(b.Board().CountOf(0), 2);
    EXPECT_EQ(b.Board().CountOf(3), 2 + (h.At({1, 1})->Config.C == 3 ? 1 : 0));
    int total = 0;
    for (int id = 0; id < 7; ++id) total += b.Board().CountOf(id);
    EXPECT_EQ(total, 11);
    EXPECT_TRUE(b.CanRandomBallColor);
    EXPECT_TRUE(h.At({1, 1})->IsQuestion);
    EXPECT_EQ(h.At({2, 5})->Config.C, 3);
    EXPECT_EQ(b.MoveLeft, 30);
    EXPECT_EQ(h.hud.moves.back(), 30);
}

TEST(BoardLoadTest, MovesFollowVideoModeAndTheRemoteBonus) {
    struct Remote : IBoardRemote {
        int MoveLeftPlus(int) const override { return 5; }
    };
    Remote remote;
    BoardHarness h;
    BoardServices s;
    s.remote = &remote;
    LevelConfig level = BoardHarness::MakeLevel({"1 2 3"}, 11, 30);
    h.Board().SetServices(s);
    LevelManager::IsVideoMode = true;
    ASSERT_TRUE(h.Board().LoadLevel(level));
    EXPECT_EQ(h.Board().MoveLeft, 125);
    LevelManager::IsVideoMode = false;
    LevelManager::PlayingMode = PlayingMode::Challenge;
    level.LevelNumber = 7;
    ASSERT_TRUE(h.Board().LoadLevel(level));
    EXPECT_EQ(h.Board().MoveLeft, 30);  // the remote bonus is for normal play only
    EXPECT_EQ(h.Board().LevelIndex, 7);
    LevelManager::PlayingMode = PlayingMode::Normal;
}

TEST(BoardLoadTest, LevelAssetsLoadByPathAndFallBackFromTheNewFolder) {
    struct Remote : IBoardRemote {
        bool UseNewLevel() const override { return true; }
    };
    Remote remote;
    BoardHarness h;
    BoardServices s;
    s.remote = &remote;
    h.Board().SetServices(s);
    h.Board().LevelIndex = 0;
    ASSERT_TRUE(h.Board().LoadLevel());
    EXPECT_EQ(h.Board().Level.LevelNumber, 1);
    h.Board().LevelIndex = 20000;  // mapped into the level data 100..499
    EXPECT_TRUE(h.Board().LoadLevel());
}

TEST(BoardLoadTest, CommittedLevelsLayOutWithEveryCellPlaced) {
    BoardHarness h;
    engine::LogCapture log;
    for (int n = 1; n <= 1000; n += 37) {
        std::optional<LevelConfig> level = game::LoadLevel(LevelAssetPath(kLevelsFolder, n));
        ASSERT_TRUE(level) << n;
        ASSERT_TRUE(h.Board().LoadLevel(*level)) << n;
        int cells = 0;
        for (int r = 0; r < level->NumRow; ++r)
            for (int c = 0; c < level->CellsInRow(r); ++c) cells += level->CellAt(r, c).C >= 0;
        EXPECT_EQ(int(h.Board().Board().Balls().size()), cells) << n;
        EXPECT_NE(h.Board().Ball1, nullptr) << n;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST(BoardLoadTest, EventsTellTheDisplayAboutTheLevelTheBoardAndTheScore) {
    BoardHarness h;
    int loaded = 0, ready = 0, scoreChanges = 0, lastSeen = -1;
    struct Unhook {
        const void* owner;
        ~Unhook() {
            LevelManager::OnLevelLoaded.RemoveOwner(owner);
            LevelManager::OnReady.RemoveOwner(owner);
            LevelManager::OnScoreChanged.RemoveOwner(owner);
        }
    } unhook{&h};
    LevelManager::OnLevelLoaded.Add([&] {
        ++loaded;
        // The launcher is laid out by then.
        EXPECT_NE(LevelManager::I()->Ball1, nullptr);
    }, &h);
    LevelManager::OnReady.Add([&] { ++ready; }, &h);
    LevelManager::OnScoreChanged.Add([&] {
        ++scoreChanges;
        lastSeen = LevelManager::Score();
    }, &h);
    ASSERT_TRUE(h.Load(BoardHarness::MakeLevel({"2 2 . . . . . . . . 5", "4 4"}, 11, 10, {{2, 0}})));
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(lastSeen, 0);
    int before = scoreChanges;
    h.ShootInto({0, 2});
    EXPECT_GT(scoreChanges, before);
    EXPECT_EQ(lastSeen, LevelManager::Score());
    EXPECT_EQ(ready, 1);  // later slides are not the board getting ready
}

}  // namespace
