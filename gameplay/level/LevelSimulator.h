#pragma once
// A quick model of playing a level, for tuning level data: a simple player aims at cells it can
// reach, prefers shots that clear and drop the most, and now and then takes a loose shot. The
// board rules follow the game's (groups of three, hit-destroyable neighbours, two-colour and
// chained balls, wood, morph, paint, ghosts, black holes, clouds, move balls, drops, the match
// and drop combos and their scores, launcher colours from the balls in view, no colour three
// times running), but the flight is reduced to "a cell is reachable when an upward path of free
// cells leads to it from below", and boosters are never used.
//
// Everything is integer arithmetic on a seeded stream, so a run is the same on every machine.

#include "gameplay/level/BallConfig.h"
#include "gameplay/level/LevelConfig.h"

#include <cstdint>

namespace game {

struct SimulationOptions {
    std::uint64_t seed = 1;
    int maxShots = 160;
    int mistakePercent = 15;  // chance that the player picks one of the few next-best cells
    int aimErrorPercent = 25; // chance that the ball lands in a free cell next to the one aimed at
    int viewRows = 12;        // rows of the board in view, from its lowest ball up
};

struct SimulationResult {
    bool won = false;
    int shots = 0;         // shots fired
    int movesNeeded = 0;   // the smallest move budget that lets this play run to its end
    int moveChange = 0;    // what the +2 and -2 balls cleared added up to
    long long score = 0;   // score before the bonus for moves left (falls at the win included)
    int popped = 0;
    int dropped = 0;
};

SimulationResult SimulateLevel(const LevelConfig& level, const BallConfig& catalogue, const SimulationOptions& options);

}  // namespace game
