#pragma once
// Plays the level on the board to its end the way a person does: the best shot by the simple
// player (AutoAim), fired with a tap, until the level is won, lost or finishing.

#include "tests/support/GameHarness.h"

namespace testsupport {

struct TapPlay {
    int shots = 0;
    bool everyTapFired = true;  // each tap took exactly one move
    bool aimFound = true;       // a shot was found whenever input was ready
};

// Waits (up to 20 s) for a level session whose board takes input, then shoots until the level's
// result is in or it is finishing, or maxShots were fired.
TapPlay PlayLevelByTaps(GameHarness& game, int maxShots = 40);

}  // namespace testsupport
