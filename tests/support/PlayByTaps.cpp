/*
 * Fires one tap after another at the level in progress, each aimed at the best shot found, and
 * tallies how it went. A pass of the loop either waits for input or shoots, and after a wait it
 * starts over, so a level that ended meanwhile is noticed before the next aim. Running out of time
 * in a wait ends the run with the tally so far.
 */
#include "tests/support/PlayByTaps.h"

#include "tests/support/AutoAim.h"

#include "game/LevelSession.h"
#include "gameplay/board/LevelManager.h"
#include "state/GameManager.h"

namespace testsupport {

TapPlay PlayLevelByTaps(GameHarness& game, int maxShots) {
    using game::LevelFlow;
    TapPlay play;
    game::LevelSession* session = nullptr;
    if (!game.StepUntil(
            [&] {
                session = game::GameManager::CurrentLevelSession();
                return session && game::LevelManager::I()->InputReady();
            },
            20.0))
        return play;
    while (session->Flow().LastResult() == LevelFlow::Result::None && play.shots < maxShots) {
        game::LevelManager* board = game::LevelManager::I();
        if (session->Flow().IsFinishing()) break;
        if (!board->InputReady()) {
            // Between shots; a popup or the end of the level may also stop input for good.
            if (!game.StepUntil([&] { return board->InputReady() || session->Flow().IsFinishing() ||
                                             session->Flow().LastResult() != LevelFlow::Result::None; },
                                15.0))
                break;
            continue;
        }
        const AimChoice aim = ChooseAim(*board);
        if (!aim.found) {
            play.aimFound = false;
            break;
        }
        const int movesBefore = board->MoveLeft;
        game.Tap(TapPointFor(*board, aim.direction));
        game.Step(2);
        // A tap that fires costs one move: from 20 the counter must read 19 after the two steps.
        // One other reading clears the flag for the whole run.
        if (board->MoveLeft != movesBefore - 1) play.everyTapFired = false;
        ++play.shots;
    }
    return play;
}

}  // namespace testsupport
