// A fresh install plays level 1 the way a person does, with taps on the board, until it is won,
// and the player's progress shows it.

#include "tests/support/PlayByTaps.h"
#include "tests/support/GameHarness.h"

#include "state/GameData.h"
#include "state/GameManager.h"
#include "game/LevelSession.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(PlayByTapTest, LevelOneIsWonWithTapsAndUnlocksLevelTwo) {
    testsupport::GameHarness game;
    ASSERT_TRUE(game.Boot());
    const testsupport::TapPlay play = testsupport::PlayLevelByTaps(game);
    EXPECT_TRUE(play.aimFound);
    EXPECT_TRUE(play.everyTapFired) << "each tap fires the launcher ball";
    const int shots = play.shots;
    LevelSession* session = GameManager::CurrentLevelSession();
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(game.StepUntil([&] { return session->Flow().LastResult() != LevelFlow::Result::None; }, 30.0));
    EXPECT_EQ(session->Flow().LastResult(), LevelFlow::Result::Won) << shots << " shots";
    EXPECT_GE(shots, 3);
    // The result popup stores the win.
    ASSERT_TRUE(game.StepUntil([&] { return game.Screen("Popup/CompletePopup") != nullptr; }, 10.0));
    game.StepSeconds(1);
    GameData* data = GameData::I();
    EXPECT_GE(data->Data.Levels[0].Stars, 1);
    EXPECT_TRUE(data->Data.Levels[1].IsUnlocked);
}

}  // namespace
}  // namespace game
