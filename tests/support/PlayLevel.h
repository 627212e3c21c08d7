#pragma once
// Plays the level in progress to its end the way a person does: the simple aiming player picks
// each shot and a tap on the board fires it.

namespace testsupport {

class GameHarness;

struct PlayResult {
    bool ended = false;  // the level reached a result
    bool won = false;
    int shots = 0;
    bool everyTapFired = true;  // each tap used exactly one move
};

// Waits for the level's board to take input, then shoots until the level ends or maxShots.
PlayResult PlayLevelByTaps(GameHarness& game, int maxShots = 40);

}  // namespace testsupport
