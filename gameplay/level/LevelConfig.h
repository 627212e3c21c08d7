#pragma once
// Level data: the read-only description of one level's starting board, move budget, star
// thresholds, scripted launcher balls and palette, as stored in the data assets
// "Levels/LevelN", "LevelsNew/LevelN" and "LevelsSubScription/LevelN" (resources/<path>.json).
//
// Field names are the JSON keys. A level asset is one JSON object:
//
//   {"LevelNumber":12,"d":2,"MoveLeft":28,"NumRow":9,"NumColl":11,
//    "LevelRowInfo":[{"Cells":[{"C":0,"T":0},{"C":-1,"T":-1},...]},...],
//    "StartBalls":[{"C":1,"T":0}],"NumStar1":600,"NumStar2":2400,"NumStar3":5200,
//    "Colors":[0,1,2,3]}
//
// Rows are listed top first. The board lays out NumColl cells of every even row (rows count from
// 0 at the top) and NumColl - 1 of every odd row, which sits half a cell to the right; cells past
// that count are ignored. The game's own assets store exactly that many cells per row.
//
// A cell is a pair of codes: C (colour) and T (kind).
//   C < 0        empty: nothing is placed (editor-made empty cells are C -1, T -1)
//   C 0..9       the catalogue kind (C, T); C is the colour id, or the hit points of a wood ball
//   C 10..98     two-colour ball: first decimal digit = first colour, second digit = second colour;
//                the kind looked up is (first digit, T)
//   C 99         random colour, drawn when the ball is set up (T 11: random two-colour ball)
//   C >= 100     read like 10..98 from its first two decimal digits (123 -> colours 1 and 2)
// A two-colour ball whose first colour is red (0) cannot be written; red is always the second.
//
// Kind codes T. The game decodes 0, 2, 3, 4, 7, 9, 11, 12, 13, 20, 21, 30, 31, 60, 61 and 62
// itself; the other codes (1, 5, 6, 8, 10, 14) are this game's choices, carried by the ball
// catalogue (resources/config/BallCatalogue.json) and listed in BallKind below.
//
// Colour ids: 0..6 are plain colours (BubbleColor names the first six, 6 is yellow); a random
// colour drawn without a palette is one of 0..5.

#include "engine/core/Random.h"
#include "engine/io/JsonRecord.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

enum class BubbleColor : int { Red = 0, Green = 1, Blue = 2, Orange = 3, Pink = 4, Sky = 5 };

// Plain colour ids are 0 .. kPlainColourCount - 1.
inline constexpr int kPlainColourCount = 7;
// Colours drawn when a level has no palette: 0 .. kDefaultRandomColourCount - 1.
inline constexpr int kDefaultRandomColourCount = 6;
// C of a cell whose colour is drawn when the ball is set up.
inline constexpr int kRandomColourCode = 99;
// Colourless kinds (metal, black hole, cloud, boosters...) carry this C in the catalogue and in
// level cells.
inline constexpr int kColourlessCode = 0;

// Kind codes T.
namespace BallKind {
inline constexpr int Plain = 0;
inline constexpr int Metal = 1;           // chosen: never matches, survives shots; only falls (or a bomb)
inline constexpr int Morph = 2;           // takes the kind of a matched ball popped next to it
inline constexpr int BlackHole = 3;       // swallows a shot that lands beside it without a clear
inline constexpr int Question = 4;        // recoloured at the start and after every shot
inline constexpr int ThunderBooster = 5;  // chosen (the weekend quest counts 5 as "lightning")
inline constexpr int Frozen = 6;          // chosen: ice, broken by any shot that lands beside it
inline constexpr int BombBooster = 7;     // the weekend quest counts it as a bomb
inline constexpr int RainbowBooster = 8;  // chosen (the weekend quest counts 8 as "rainbow")
inline constexpr int Cloud = 9;           // holds the board like a top-row ball
inline constexpr int Wood = 10;           // chosen: C = hits it takes before the one that breaks it
inline constexpr int RandomDouble = 11;   // with C 99: two-colour ball of two palette colours
inline constexpr int LaserBooster = 12;   // the weekend quest counts it as a beam shot
inline constexpr int Chain = 13;          // the first pop only breaks the chain
inline constexpr int Paint = 14;          // chosen: broken by a shot beside it; repaints plain neighbours
inline constexpr int GhostShown = 20;     // ghost, shown at the start; toggles after every shot
inline constexpr int GhostHidden = 21;    // ghost, hidden at the start
inline constexpr int GhostHoleShown = 30; // ghost that is a black hole while hidden, shown at start
inline constexpr int GhostHoleHidden = 31;
inline constexpr int PlusMoves = 60;      // adds 2 moves when cleared
inline constexpr int MinusMoves = 61;     // takes 2 moves when cleared
inline constexpr int RandomNoGrow = 62;   // with C 99: random colour shown at once, no grow-in
}  // namespace BallKind

// One cell of a row, or one scripted launcher ball.
struct BallInfo {
    int C = 0;
    int T = 0;

    static constexpr BallInfo Empty() { return {-1, -1}; }
    bool IsEmpty() const { return C < 0; }
    friend bool operator==(const BallInfo&, const BallInfo&) = default;
};
ZEP_RECORD(BallInfo, C, T)

struct LevelRowInfo {
    std::vector<BallInfo> Cells;
    friend bool operator==(const LevelRowInfo&, const LevelRowInfo&) = default;
};
ZEP_RECORD(LevelRowInfo, Cells)

struct LevelConfig {
    int LevelNumber = 0;  // the number in the asset's name
    int d = 0;            // difficulty grade 0..5; the weekday challenge draws levels by it
    int MoveLeft = 30;
    int NumRow = 10;      // rows of LevelRowInfo that the board lays out
    int NumColl = 11;     // cells of an even row
    std::vector<game::LevelRowInfo> LevelRowInfo;  // qualified: the member takes the type's name
    std::vector<BallInfo> StartBalls;  // scripted launcher balls, first to last
    int NumStar1 = 50;
    int NumStar2 = 150;
    int NumStar3 = 400;
    std::vector<int> Colors;  // palette of random colours

    // Cells the board reads from a row: NumColl for even rows, NumColl - 1 for odd ones.
    int CellsInRow(int row) const { return (row & 1) ? NumColl - 1 : NumColl; }
    // The cell the board reads at (row, col); empty outside the stored rows and cells.
    BallInfo CellAt(int row, int col) const;

    // Editing operations (for editors and tools; none changes NumRow or NumColl).
    void InitBoard();  // NumRow rows of NumColl empty cells
    void AddRowFirst();
    void AddRowLast();
    void AddColFirst();
    void AddColLast();
    // Removes the cell at index from every row; false (and nothing changed) when a row has no
    // such cell.
    bool RemoveCol(int index);

    // A colour id: with excludeIndex -1 any palette entry (0..5 without a palette); otherwise one
    // that differs from excludeIndex, from the palette when it holds such an entry, else from
    // 0..5. Never loops without end.
    int GetRandomColor(int excludeIndex, engine::RandomStream& rng) const;

    friend bool operator==(const LevelConfig&, const LevelConfig&) = default;
};
ZEP_RECORD(LevelConfig, LevelNumber, d, MoveLeft, NumRow, NumColl, LevelRowInfo, StartBalls, NumStar1, NumStar2,
           NumStar3, Colors)

// ---- cell decoding ------------------------------------------------------------------------------

enum class CellShape {
    Empty,         // C < 0: nothing placed
    Single,        // C 0..9: the kind (C, T)
    Double,        // C 10..98 or >= 100: two fixed colours, kind (first colour, T)
    Random,        // C 99, T not 11: kind (99, T); the colour is drawn at set-up
    RandomDouble,  // C 99, T 11: two colours drawn from the palette after the grid is placed
};

struct DecodedCell {
    CellShape Shape = CellShape::Empty;
    int LookupC = -1;   // the C of the catalogue kind that is looked up
    int T = -1;         // kind code (also the T looked up)
    int Colour1 = -1;   // Double: the two colour ids
    int Colour2 = -1;
    bool UsesDoubleTemplate = false;  // Double and RandomDouble spawn the two-colour template
    bool GrowIn = false;              // Random (not chain): the drawn colour grows in (T != 62)
    bool IsQuestion = false;          // T 4
    bool IsCloud = false;             // T 9
    bool HasChain = false;            // T 13
    bool IsGhost = false;             // T 20, 21, 30, 31
    bool GhostShownAtStart = false;   // T 20, 30
};

DecodedCell DecodeCell(const BallInfo& cell);

// ---- assets -----------------------------------------------------------------------------------

inline constexpr std::string_view kLevelsFolder = "Levels";
inline constexpr std::string_view kLevelsNewFolder = "LevelsNew";
inline constexpr std::string_view kLevelsSubscriptionFolder = "LevelsSubScription";
inline constexpr int kLevelCount = 1000;             // Levels/Level1 .. Level1000
inline constexpr int kSubscriptionLevelCount = 10;   // LevelsSubScription/Level1 .. Level10

// "Levels" + 12 -> "Levels/Level12".
std::string LevelAssetPath(std::string_view folder, int number);
// The number a level asset's name spells with every non-digit removed; -1 without digits.
int LevelNumberFromName(std::string_view name);

// Reads a level from parsed JSON. False, with an error naming `name`, when the value is not an
// object, a field has the wrong type, NumRow or NumColl is unusable, or the rows hold fewer rows
// or cells than the layout reads; `out` is left untouched then.
bool ReadLevel(const nlohmann::ordered_json& json, std::string_view name, LevelConfig& out);
// The same from text (malformed JSON is an error too).
bool ReadLevelText(std::string_view text, std::string_view name, LevelConfig& out);
// Loads a level asset by resource path ("Levels/Level12"); nullopt, logged, when it is missing
// or broken.
std::optional<LevelConfig> LoadLevel(std::string_view resourcePath);
// True when the asset exists (no log).
bool LevelExists(std::string_view resourcePath);
// Every level asset of a folder that loads, ordered by the number in its name. Read uncached, so
// the parsed texts do not stay in memory. Broken assets are logged and skipped.
std::vector<LevelConfig> LoadAllLevels(std::string_view folder);

}  // namespace game
