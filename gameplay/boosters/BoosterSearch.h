#pragma once
// What each booster clears, read from the board balls' colliders (the board's layer only). Every
// search returns a new list, in hit order, each ball once; the aim preview and the resolution of a
// landed or fired booster both use them, so what the player is shown is what pops.
//
// Colliders follow their objects once per frame: call LevelManager::SyncColliders before a search
// right after balls moved.

#include "engine/core/Math.h"
#include "gameplay/board/BoardMap.h"

#include <vector>

namespace game {

class Ball;

namespace BoosterSearch {

inline constexpr float kBombRadius = 2.0f;
inline constexpr float kRainbowSeedRadius = 1.0f;
inline constexpr float kLaserRadius = 0.3f;
inline constexpr float kThunderStartX = -10.0f;
inline constexpr float kThunderLength = 30.0f;
// The morph ball's kind code: a rainbow clears it alone and never walks on from it.
inline constexpr int kMorphKind = 2;

// Every board ball within the bomb's radius of the landing point, whatever its kind.
std::vector<Ball*> Bomb(engine::Vec2 at);
// The whole row through the landing point: balls whose kind a booster may destroy.
std::vector<Ball*> Thunder(engine::Vec2 at);
// A straight beam (no wall bounce) from origin along direction over length; balls whose kind a
// booster may destroy and whose centre is below topY.
std::vector<Ball*> Laser(engine::Vec2 origin, engine::Vec2 direction, float length, float topY);
// The seeds (matchable or morph balls within the seed radius), then every ball reached from a
// seed through neighbours of the seed's colour(s) and kind code.
std::vector<Ball*> Rainbow(const BoardMap& map, engine::Vec2 at);
// The rainbow's walk from ball: neighbours that match the colour (either colour when isDouble),
// share the kind code t (never the morph code) and are not yet listed join, and the walk goes on
// from them with the same colours.
void RainbowWalk(const BoardMap& map, const Ball* ball, int colour, bool isDouble, int colour1, int colour2, int t,
                 std::vector<Ball*>& list);

}  // namespace BoosterSearch
}  // namespace game
