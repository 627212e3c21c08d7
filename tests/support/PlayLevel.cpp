/*
 * Plays a level by taps and then waits for its outcome. The loop alternates between waiting for
 * input and shooting, and it can stop while the level is still finishing, so the result is read
 * only after a second wait.
 */
#include "tests/support/PlayLevel.h"

#include "tests/support/AutoAim.h"
#include "tests/support/GameHarness.h"

#include "state/GameManager.h"
#include "game/LevelSession.h"
#include "gameplay/board/LevelManager.h"

namespace testsupport {

using game::GameManager;
using game::LevelFlow;
using game::LevelManager;
using game::LevelSession;

PlayResult PlayLevelByTaps(GameHarness& game, int maxShots) {
    PlayResult result;
    LevelSession* session = nullptr;
    // The session is tested before the board and the board before its input, as neither need exist
    // yet. If the wait runs out, the defaults go back: no shots, not ended.
    if (!game.StepUntil(
            [&] {
                session = GameManager::CurrentLevelSession();
                return session && LevelManager::I() && LevelManager::I()->InputReady();
            },
            20.0))
        return result;
    while (session->Flow().LastResult() == LevelFlow::Result::None && result.shots < maxShots) {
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
        AimChoice aim = ChooseAim(*board);
        if (!aim.found) break;
        const int movesBefore = board->MoveLeft;
        game.Tap(TapPointFor(*board, aim.direction));
        game.Step(2);
        if (board->MoveLeft != movesBefore - 1) result.everyTapFired = false;
        ++result.shots;
        if (session->Flow().IsFinishing()) break;
    }
    // A finishing level has no result yet, hence this wait. If the loop stopped at maxShots or for
    // lack of a shot, the level may stay undecided, and then ended and won are both false.
    result.ended = game.StepUntil([&] { return session->Flow().LastResult() != LevelFlow::Result::None; }, 30.0);
    result.won = session->Flow().LastResult() == LevelFlow::Result::Won;
    return result;
}

}  // namespace testsupport
