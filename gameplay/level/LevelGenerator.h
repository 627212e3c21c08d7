#pragma once
// The level content generator behind tools/levelgen. It makes every level asset from its number
// alone, so the same build writes the same bytes every time:
//
//   - levels 1, 2, 3, 4, 6, 11, 12 and 19, and the showcase levels 9 and 10 of LevelsSubScription,
//     are drawn by hand (HandMadeLevels.cpp) to suit what they teach: the tap on 1, the bomb
//     (drops) on 2, the swap on 3, the bounce on 4, the laser (quick clears) on 6, metal balls on
//     11, the rainbow on 12 and the thunder on 19;
//   - every other level is a shape and a colouring picked for its place on the difficulty curve
//     (a rising trend with a saw-tooth of ten levels: a breather after each hard tenth), with
//     the special kinds of balls it may use by then;
//   - the move budget and the star thresholds come from many quick plays of the level
//     (LevelSimulator): the budget leaves the room its difficulty allows, one star is near any
//     win, three stars need a good one.
//
// Special kinds first appear at the levels whose new-item cards introduce them (see
// KindIntroductions), then come back more and more often.

#include "gameplay/level/BallConfig.h"
#include "gameplay/level/LevelConfig.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

enum class LevelSet { Main, Subscription };

struct KindIntroduction {
    int level;                  // the level number that first uses the kind
    std::string_view card;      // the new-item card shown there ("" when the kind has none)
    std::string_view kind;      // what it is
    std::vector<BallInfo> cells;  // example cells of the kind
};
// In level order.
const std::vector<KindIntroduction>& KindIntroductions();

struct GenerationStats {
    int attempts = 0;       // layouts tried before one played well
    int winsOfRuns = 0;     // of the quick plays of the kept layout, how many won within the budget
    int runs = 0;
    int difficulty = 0;     // the curve's value, 0..100
};

// The level of a set and number; the stats of its making when asked.
LevelConfig GenerateLevel(LevelSet set, int number, const BallConfig& catalogue, GenerationStats* stats = nullptr);

// A level asset's text: one line of compact JSON and a newline.
std::string LevelAssetText(const LevelConfig& level);
// The catalogue asset's text: a comment block ("About") and one item per line.
std::string BallCatalogueAssetText(const BallConfig& catalogue);

struct WriteReport {
    int written = 0;
    std::vector<std::string> problems;  // files that could not be written, levels that fail the checker
    std::vector<std::string> lines;     // one summary line per level
    std::vector<int> difficultyCodes;   // d of each level written
};
// Generates the given numbers of a set into resourcesRoot/Levels/ or
// resourcesRoot/LevelsSubScription/ (folders created as needed). Each level passes the checker
// before it is written.
WriteReport WriteGeneratedLevels(const std::filesystem::path& resourcesRoot, LevelSet set,
                                 const std::vector<int>& numbers, const BallConfig& catalogue);

// Hand-made layouts (HandMadeLevels.cpp). Each row is a line of cell tokens separated by spaces:
//   .            empty
//   R G B O P S Y  plain red, green, blue, orange, pink, sky, yellow
//   M  metal     F  frozen     H  black hole   X  morph     K  cloud    A  paint
//   W0..W3       wood with that many hits left
//   c? q? g? h? +? -?   chain, question, ghost shown, ghost hidden, +2 moves, -2 moves of colour ?
//   d??          two-colour ball (first colour, second colour), e.g. dBR
//   j k          ghost black hole shown / hidden
//   ?            random plain colour    ?d random two-colour ball
struct HandMadeLevel {
    int number = 0;
    LevelSet set = LevelSet::Main;
    int numColl = 11;
    std::vector<std::string> rows;
    std::string startBalls;  // tokens, e.g. "G G R"
    std::vector<int> colours;
    int fixedMoves = 0;      // 0: from quick plays
};
const std::vector<HandMadeLevel>& HandMadeLevels();
// The cell of a token; false for an unknown token.
bool ParseCellToken(std::string_view token, BallInfo& out);

}  // namespace game
