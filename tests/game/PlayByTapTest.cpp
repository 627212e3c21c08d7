// A fresh install plays level 1 the way a person does, with taps on the board, until it is won,
// and the player's progress shows it.

#include "tests/support/GameHarness.h"
#include "tests/support/PlayLevel.h"

#include "state/GameData.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(PlayByTapTest, LevelOneIsWonWithTapsAndUnlocksLevelTwo) {
    testsupport::GameHarness game;
    ASSERT_TRUE(game.Boot());
    const testsupport::PlayResult play = testsupport::PlayLevelByTaps(game);
    ASSERT_TRUE(play.ended);
    EXPECT_TRUE(play.everyTapFired) << "a tap fired the launcher ball";
    EXPECT_TRUE(play.won) << play.shots << " shots";
    EXPECT_GE(play.shots, 3);
    // The result popup stores the win.
    ASSERT_TRUE(game.StepUntil([&] { return game.Screen("Popup/CompletePopup") != nullptr; }, 10.0));
    game.StepSeconds(1);
    GameData* data = GameData::I();
    EXPECT_GE(data->Data.Levels[0].Stars, 1);
    EXPECT_TRUE(data->Data.Levels[1].IsUnlocked);
}

}  // namespace
}  // namespace game
