#pragma once
// Validation of level assets and of the ball catalogue, shared by the level tool's "check" mode
// and the tests. Every problem is one line "<asset name>: <what is wrong>".
//
// A level passes when:
//   - it is a JSON object with exactly the level keys, each of the right type; rows are objects
//     with a "Cells" list; cells are objects with integer "C" and "T";
//   - LevelNumber is the number in the asset's name, d is 0..5, MoveLeft is above 0,
//     NumColl is 1..11 (the board is 11 cells wide), NumRow is at least 1;
//   - exactly NumRow rows are stored and each holds at least the cells its parity reads, and no
//     cell that the layout ignores holds a ball; empty cells are written (-1, -1);
//   - every cell and scripted launcher ball decodes to kinds the catalogue has (for random colours
//     in every palette colour), two-colour balls have two different plain colours;
//   - the palette is non-empty, has no repeats, holds only plain colours, and holds every colour
//     on the board and in the scripted launcher balls; the board has a matchable ball;
//   - 0 < NumStar1 < NumStar2 < NumStar3 <= ScoreUpperBound;
//   - every ball hangs from the top row or a cloud through its neighbours (a ghost hidden at the
//     start holds nothing up).

#include "gameplay/level/BallConfig.h"
#include "gameplay/level/LevelConfig.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

inline constexpr int kMaxDifficultyCode = 5;
inline constexpr int kMaxBoardColumns = 11;

// Problems of a level given as parsed JSON / as text; empty when it passes.
std::vector<std::string> CheckLevelJson(const nlohmann::ordered_json& json, std::string_view name,
                                        const BallConfig& catalogue);
std::vector<std::string> CheckLevelText(std::string_view text, std::string_view name, const BallConfig& catalogue);
// The checks that need no JSON (used by the generator on what it is about to write).
std::vector<std::string> CheckLevelConfig(const LevelConfig& level, std::string_view name, const BallConfig& catalogue);

// Balls that hang from neither the top row nor a cloud at the start (a ghost hidden at the start
// holds nothing up); the first of them in *first when given.
int CountFloatingBalls(const LevelConfig& level, std::pair<int, int>* first = nullptr);

// A score no play of the level can beat: every ball popped at the highest possible combo and
// dropped with the largest drop bonus, every shot ball popped, and every move left as a bonus.
long long ScoreUpperBound(const LevelConfig& level, const BallConfig& catalogue);

// Problems of the catalogue (duplicate pairs, the plain balls at positions 1..6 and first for
// their colour, booster kinds present, readable colours, known templates...).
std::vector<std::string> CheckBallConfig(const BallConfig& catalogue, std::string_view name);

struct LevelSetReport {
    int levelsChecked = 0;
    std::vector<std::string> problems;
};

// Checks the catalogue asset and every level asset under the resources root: Levels/Level1 ..
// Level1000 must all exist, LevelsSubScription/Level1 .. Level10 too, any LevelsNew/ asset is
// checked when present, and the first 500 levels must hold enough levels of each difficulty
// code for the weekday challenge's draws.
LevelSetReport CheckAllLevelAssets();

}  // namespace game
