// A fresh install plays level 1 the way a person does, with taps on the board, until it is won,
// and the player's progress shows it.

#include "tests/support/AutoAim.h"
#include "tests/support/GameHarness.h"

#include "state/GameData.h"
#include "state/GameManager.h"
#include "game/LevelSession.h"
#include "gameplay/board/LevelManager.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(PlayByTapTest, LevelOneIsWonWithTapsAndUnlocksLevelTwo) {
    testsupport::GameHarness game;
    ASSERT_TRUE(game.Boot());
    LevelSession* session = nullptr;
    ASSERT_TRUE(game.StepUntil(
        [&] {
            session = GameManager::CurrentLevelSession();
            return session && LevelManager::I()->InputReady();
        },
        20.0));
    int shots = 0;
    while (session->Flow().LastResult() == LevelFlow::Result::None && shots < 40) {
        LevelManager* board = LevelManager::I();
        if (session->Flow().IsFinishing()) break;
        if (!board->InputReady()) {
            // Between shots; a popup or the end of the level may also stop input for good.
            if (!game.StepUntil([&] { return board->InputReady() || session->Flow().IsFinishing() ||
                                             session->Flow().LastResult() != LevelFlow::Result::None; },
                                15.0))
                break;
            continue;
        }
        testsupport::AimChoice aim = testsupport::ChooseAim(*board);
        ASSERT_TRUE(aim.found);
        const int movesBefore = board->MoveLeft;
        game.Tap(testsupport::TapPointFor(*board, aim.direction));
        game.Step(2);
        ASSERT_EQ(board->MoveLeft, movesBefore - 1) << "the tap fired the launcher ball (shot " << shots << ")";
        ++shots;
        if (session->Flow().IsFinishing()) break;
    }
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
