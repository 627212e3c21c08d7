// What the real boot hands the board and the level's end: the remote values (move bonus, the new
// level set, vibration), the background of the block of levels reached, and the player's grading
// at every win and loss.

#include "tests/support/LevelPopupHarness.h"

#include "gameplay/level/LevelConfig.h"
#include "gameplay/ui/popups/PrePlayPopup.h"
#include "services/evaluate/EvaluateUserManager.h"
#include "services/remoteconfig/GameRemoteConfig.h"
#include "kits/remoteconfig/ScriptedRemoteConfig.h"

#include "engine/art/Art.h"
#include "engine/assets/Resources.h"
#include "engine/audio/Haptics.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using game::GameManager;
using game::LevelManager;
using testsupport::GameHarness;

// Remote values arrive through the remote-configuration service the game itself fetches from.
struct RemoteValues {
    // The factory is a global hook, so this object has to exist before the harness boots a game
    // that fetches from it. The lambda keeps its own shared pointer to the service, and the test
    // reads the fetch count through the member.
    explicit RemoteValues(kits::RemoteConfigService::Values values) {
        service = std::make_shared<kits::ScriptedRemoteConfig>();
        service->SetRemoteValues(std::move(values));
        game::FirebaseRemoteConfig::ServiceFactory = [s = service] { return s; };
    }
    // Clears the global hook so that later tests in the process do not get these values.
    ~RemoteValues() { game::FirebaseRemoteConfig::ServiceFactory = nullptr; }
    std::shared_ptr<kits::ScriptedRemoteConfig> service;
};

// The null check comes first because this is polled from the first frames of a boot.
bool InLevel() { return LevelManager::I() && LevelManager::I()->CanPlay && LevelManager::I()->IsPlaying; }

// Takes a zero-based index. A session that is still running is stopped first, and the index is set
// before StartGame. A failed ASSERT leaves this helper but not the calling test.
void StartLevel(GameHarness& g, int levelIndex) {
    if (GameManager* gm = GameManager::I()) {
        if (GameManager::CurrentLevelSession()) gm->StopGame();
        GameManager::RequestedLevelIndex = levelIndex;
        gm->StartGame();
    }
    ASSERT_TRUE(g.StepUntil(InLevel, 20)) << "level " << levelIndex + 1 << " never started";
}

TEST(BoardSeamsTest, TheRemoteMoveBonusReachesTheBoardAndThePrePlayCountAgrees) {
    // Streaks of lost levels add 2 moves per loss on the player's furthest level.
    RemoteValues remote(kits::RemoteConfigService::Values{{game::GameRemoteConfig::REMOVE_BALL_REMOTE, "0;3;2;1"}});
    GameHarness g;
    ASSERT_TRUE(g.Boot());
    ASSERT_TRUE(g.StepUntil(InLevel, 20));
    ASSERT_TRUE(g.StepUntil([&] { return remote.service->FetchCount() > 0; }, 5));
    // The fetch count shows that a fetch was made; the extra second gives the values time to take
    // effect before they are read.
    g.StepSeconds(1);
    ASSERT_EQ(game::GameRemoteConfig::I()->GetMoveLeftPlus(0), 0);  // no streak yet
    // Two losses at 2 moves each give the 4 expected below. The streak is set after the boot level
    // began, so a new start is needed for the board to take it up.
    game::GameData::I()->Data.StreakLose = 2;
    ASSERT_EQ(game::GameRemoteConfig::I()->GetMoveLeftPlus(0), 4);
    const std::optional<int> shown = game::PrePlayMoveCount(0);
    ASSERT_TRUE(shown);
    StartLevel(g, 0);
    EXPECT_EQ(LevelManager::I()->MoveLeft, *shown);
    EXPECT_EQ(LevelManager::I()->MoveLeft, LevelManager::I()->Level.MoveLeft + 4);
    GameManager::I()->StopGame();
}

TEST(BoardSeamsTest, TheRemoteSwitchPlaysTheNewLevelSet) {
    // A resource folder like the game's, with a new version of level 1 that has 7 moves.
    const fs::path real = fs::path(ZEP_SOURCE_DIR) / "resources";
    const fs::path root = fs::temp_directory_path() / ("zep-newlevels-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "LevelsNew");
    // Links each top-level entry, so the shipped files are read in place and LevelsNew is the one
    // real folder. An entry of that name in the shipped resources would make create_symlink throw.
    for (const auto& entry : fs::directory_iterator(real)) fs::create_symlink(entry.path(), root / entry.path().filename());
    std::ifstream in(real / "Levels" / "Level1.json");
    nlohmann::ordered_json level = nlohmann::ordered_json::parse(in);
    level["MoveLeft"] = 7;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game boots.
    std::ofstream(root / "LevelsNew" / "Level1.json") << level.dump();

    RemoteValues remote(kits::RemoteConfigService::Values{{game::GameRemoteConfig::USE_NEW_LEVEL_REMOTE, "true"}});
    {
        // The inner scope ends the game before its resource folder is deleted.
        GameHarness g;
        engine::Resources::SetRoot(root);
        ASSERT_TRUE(g.Boot());
        ASSERT_TRUE(g.StepUntil(InLevel, 20));
        ASSERT_TRUE(g.StepUntil([&] { return remote.service->FetchCount() > 0; }, 5));
        g.StepSeconds(1);
        ASSERT_TRUE(game::GameRemoteConfig::I()->UseNewLevel());
        EXPECT_EQ(game::PrePlayMoveCount(0), 7);
        StartLevel(g, 0);
        EXPECT_EQ(LevelManager::I()->MoveLeft, 7);
        GameManager::I()->StopGame();
    }
    // Removes the links themselves, not the shipped files they point to.
    fs::remove_all(root);
}

TEST(BoardSeamsTest, EachBlockOfLevelsReachedHasItsBackground) {
    GameHarness g;
    ASSERT_TRUE(g.Boot());
    ASSERT_TRUE(g.StepUntil(InLevel, 20));
    const std::vector<std::string>& names = LevelManager::I()->SpriteBgs;
    ASSERT_EQ(names.size(), 3u);
    // The three sprites must differ pairwise, or the comparisons below could pass with the wrong
    // background.
    EXPECT_NE(engine::Art::Sprite(names[0]), engine::Art::Sprite(names[1]));
    EXPECT_NE(engine::Art::Sprite(names[1]), engine::Art::Sprite(names[2]));
    EXPECT_NE(engine::Art::Sprite(names[0]), engine::Art::Sprite(names[2]));
    // Dividing by 20 puts these in blocks 0, 0, 1, 2, 3 and 4. The backgrounds go 0, 1, 2 and back
    // through 1 to 0; a plain remainder by 3 would give 0 for 65 and 1 for 80.
    const std::pair<int, int> cases[] = {{0, 0}, {19, 0}, {20, 1}, {45, 2}, {65, 1}, {80, 0}};
    for (auto [maxLevel, background] : cases) {
        SCOPED_TRACE(maxLevel);
        game::GameData::I()->Data.MaxLevelPlayed = maxLevel;
        // Level 1 is started in each case, so the change of background can come from the furthest
        // level reached alone.
        StartLevel(g, 0);
        EXPECT_EQ(LevelManager::I()->InGameBackground->sprite, engine::Art::Sprite(names[size_t(background)]));
    }
    GameManager::I()->StopGame();
}

TEST(BoardSeamsTest, AShotThatDoesNotClearVibratesThroughTheRemoteKinds) {
    GameHarness g;
    ASSERT_TRUE(g.Boot());
    ASSERT_TRUE(g.StepUntil(InLevel, 20));
    engine::Haptics::SetEnabled(true);
    // Drops whatever the boot recorded, so the last entry read below comes from the call under
    // test.
    engine::Haptics::ClearHistory();
    LevelManager::I()->Remote().UseVibration(3);
    ASSERT_FALSE(engine::Haptics::History().empty());
    EXPECT_EQ(engine::Haptics::History().back(), "Failure");
    GameManager::I()->StopGame();
}

// Adds nothing to the harness fixture; it gives these tests a suite name of their own.
class GradingTest : public testsupport::LevelPopupTest {};

TEST_F(GradingTest, ALostAndAWonLevelEachGradeThePlayer) {
    game::EvaluateUserManager* eval = game::EvaluateUserManager::I();
    ASSERT_NE(eval, nullptr);
    // A level without a grade holds -1, which sets it apart from the 0 a loss records.
    ASSERT_EQ(eval->Record()->Star[0], -1);
    Flow()->ShowGameover();
    game_.Step(2);
    EXPECT_EQ(eval->Record()->Star[0], 0);
    EXPECT_GE(eval->Record()->MoveLeft[0], 0);

    // Level 2 won with its moves to spare.
    StartLevel(game_, 1);
    LevelManager* board = Board();
    board->Flow().OnLevelComplete(*board);
    // The win is settled over several frames, so the grade is read after the flow reports it.
    ASSERT_TRUE(game_.StepUntil([&] { return Flow()->LastResult() == game::LevelFlow::Result::Won; }, 30));
    EXPECT_GE(eval->Record()->Star[1], 0);
    EXPECT_EQ(eval->Record()->MoveLeft[1], Flow()->Record().moveLeft);
}

}  // namespace
