/*
 * Checks level assets and the ball catalogue and gathers what is wrong as lines of text rather
 * than throwing. A level passes through stages: text is parsed to JSON, the JSON's shape is
 * checked, it is read into a LevelConfig, and only then are its values tested against the
 * catalogue. Each stage stops the chain when it fails, because the next would work on guesses.
 * CheckAllLevelAssets loads the catalogue first, since every level check looks up ball kinds in
 * it, then walks the level folders and merges the lines into one report.
 */
#include "gameplay/level/LevelChecker.h"

#include "gameplay/level/LevelGrid.h"

#include "engine/assets/Resources.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <set>

namespace game {

namespace {

namespace lg = levelgrid;

// Collects the lines for one asset, each prefixed with its name. The checks share one instance by
// reference, so the cap covers the whole asset and not each check on its own.
class Problems {
public:
    explicit Problems(std::string_view name) : name_(name) {}
    template <typename... Args>
    void Add(fmt::format_string<Args...> f, Args&&... args) {
        // The twentieth problem is stored and followed at once by the closing notice, so a flooded
        // list ends with 21 lines. From then on the size is above the limit and further calls
        // return here, which keeps the notice single and last.
        if (list_.size() >= kLimit) return;
        list_.push_back(fmt::format("{}: {}", name_, fmt::format(f, std::forward<Args>(args)...)));
        if (list_.size() == kLimit) list_.push_back(fmt::format("{}: (further problems not listed)", name_));
    }
    // Moves the list out, so call it once, as the last use of the object.
    std::vector<std::string> Take() { return std::move(list_); }
    bool Empty() const { return list_.empty(); }

private:
    static constexpr std::size_t kLimit = 20;  // one broken asset should not flood the report
    std::string name_;
    std::vector<std::string> list_;
};

// Plain colour ids run from 0 to kPlainColourCount - 1. Negative codes and two-digit ones fail
// here, which is what the palette and two-colour checks rely on.
bool IsPlainColour(int c) { return c >= 0 && c < kPlainColourCount; }

// The template names a catalogue item may use, compared exactly, including case. A new template
// has to be added here or each item using it is reported.
const std::set<std::string> kTemplates = {"Ball",       "BallQuestion", "BallGhost",   "BallMovePlus",
                                          "BallMoveMinus", "BallDouble", "BallChain",  "BallDiamond",
                                          "BallBlackHold", "BallWood",   "BallPaint",  "BallBooster"};

// --- JSON shape ----------------------------------------------------------------------------------

void CheckCellObject(const nlohmann::ordered_json& cell, const std::string& where, Problems& p) {
    // Checks one cell or start ball for exactly the integer keys C and T. Both keys are examined
    // before returning, so a cell with two mistakes gets two lines. A value written as 3.0 is a
    // float in JSON and is refused just like a string.
    if (!cell.is_object()) {
        p.Add("{} is {}, not a cell object", where, cell.type_name());
        return;
    }
    for (const char* key : {"C", "T"}) {
        auto it = cell.find(key);
        if (it == cell.end())
            p.Add("{} has no \"{}\"", where, key);
        else if (!it->is_number_integer())
            p.Add("{} has \"{}\" {}, not an integer", where, key, it->type_name());
    }
    for (const auto& [key, value] : cell.items())
        if (key != "C" && key != "T") p.Add("{} has the unknown key \"{}\"", where, key);
}

// Looks only at the presence and type of keys, never at their values. It expects a JSON object,
// which CheckLevelJson makes sure of before the call.
void CheckShape(const nlohmann::ordered_json& json, Problems& p) {
    static const std::array<const char*, 8> intKeys = {"LevelNumber", "d",        "MoveLeft", "NumRow",
                                                       "NumColl",     "NumStar1", "NumStar2", "NumStar3"};
    // The eight integer keys above plus the three lists. A new integer field must go into both
    // tables: in the first alone it would be required and yet reported as unknown.
    static const std::set<std::string> known = {"LevelNumber", "d",          "MoveLeft", "NumRow",
                                                "NumColl",     "LevelRowInfo", "StartBalls", "NumStar1",
                                                "NumStar2",    "NumStar3",   "Colors"};
    for (const char* key : intKeys) {
        auto it = json.find(key);
        if (it == json.end())
            p.Add("\"{}\" is missing", key);
        else if (!it->is_number_integer())
            p.Add("\"{}\" is {}, not an integer", key, it->type_name());
    }
    for (const auto& [key, value] : json.items())
        if (!known.count(key)) p.Add("unknown key \"{}\"", key);

    auto rows = json.find("LevelRowInfo");
    if (rows == json.end()) {
        p.Add("\"LevelRowInfo\" is missing");
    } else if (!rows->is_array()) {
        p.Add("\"LevelRowInfo\" is {}, not a list of rows", rows->type_name());
    } else {
        // Row and cell numbers in the messages count from 0. A malformed row is reported and
        // skipped, so the rows after it are still examined.
        for (std::size_t r = 0; r < rows->size(); ++r) {
            const auto& row = (*rows)[r];
            if (!row.is_object()) {
                p.Add("row {} is {}, not an object", r, row.type_name());
                continue;
            }
            auto cells = row.find("Cells");
            if (cells == row.end() || !cells->is_array()) {
                p.Add("row {} has no \"Cells\" list", r);
                continue;
            }
            for (const auto& [key, value] : row.items())
                if (key != "Cells") p.Add("row {} has the unknown key \"{}\"", r, key);
            for (std::size_t c = 0; c < cells->size(); ++c)
                CheckCellObject((*cells)[c], fmt::format("row {} cell {}", r, c), p);
        }
    }
    auto start = json.find("StartBalls");
    if (start == json.end()) {
        p.Add("\"StartBalls\" is missing");
    } else if (!start->is_array()) {
        p.Add("\"StartBalls\" is {}, not a list", start->type_name());
    } else {
        for (std::size_t i = 0; i < start->size(); ++i) CheckCellObject((*start)[i], fmt::format("start ball {}", i), p);
    }
    auto colours = json.find("Colors");
    if (colours == json.end()) {
        p.Add("\"Colors\" is missing");
    } else if (!colours->is_array()) {
        p.Add("\"Colors\" is {}, not a list", colours->type_name());
    } else {
        for (std::size_t i = 0; i < colours->size(); ++i)
            if (!(*colours)[i].is_number_integer())
                p.Add("\"Colors\" entry {} is {}, not an integer", i, (*colours)[i].type_name());
    }
}

// --- semantics -----------------------------------------------------------------------------------

// Kinds a cell needs from the catalogue, and the matchable colours it puts on the board.
void CheckCellKinds(const BallInfo& cell, const LevelConfig& level, const BallConfig& catalogue,
                    const std::string& where, std::set<int>& boardColours, bool& anyMatchable, Problems& p) {
    // Everything below works on the decoded form, while the messages for single cells quote the
    // raw C and T so that they can be found in the asset. Colours and matchable balls are gathered
    // in the two output parameters, which the caller judges once the whole board has been read.
    const DecodedCell d = DecodeCell(cell);
    switch (d.Shape) {
        case CellShape::Empty:
            // An empty cell has one accepted spelling. A cell that decodes as empty but is written
            // (-1, 0), for instance, is reported.
            if (cell.C != -1 || cell.T != -1) p.Add("{} is empty but written ({}, {}), not (-1, -1)", where, cell.C, cell.T);
            return;
        case CellShape::Single: {
            const BallConfigItem* item = catalogue.GetBall(d.T, d.LookupC);
            if (!item) {
                p.Add("{} uses the kind ({}, {}), which the ball catalogue lacks", where, cell.C, cell.T);
                return;
            }
            // Only matchable balls count towards the palette test, so an obstacle's C value does
            // not have to be a palette colour.
            if (item->IsMatchedBall) {
                anyMatchable = true;
                boardColours.insert(item->C);
            }
            return;
        }
        case CellShape::Double: {
            if (cell.C >= 100) p.Add("{} writes a two-colour ball as {}; use the two-digit form", where, cell.C);
            // Returns before the colours are recorded, so a bad colour id is reported once here
            // and not again as missing from the palette.
            if (!IsPlainColour(d.Colour1) || !IsPlainColour(d.Colour2)) {
                p.Add("{} is a two-colour ball of colours {} and {}, which are not both plain colours", where, d.Colour1,
                      d.Colour2);
                return;
            }
            if (d.Colour1 == d.Colour2) p.Add("{} is a two-colour ball with colour {} twice", where, d.Colour1);
            const BallConfigItem* item = catalogue.GetBall(d.T, d.LookupC);
            if (!item)
                p.Add("{} uses the kind ({}, {}), which the ball catalogue lacks", where, d.LookupC, d.T);
            else if (!item->IsMatchedBall)
                p.Add("{} is a two-colour ball of the unmatchable kind ({}, {})", where, d.LookupC, d.T);
            // The second colour needs a plain ball of its own in the catalogue, besides the
            // two-colour kind looked up above.
            if (!catalogue.GetBall(BallKind::Plain, d.Colour2))
                p.Add("{} needs the plain ball of colour {}, which the ball catalogue lacks", where, d.Colour2);
            // Set even when the lookup above failed, so a missing kind does not also produce the
            // message about a board without matchable balls.
            anyMatchable = true;
            boardColours.insert(d.Colour1);
            boardColours.insert(d.Colour2);
            return;
        }
        case CellShape::Random:
        case CellShape::RandomDouble: {
            if (!catalogue.GetBall(d.T, kRandomColourCode))
                p.Add("{} uses the kind ({}, {}), which the ball catalogue lacks", where, kRandomColourCode, d.T);
            // The kind to look up for each palette colour. With a palette of 0 and 2, a random
            // chain cell needs the plain balls (0, Plain) and (2, Plain), while other random
            // single cells need colours 0 and 2 in their own kind. The drawn colours are not added
            // to boardColours, since they come from the palette anyway.
            const bool plainOnly = d.Shape == CellShape::RandomDouble || d.T == BallKind::Chain;
            const int needT = plainOnly ? BallKind::Plain : d.T;
            for (int c : level.Colors) {
                const BallConfigItem* item = catalogue.GetBall(needT, c);
                if (!item)
                    p.Add("{} draws a palette colour, but the catalogue lacks the kind ({}, {})", where, c, needT);
                else if (item->IsMatchedBall)
                    anyMatchable = true;
            }
            if (d.Shape == CellShape::RandomDouble) {
                // A set, because a repeated colour gives no second choice: the palette 3, 3 counts
                // as one colour and is reported.
                std::set<int> distinct(level.Colors.begin(), level.Colors.end());
                if (distinct.size() < 2) p.Add("{} is a random two-colour ball, but the palette has fewer than two colours", where);
            }
            return;
        }
    }
}

void CheckHanging(const LevelConfig& level, Problems& p) {
    // Written by CountFloatingBalls only when it finds a floating ball, so it is used only when
    // the count is above 0.
    std::pair<int, int> first;
    const int floating = CountFloatingBalls(level, &first);
    if (floating > 0)
        p.Add("{} ball(s) hang from nothing at the start (the first at row {} column {})", floating, first.first, first.second);
}

// Tests the values of a level record that has already been read. Most findings let the checks go
// on, but an impossible column or row count ends them, because the layout walk, the score bound
// and the hanging test all depend on those two numbers.
void CheckSemantics(const LevelConfig& level, std::string_view name, const BallConfig& catalogue, Problems& p) {
    // Takes what follows the last slash, or the whole name if there is none: for "Levels/Level12"
    // that is "Level12". A negative result means the name gives no number, and the comparison is
    // skipped.
    const int expectNumber = LevelNumberFromName(name.substr(name.rfind('/') == std::string_view::npos ? 0 : name.rfind('/') + 1));
    if (expectNumber >= 0 && level.LevelNumber != expectNumber)
        p.Add("LevelNumber is {}, but the asset's name says {}", level.LevelNumber, expectNumber);
    if (level.d < 0 || level.d > kMaxDifficultyCode) p.Add("difficulty d is {}, outside 0..{}", level.d, kMaxDifficultyCode);
    if (level.MoveLeft <= 0) p.Add("MoveLeft is {}; a level needs at least one move", level.MoveLeft);
    if (level.NumColl < 1 || level.NumColl > kMaxBoardColumns) {
        p.Add("NumColl is {}, outside 1..{}", level.NumColl, kMaxBoardColumns);
        return;
    }
    if (level.NumRow < 1) {
        p.Add("NumRow is {}; a level needs at least one row", level.NumRow);
        return;
    }
    const int stored = static_cast<int>(level.LevelRowInfo.size());
    // Too few stored rows is reported but does not end the checks; the loops below stop at the
    // smaller of the two counts.
    if (stored < level.NumRow) p.Add("NumRow is {} but only {} rows are stored", level.NumRow, stored);
    // Runs only when more rows are stored than NumRow. Surplus rows may stay if they are empty,
    // and a row with balls is reported once, whatever the number of balls in it.
    for (int r = level.NumRow; r < stored; ++r)
        for (const auto& cell : level.LevelRowInfo[static_cast<std::size_t>(r)].Cells)
            if (cell.C >= 0) {
                p.Add("row {} lies past NumRow {} but holds balls, which the board never lays out", r, level.NumRow);
                break;
            }

    // Palette.
    std::set<int> palette;
    if (level.Colors.empty()) p.Add("the palette \"Colors\" is empty");
    for (int c : level.Colors) {
        if (!IsPlainColour(c))
            p.Add("the palette holds {}, which is not a plain colour id (0..{})", c, kPlainColourCount - 1);
        else if (!catalogue.GetBall(BallKind::Plain, c))
            p.Add("the palette holds colour {}, whose plain ball the catalogue lacks", c);
        // Applied to invalid colours too, so a bad id written twice gets both messages. The set
        // then serves the board and start ball tests below.
        if (!palette.insert(c).second) p.Add("the palette holds colour {} twice", c);
    }

    // Cells.
    std::set<int> boardColours;
    bool anyMatchable = false;
    for (int r = 0; r < std::min(stored, level.NumRow); ++r) {
        const auto& cells = level.LevelRowInfo[static_cast<std::size_t>(r)].Cells;
        const int reads = level.CellsInRow(r);
        // A short row is skipped entirely, so its balls add nothing to boardColours or
        // anyMatchable.
        if (static_cast<int>(cells.size()) < reads) {
            p.Add("row {} holds {} cells, the layout reads {}", r, cells.size(), reads);
            continue;
        }
        for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
            const BallInfo& cell = cells[static_cast<std::size_t>(c)];
            // Cells past the layout's width are tolerated when empty, so an odd row may be stored
            // with as many cells as an even one. A ball there would never reach the board.
            if (c >= reads) {
                if (cell.C >= 0) p.Add("row {} cell {} holds a ball, but the layout reads only {} cells of that row", r, c, reads);
                continue;
            }
            CheckCellKinds(cell, level, catalogue, fmt::format("row {} cell {}", r, c), boardColours, anyMatchable, p);
        }
    }
    if (!anyMatchable) p.Add("the board has no matchable ball, so the level would be won at the first shot");
    for (int c : boardColours)
        if (!palette.count(c)) p.Add("colour {} is on the board but not in the palette", c);

    // Scripted launcher balls: single plain-coloured kinds of the palette.
    for (std::size_t i = 0; i < level.StartBalls.size(); ++i) {
        const BallInfo& ball = level.StartBalls[i];
        // Launcher balls must have a one-digit colour code. Negative codes, two-digit codes and
        // kinds unknown to the catalogue all end in the same message.
        const BallConfigItem* item = ball.C >= 0 && ball.C <= 9 ? catalogue.GetBall(ball.T, ball.C) : nullptr;
        if (!item) {
            p.Add("start ball {} is ({}, {}), which is not a launcher kind of the catalogue", i, ball.C, ball.T);
            continue;
        }
        if (!item->IsMatchedBall) p.Add("start ball {} is the unmatchable kind ({}, {})", i, ball.C, ball.T);
        if (!palette.count(ball.C)) p.Add("start ball {} has colour {}, which is not in the palette", i, ball.C);
    }

    // Stars.
    if (level.NumStar1 <= 0) p.Add("NumStar1 is {}; it must be above 0", level.NumStar1);
    // The three thresholds must rise strictly. With 100, 100, 300 only the second is reported,
    // because 300 is above 100.
    if (level.NumStar2 <= level.NumStar1) p.Add("NumStar2 ({}) is not above NumStar1 ({})", level.NumStar2, level.NumStar1);
    if (level.NumStar3 <= level.NumStar2) p.Add("NumStar3 ({}) is not above NumStar2 ({})", level.NumStar3, level.NumStar2);
    // Without moves the bound would be 0 and any positive NumStar3 would look unreachable,
    // repeating the MoveLeft problem already reported.
    if (level.MoveLeft > 0) {
        const long long bound = ScoreUpperBound(level, catalogue);
        if (level.NumStar3 > bound) p.Add("NumStar3 ({}) cannot be reached: no play scores more than {}", level.NumStar3, bound);
    }
    // Skipped when rows are missing, because the board would be incomplete.
    if (stored >= level.NumRow) CheckHanging(level, p);
}

}  // namespace

// Counts the balls with no chain of neighbours to a support, by a breadth-first flood fill from
// the top row and the clouds. Returns 0 for a board without rows or columns. firstOut may be null
// and is left untouched when nothing floats.
int CountFloatingBalls(const LevelConfig& level, std::pair<int, int>* firstOut) {
    const int rows = std::min<int>(level.NumRow, static_cast<int>(level.LevelRowInfo.size()));
    if (rows <= 0 || level.NumColl < 1) return 0;
    const int width = level.NumColl;
    // Maps a cell to a flat index with the full width for each row: at width 11, row 2 column 3 is
    // 2 * 11 + 3 = 25. In a shorter row the last slot is never marked as a ball, so the fill
    // cannot pass through it.
    auto index = [&](lg::Cell c) { return static_cast<std::size_t>(c.row * width + c.col); };
    std::vector<char> ball(static_cast<std::size_t>(rows * width), 0), holds(ball.size(), 0), held(ball.size(), 0);
    std::deque<lg::Cell> queue;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < level.CellsInRow(r); ++c) {
            const BallInfo cell = level.CellAt(r, c);
            if (cell.C < 0) continue;
            const lg::Cell at{r, c};
            ball[index(at)] = 1;
            holds[index(at)] = cell.T != BallKind::GhostHidden;
            // The seeds of the fill. A cloud counts as held wherever it is, so balls attached to
            // it do not need a path to the top row.
            if (r == 0 || cell.T == BallKind::Cloud) {
                held[index(at)] = 1;
                queue.push_back(at);
            }
        }
    }
    while (!queue.empty()) {
        const lg::Cell at = queue.front();
        queue.pop_front();
        if (!holds[index(at)]) continue;  // a hidden ghost hangs but holds nothing up
        for (int k = 0; k < lg::kDirections; ++k) {
            const lg::Cell n = lg::Neighbour(at, k);
            if (!lg::IsValid(width, rows, n) || !ball[index(n)] || held[index(n)]) continue;
            // Marked when queued and not when taken out, so a ball with several held neighbours
            // enters the queue only once and the loop ends.
            held[index(n)] = 1;
            queue.push_back(n);
        }
    }
    int floating = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < level.CellsInRow(r); ++c)
            if (ball[index({r, c})] && !held[index({r, c})]) {
                // The scan goes row by row, so the position given is the first floating ball from
                // the top, leftmost in its row.
                if (floating++ == 0 && firstOut) *firstOut = {r, c};
            }
    return floating;
}

// A deliberately generous ceiling for the score, used to find star thresholds that cannot be
// reached. Any scoring rule that can give more than is assumed here needs a matching term, or
// valid levels will be reported.
long long ScoreUpperBound(const LevelConfig& level, const BallConfig& catalogue) {
    long long balls = 0, perBall = 0, plusMoves = 0;
    const int rows = std::min<int>(level.NumRow, static_cast<int>(level.LevelRowInfo.size()));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < level.CellsInRow(r); ++c) {
            const DecodedCell d = DecodeCell(level.CellAt(r, c));
            if (d.Shape == CellShape::Empty) continue;
            ++balls;
            const BallConfigItem* item = catalogue.GetBall(d.T, d.LookupC);
            // Fallback scores for a kind the catalogue lacks, so the bound can still be worked
            // out; CheckCellKinds reports the gap itself.
            int score = item ? item->Score : 10, drop = item ? item->DropScore : 20;
            // The ball a random cell becomes is not known yet, so the best score and the best drop
            // score among its own kind and the plain balls are taken, even if they belong to
            // different items.
            if (d.Shape == CellShape::Random || d.Shape == CellShape::RandomDouble) {
                for (const auto& other : catalogue.Balls)
                    if (other.T == d.T || other.T == BallKind::Plain) {
                        score = std::max(score, other.Score);
                        drop = std::max(drop, other.DropScore);
                    }
            }
            // A chained ball scores twice (the chain, then the ball), a two-colour one once per colour.
            const int pops = d.HasChain || d.UsesDoubleTemplate ? 2 : 1;
            // Adds the pop and the drop value together, which keeps the bound high whichever way
            // the ball goes. A two-colour ball with score 10 and drop score 20 adds 10 * 2 + 20 =
            // 40.
            perBall += static_cast<long long>(std::max(score, 0)) * pops;
            perBall += std::max(drop, 0);
            if (d.T == BallKind::PlusMoves) ++plusMoves;
        }
    }
    // Each plus-moves ball is counted as two extra moves: MoveLeft 20 with three of them gives 26.
    const long long moves = std::max(0, level.MoveLeft) + 2 * plusMoves;
    int bestShotScore = 10;
    for (const auto& item : catalogue.Balls)
        if (item.IsMatchedBall) bestShotScore = std::max(bestShotScore, item.Score);
    // The match combo can reach one per move; each drop pass adds at most (passes so far) x 40 per ball.
    return perBall * moves + balls * 40 * moves + moves * bestShotScore * moves + 500 * moves;
}

std::vector<std::string> CheckLevelConfig(const LevelConfig& level, std::string_view name, const BallConfig& catalogue) {
    Problems p(name);
    CheckSemantics(level, name, catalogue, p);
    return p.Take();
}

// Entry for parsed JSON. The shape must be free of problems before the record is read, so a level
// with a missing key gets no messages about its values until that is mended.
std::vector<std::string> CheckLevelJson(const nlohmann::ordered_json& json, std::string_view name,
                                        const BallConfig& catalogue) {
    Problems p(name);
    if (!json.is_object()) {
        p.Add("the asset is {}, not a level object", json.type_name());
        return p.Take();
    }
    CheckShape(json, p);
    if (!p.Empty()) return p.Take();  // the record reader would guess; report the shape first
    LevelConfig level;
    if (!engine::FromJsonValue(json, level)) {
        p.Add("the asset is not a level record");
        return p.Take();
    }
    CheckSemantics(level, name, catalogue, p);
    return p.Take();
}

std::vector<std::string> CheckLevelText(std::string_view text, std::string_view name, const BallConfig& catalogue) {
    std::string error;
    auto parsed = engine::ParseJsonText(text, &error);
    // A parse failure gives a single line holding the parser's message.
    if (!parsed) return {fmt::format("{}: malformed JSON ({})", name, error)};
    return CheckLevelJson(*parsed, name, catalogue);
}

std::vector<std::string> CheckBallConfig(const BallConfig& catalogue, std::string_view name) {
    Problems p(name);
    const auto& balls = catalogue.Balls;
    // The position test below indexes items 1 to 6 directly, so a shorter catalogue has to end the
    // check here.
    if (balls.size() < 7) {
        p.Add("the catalogue holds {} items; positions 0..6 must at least hold the plain balls", balls.size());
        return p.Take();
    }
    // Keyed by C and T together: two items may share a colour or a kind, but not both.
    std::set<std::pair<int, int>> seen;
    for (std::size_t i = 0; i < balls.size(); ++i) {
        const auto& item = balls[i];
        const std::string what = fmt::format("item {} '{}' ({}, {})", i, item.Name, item.C, item.T);
        if (!seen.insert({item.C, item.T}).second) p.Add("{} repeats a pair; only the first is ever found", what);
        if (item.Name.empty()) p.Add("{} has no name", what);
        if (item.PlaySprite.empty()) p.Add("{} has no PlaySprite", what);
        if (!kTemplates.count(item.Template)) p.Add("{} names the unknown template '{}'", what, item.Template);
        if (!ParseHexColour(item.Color)) p.Add("{} has the unreadable Color '{}'", what, item.Color);
        if (!ParseHexColour(item.MainColor)) p.Add("{} has the unreadable MainColor '{}'", what, item.MainColor);
        if (item.IsMatchedBall && item.IsShootCanDestroy)
            p.Add("{} is both matchable and broken by shots, which would count it twice in a clear", what);
        if (item.IsMatchedBall && !IsPlainColour(item.C) && item.C != kRandomColourCode)
            p.Add("{} is matchable but its colour is not a plain colour id", what);
        if (item.Score < 0 || item.DropScore < 0) p.Add("{} has a negative score", what);
    }
    std::set<int> positionColours;
    // Positions matter as well as contents: items 1 to 6 must be matchable plain balls of six
    // different colours, in any order. Item 0 is not tested here.
    for (std::size_t i = 1; i <= 6; ++i) {
        const auto& item = balls[i];
        if (item.T != BallKind::Plain || !IsPlainColour(item.C) || !item.IsMatchedBall)
            p.Add("position {} must hold a plain ball; it holds '{}' ({}, {})", i, item.Name, item.C, item.T);
        else if (!positionColours.insert(item.C).second)
            p.Add("positions 1..6 hold colour {} twice", item.C);
    }
    for (int c = 0; c < kPlainColourCount; ++c) {
        const BallConfigItem* plain = catalogue.GetBall(BallKind::Plain, c);
        if (!plain) {
            p.Add("the plain ball of colour {} is missing", c);
            continue;
        }
        // Compares addresses, not values: the lookup by colour alone must land on the very item
        // found by kind and colour. Placing a special ball of colour 2 before the plain ball of
        // colour 2 would break this.
        if (catalogue.FirstWithC(c) != plain)
            p.Add("the first item with C {} is not its plain ball, so launcher balls of that colour would be wrong", c);
        if (!plain->IsMatchedBall) p.Add("the plain ball of colour {} is not matchable", c);
        if (plain->HalfSprite.empty()) p.Add("the plain ball of colour {} has no HalfSprite for two-colour balls", c);
    }
    // The kind alone is not enough; the same item must also use the BallBooster template.
    for (int t : {BallKind::BombBooster, BallKind::RainbowBooster, BallKind::ThunderBooster, BallKind::LaserBooster}) {
        bool found = false;
        for (const auto& item : balls) found = found || (item.T == t && item.Template == "BallBooster");
        if (!found) p.Add("no booster ball of kind {} (template BallBooster)", t);
    }
    return p.Take();
}

LevelSetReport CheckAllLevelAssets() {
    LevelSetReport report;
    auto add = [&](std::vector<std::string> lines) {
        for (auto& line : lines) report.problems.push_back(std::move(line));
    };
    const std::string catalogueName(kBallCataloguePath);
    auto catalogueJson = engine::Resources::LoadJsonShared(kBallCataloguePath);
    BallConfig catalogue;
    // Every level check needs the catalogue, so failing to read it ends the run with this one
    // line. Problems found inside a readable catalogue are reported, and the levels are still
    // checked.
    if (!catalogueJson || !ReadBallConfig(*catalogueJson, kBallCataloguePath, catalogue)) {
        report.problems.push_back(catalogueName + ": the ball catalogue is missing or unreadable; no level can be checked");
        return report;
    }
    add(CheckBallConfig(catalogue, catalogueName));

    // Indexed by difficulty code and zeroed by the braces; filled by checkFolder and read at the
    // end.
    std::array<int, kMaxDifficultyCode + 1> firstLevelsByCode{};
    // Checks the level assets in a folder, then reports each number from 1 to required that was
    // not seen. With required at 0 only the files that are there are checked.
    auto checkFolder = [&](std::string_view folder, int required) {
        const auto names = engine::Resources::List(folder);
        std::set<int> present;
        for (const auto& assetName : names) {
            if (assetName.rfind("Level", 0) != 0) continue;  // other data (the showcase video) lives there too
            const std::string path = fmt::format("{}/{}", folder, assetName);
            ++report.levelsChecked;
            auto text = engine::Resources::LoadText(path);
            if (!text) {
                report.problems.push_back(path + ": cannot be read");
                continue;
            }
            const auto problems = CheckLevelText(*text, path, catalogue);
            add(problems);
            const int number = LevelNumberFromName(assetName);
            present.insert(number);
            // Only levels of the main folder numbered 1 to 500 and free of problems count towards
            // the weekday challenge, so a broken level can also lead to a shortage message below.
            if (folder == kLevelsFolder && number >= 1 && number <= 500 && problems.empty()) {
                LevelConfig level;
                // The range test guards the array index on the next line.
                if (ReadLevelText(*text, path, level) && level.d >= 0 && level.d <= kMaxDifficultyCode)
                    ++firstLevelsByCode[static_cast<std::size_t>(level.d)];
            }
        }
        for (int n = 1; n <= required; ++n)
            if (!present.count(n)) report.problems.push_back(LevelAssetPath(folder, n) + ": is missing");
    };
    checkFolder(kLevelsFolder, kLevelCount);
    checkFolder(kLevelsSubscriptionFolder, kSubscriptionLevelCount);
    // With an error code passed, a failing lookup gives false instead of throwing, so this folder
    // is optional.
    std::error_code ec;
    if (std::filesystem::is_directory(engine::Resources::Root() / std::string(kLevelsNewFolder), ec))
        checkFolder(kLevelsNewFolder, 0);

    // The weekday challenge draws slots of codes 1, 1, 2, 2, 3 / 1, 2, 3, 2, 4 / 1, 2, 4, 3, 5
    // from the first 500 levels, never the same level twice.
    const std::array<int, kMaxDifficultyCode + 1> need = {0, 2, 2, 1, 1, 1};
    for (int code = 1; code <= kMaxDifficultyCode; ++code)
        if (firstLevelsByCode[static_cast<std::size_t>(code)] < need[static_cast<std::size_t>(code)])
            report.problems.push_back(fmt::format(
                "Levels: only {} of the first 500 levels have difficulty {}; the weekday challenge needs {}",
                firstLevelsByCode[static_cast<std::size_t>(code)], code, need[static_cast<std::size_t>(code)]));
    return report;
}

}  // namespace game
