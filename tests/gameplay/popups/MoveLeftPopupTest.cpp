// The ten-moves notice: opened by the tenth-from-last shot, it closes by itself and never stands
// between the player and the board.

#include "tests/support/AutoAim.h"
#include "tests/support/LevelPopupHarness.h"

#include "state/GlobalInfo.h"
#include "gameplay/ui/popups/MoveLeftPopup.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class MoveLeftPopupTest : public testsupport::LevelPopupTest {};

TEST_F(MoveLeftPopupTest, TheTenthFromLastShotShowsTheNoticeWhichClosesByItselfAndTakesNoTouches) {
    LevelManager* board = Board();
    board->MoveLeft = 11;
    ASSERT_TRUE(game_.StepUntil([&] { return board->InputReady(); }, 10));
    testsupport::AimChoice aim = testsupport::ChooseAim(*board, true);
    ASSERT_TRUE(aim.found);
    game_.Tap(testsupport::TapPointFor(*board, aim.direction));
    game_.Step(2);
    ASSERT_EQ(board->MoveLeft, 10);
    ASSERT_NE(Shown(GlobalInfo::UIMoveLeftPopup), nullptr);

    // While it shows, the next shot still goes through.
    ASSERT_TRUE(game_.StepUntil([&] { return board->InputReady(); }, 10));
    ASSERT_NE(Shown(GlobalInfo::UIMoveLeftPopup), nullptr) << "the notice outlasts a short landing";
    aim = testsupport::ChooseAim(*board, true);
    game_.Tap(testsupport::TapPointFor(*board, aim.direction));
    game_.Step(2);
    EXPECT_EQ(board->MoveLeft, 9);

    game_.StepSeconds(MoveLeftPopup::kShowSeconds);
    EXPECT_EQ(Shown(GlobalInfo::UIMoveLeftPopup), nullptr);
}

}  // namespace
}  // namespace game
