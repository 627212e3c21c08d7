// The ways into a level and out of it that the game manager owns: the level editor's direct start,
// the board switched on only while a level runs, and the store page for rating the game.

#include "tests/support/GameHarness.h"

#include "state/GameManager.h"
#include "state/GlobalInfo.h"
#include "framework/save/SaveGameManager.h"
#include "gameplay/board/LevelManager.h"

#include "engine/core/Settings.h"
#include "engine/device/Device.h"
#include "engine/io/PreferenceStore.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace game {
namespace {

using testsupport::GameHarness;

bool InLevel() { return LevelManager::I() && LevelManager::I()->CanPlay && LevelManager::I()->IsPlaying; }

TEST(StartPathsTest, TheLevelEditorsStartOpensItsLevelAtOnceAndOnlyOnce) {
    GameHarness g;
    ASSERT_TRUE(g.Boot());
    g.StepSeconds(6);  // the first run's save is written
    SaveGameManager::I().Flush();
    auto& prefs = engine::PreferenceStore::Main();
    prefs.SetInt(GameManager::kPlayFromEditorPreference, 1);
    prefs.SetInt(GameManager::kEditorPlayLevelPreference, 41);
    prefs.Save();
    g.Shutdown();

    ASSERT_TRUE(g.Restart());
    g.Step(3);
    EXPECT_FALSE(g.Screen(std::string(GlobalInfo::UILoading)));
    ASSERT_TRUE(g.StepUntil(InLevel, 10));
    EXPECT_EQ(LevelManager::I()->LevelIndex, 41);
    EXPECT_EQ(engine::PreferenceStore::Main().GetInt(GameManager::kPlayFromEditorPreference, -1), 0);

    // The next run is an ordinary one.
    ASSERT_TRUE(g.Restart());
    ASSERT_TRUE(g.StepUntil([&] { return g.Screen(std::string(GlobalInfo::UIMenuMain)) != nullptr; }, 10));
}

TEST(StartPathsTest, TheBoardIsSwitchedOnOnlyWhileALevelRuns) {
    GameHarness g;
    ASSERT_TRUE(g.Boot());
    ASSERT_TRUE(g.StepUntil(InLevel, 20));
    EXPECT_TRUE(LevelManager::I()->gameObject()->ActiveSelf());
    GameManager::I()->StopGame();
    g.Step();
    EXPECT_FALSE(LevelManager::I()->gameObject()->ActiveSelf());
    GameManager::RequestedLevelIndex = 0;
    GameManager::I()->StartGame();
    EXPECT_TRUE(LevelManager::I()->gameObject()->ActiveSelf());
    ASSERT_TRUE(g.StepUntil(InLevel, 20));
    GameManager::I()->StopGame();
}

TEST(StartPathsTest, RatingOpensTheStorePageOfTheGame) {
    std::vector<std::string> opened;
    auto previous = engine::Device::SetUrlLauncher([&](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    engine::Settings::I().Set("store_page_url", "");
    EXPECT_FALSE(GameManager::RateGame());
    EXPECT_TRUE(opened.empty());
    engine::Settings::I().Set("store_page_url", "https://store.example/app?id=");
    EXPECT_TRUE(GameManager::RateGame());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://store.example/app?id=" + engine::Settings::I().GetString("app_id"));
    engine::Settings::I().Set("store_page_url", "");
    engine::Device::SetUrlLauncher(previous);
}

}  // namespace
}  // namespace game
