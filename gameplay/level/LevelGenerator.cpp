/*
 * Makes complete levels from a set and a number. GenerateLevel uses the hand-made level when there
 * is one; otherwise it draws a Plan, cuts a shape, colours it, swaps plain balls for special kinds
 * and has the simulator play the result to set moves and stars. Up to eight attempts run, and the
 * first that fits, or else the nearest, is kept. Colours must come before special kinds, because
 * placing replaces plain coloured cells. Seeds derive from set, number, attempt and purpose.
 * WriteGeneratedLevels passes each result through the checker before it writes the file.
 */
#include "gameplay/level/LevelGenerator.h"

#include "gameplay/level/LevelChecker.h"
#include "gameplay/level/LevelGrid.h"
#include "gameplay/level/LevelSimulator.h"

#include "engine/core/Random.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <set>
#include <system_error>

namespace game {

namespace {

namespace lg = levelgrid;

// ---- special kinds and where they start ------------------------------------------------------

enum Feature : int {
    kMetal,
    kFrozen,
    kRandomColour,
    kBlackHole,
    kMorph,
    kChain,
    kGhost,
    kCloud,
    kWood,
    kGhostHole,
    kQuestion,
    kMinusMove,
    kPlusMove,
    kDuo,
    kPaint,
    // Must stay last: it sizes kStarts and also stands for "no kind yet" in MakePlan.
    kFeatureCount
};

// One row per special kind: the main level where it first appears, the name of its card (empty
// when it has none) and the text for KindIntroductions. The views point at string literals, so
// nothing has to own them.
struct FeatureStart {
    Feature feature;
    int level;
    std::string_view card;
    std::string_view kind;
};

// The cards' levels; chain, question and random colours have no card and come in between.
constexpr std::array<FeatureStart, kFeatureCount> kStarts{{
    {kMetal, 11, "MetalBubble", "metal ball (0, 1): never pops, falls when nothing holds it"},
    {kFrozen, 31, "Frozen", "frozen ball (0, 6): breaks when a shot lands beside it"},
    {kRandomColour, 41, "", "random colour (99, 0) and (99, 62): a palette colour drawn at the start"},
    {kBlackHole, 71, "BlackHold", "black hole (0, 3): swallows a shot that lands beside it without a clear"},
    {kMorph, 131, "Morph Ball", "morph ball (0, 2): takes the kind of a matched ball popped beside it"},
    {kChain, 161, "", "chain ball (colour, 13): the first clear only breaks the chain"},
    {kGhost, 221, "Ghost Ball", "ghost ball (colour, 20 shown / 21 hidden): shows and hides with every shot"},
    {kCloud, 281, "Cloud Ball", "cloud (0, 9): holds balls like the top row; a shot beside it breaks it"},
    {kWood, 341, "Wood Ball", "wood ball (hits, 10): breaks on hit number C + 1"},
    {kGhostHole, 401, "BlackHold2", "ghost black hole (0, 30 shown / 31 hidden): a black hole while hidden"},
    {kQuestion, 461, "", "question ball (colour, 4): takes a new colour after every shot"},
    {kMinusMove, 521, "Minus Move", "minus-moves ball (colour, 61): takes 2 moves when cleared"},
    {kPlusMove, 571, "Add Move", "plus-moves ball (colour, 60): adds 2 moves when cleared"},
    {kDuo, 611, "Duo Colour", "two-colour ball (C 10..98, 0; or 99, 11): matches either colour, loses one per clear"},
    {kPaint, 641, "Paint Ball", "paint ball (0, 14): breaks when a shot lands beside it and repaints its plain neighbours"},
}};

int FeatureStartLevel(Feature f) {
    for (const auto& s : kStarts)
        if (s.feature == f) return s.level;
    // Larger than any level number in use, so a comparison with a kind missing from the table
    // reads as not started yet.
    return 1 << 30;
}

// ---- small helpers ---------------------------------------------------------------------------

std::uint64_t Mix(std::uint64_t x) {
    // The splitmix64 step. It spreads a small change over all 64 bits, so neighbouring levels such
    // as 12 and 13 get unrelated seeds. Changing a constant here changes the generated levels.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Purpose 1 seeds the plan, 2 the simulator's plays and 3 the layout, so an extra draw in one does
// not shift the others. The attempt sits above bit 20 and cannot collide with a purpose: attempt 2
// with purpose 3 gives 2097155.
std::uint64_t Seed(LevelSet set, int number, int attempt, int purpose) {
    return Mix(Mix(Mix(static_cast<std::uint64_t>(set == LevelSet::Main ? 0x4C56 : 0x5355)) ^
                   static_cast<std::uint64_t>(number)) ^
               (static_cast<std::uint64_t>(attempt) << 20 | static_cast<std::uint64_t>(purpose)));
}

// When lo is above hi the result is lo, where std::clamp would be undefined.
int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }

// Rounds to the nearest multiple of step but not below one step: with step 50, 1234 becomes 1250
// and 10 becomes 50.
int RoundTo(long long v, int step) { return static_cast<int>(std::max<long long>(step, (v + step / 2) / step * step)); }

template <typename T>
void Shuffle(std::vector<T>& v, engine::RandomStream& rng) {
    // Fisher-Yates from the back. Range leaves out its upper bound, so i includes the element's
    // own place and all orders are equally likely.
    for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[static_cast<std::size_t>(rng.Range(0, static_cast<int>(i)))]);
}

// ---- the board being made --------------------------------------------------------------------

class Layout {
public:
    // The store is a full rows by cols rectangle even though odd rows use fewer cells; the slots
    // at their ends stay empty, and the index is simply row * cols + col.
    Layout(int rows, int cols) : rows_(rows), cols_(cols), cells_(static_cast<std::size_t>(rows * cols), BallInfo::Empty()) {}
    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    int CellsInRow(int r) const { return lg::CellsInRow(cols_, r); }
    bool Valid(lg::Cell c) const { return lg::IsValid(cols_, rows_, c); }
    // Does no bounds check. Test a neighbour with Valid or Has first, as a column of -1 would land
    // in the row above.
    BallInfo& At(lg::Cell c) { return cells_[static_cast<std::size_t>(c.row * cols_ + c.col)]; }
    const BallInfo& At(lg::Cell c) const { return cells_[static_cast<std::size_t>(c.row * cols_ + c.col)]; }
    bool Has(lg::Cell c) const { return Valid(c) && At(c).C >= 0; }
    // Returns a copy in row order, so callers may change or empty cells while they walk the list.
    std::vector<lg::Cell> Cells() const {
        std::vector<lg::Cell> out;
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < CellsInRow(r); ++c)
                if (Has({r, c})) out.push_back({r, c});
        return out;
    }
    // Drops trailing empty rows.
    int UsedRows() const {
        for (int r = rows_ - 1; r >= 0; --r)
            for (int c = 0; c < CellsInRow(r); ++c)
                if (Has({r, c})) return r + 1;
        return 0;
    }
    // Fills in the number, the size and the cells; moves, stars, difficulty code and palette keep
    // LevelConfig's defaults until the caller sets them. Rows are written with just the cells
    // their parity reads.
    LevelConfig ToLevel(int number) const {
        LevelConfig level;
        level.LevelNumber = number;
        level.NumColl = cols_;
        // An empty layout still yields one row, since the checker asks for at least one.
        level.NumRow = std::max(1, UsedRows());
        for (int r = 0; r < level.NumRow; ++r) {
            game::LevelRowInfo row;
            for (int c = 0; c < CellsInRow(r); ++c) row.Cells.push_back(At({r, c}));
            level.LevelRowInfo.push_back(std::move(row));
        }
        return level;
    }
    // Removes every ball that hangs from neither row 0 nor a cloud.
    void Prune() {
        // Flood fill from the balls of row 0 and the clouds; what it does not reach is emptied.
        // Cells are marked when they are pushed, so none is stacked twice.
        std::vector<char> held(cells_.size(), 0);
        std::vector<lg::Cell> stack;
        for (lg::Cell c : Cells())
            if (c.row == 0 || At(c).T == BallKind::Cloud) {
                held[Index(c)] = 1;
                stack.push_back(c);
            }
        while (!stack.empty()) {
            const lg::Cell cur = stack.back();
            stack.pop_back();
            // A ghost hidden at the start can be held but holds nothing itself, so the fill stops
            // there. This matches the checker's rule for hanging balls.
            if (At(cur).T == BallKind::GhostHidden) continue;
            for (int k = 0; k < lg::kDirections; ++k) {
                const lg::Cell n = lg::Neighbour(cur, k);
                if (!Has(n) || held[Index(n)]) continue;
                held[Index(n)] = 1;
                stack.push_back(n);
            }
        }
        for (lg::Cell c : Cells())
            if (!held[Index(c)]) At(c) = BallInfo::Empty();
    }
    // Empties the lowest rows until at most `balls` remain.
    void TrimTo(int balls) {
        // Rows go whole, and row 0 stays whatever the limit: 140 balls with a limit of 130 lose a
        // bottom row of 11 and end at 129. Balls that hung from a cloud in a removed row can be
        // left loose, so Prune has to follow.
        for (int r = rows_ - 1; r > 0 && static_cast<int>(Cells().size()) > balls; --r)
            for (int c = 0; c < CellsInRow(r); ++c) At({r, c}) = BallInfo::Empty();
    }
    int Neighbours(lg::Cell c) const {
        int n = 0;
        for (int k = 0; k < lg::kDirections; ++k) n += Has(lg::Neighbour(c, k));
        return n;
    }

private:
    std::size_t Index(lg::Cell c) const { return static_cast<std::size_t>(c.row * cols_ + c.col); }
    int rows_, cols_;
    std::vector<BallInfo> cells_;
};

// x of a cell centre with the board centred on 0, in half units (integers).
int HalfX(int cols, lg::Cell c) { return 2 * c.col + (c.row & 1) - (cols - 1); }

// ---- plans -----------------------------------------------------------------------------------

enum Pattern : int {
    kBlock,
    kHanging,     // wide at the top, narrowing down
    kDiamond,
    kStrands,     // stalactites from a top band
    kWave,        // ragged lower edge
    kLobes,       // two round lobes under a band
    kFrame,       // hollow middle
    kHoles,       // block with gaps
    kChandelier,  // a narrow neck holding a wide body
    kSlope,       // deep on one side
    // Must stay directly before kPatternCount: MakePlan draws from the range below kIslands and
    // picks this shape separately, when the level has clouds.
    kIslands,     // a top band and islands held by clouds
    kPatternCount
};

// How Colour fills the plain cells: grown blobs, stripes of rows, or stripes across the width.
// GenerateLevel allows bands larger single-colour groups than clusters.
enum Colouring : int { kClusters, kRowBands, kColumnBands };

// All the choices for one attempt, made by MakePlan before a cell is placed. The field difficulty
// is the fine scale that steers size, colours and move budget, while d is the coarse 0..5 code
// stored in the asset.
struct Plan {
    LevelSet set = LevelSet::Main;
    int number = 1;
    int difficulty = 0;
    int d = 0;
    int cols = 11;
    int rows = 6;
    int colours = 3;
    Pattern pattern = kBlock;
    bool mirror = true;
    Colouring colouring = kClusters;
    // Average size of a colour blob; Colour varies it by one either way.
    int cluster = 3;
    std::vector<std::pair<Feature, int>> features;
    // 0 lets Tune work out the moves from the simulated plays; a positive value is taken as it is.
    int fixedMoves = 0;
    bool intro = false;
};

// The curve: a rising trend and a saw-tooth over each ten levels (the ninth the hardest, the
// tenth and the first easy).
int Difficulty(int n) {
    // The trend climbs from 10 to 62 at level 600 and to 78 at level 1000. Level 309 has trend 36,
    // adds 18 as the ninth of its ten and ends between 51 and 57 after the jitter.
    const int trend = n <= 600 ? 10 + 52 * n / 600 : 62 + 16 * (n - 600) / 400;
    static constexpr std::array<int, 10> saw = {-10, -3, 2, 6, 13, -5, 2, 8, 18, -9};
    // Hashed from the number, giving -3..3, rather than drawn from a stream, so all attempts at a
    // level and the report agree on its difficulty.
    const int jitter = static_cast<int>(Mix(static_cast<std::uint64_t>(n) * 31 + 7) % 7) - 3;
    int v = trend + saw[static_cast<std::size_t>((n - 1) % 10)] + jitter;
    // Holds the first levels down: level 1 stays at 7 or less and level 20 at 26 or less.
    if (n <= 20) v = std::min(v, 6 + n);
    return Clamp(v, 0, 100);
}

// Narrower than the first-of-kind test in MakePlan: levels 41, 161 and 461 start a kind but have
// no card, so they get no easier difficulty from it.
bool IsCardLevel(int n) {
    for (const auto& s : kStarts)
        if (s.level == n && !s.card.empty()) return true;
    return false;
}

// The count asked for, which PlaceFeature may not reach. At difficulty 50 metal gets 4 or 5, or 7
// or 8 in a showcase level, and black holes get 2 or 3. The first line draws even for kinds whose
// count is replaced below, so removing that draw would change the plans that follow.
int CountForFeature(Feature f, int difficulty, bool showcase, engine::RandomStream& rng) {
    int n = 2 + difficulty / 22 + rng.Range(0, 2);
    switch (f) {
        case kBlackHole:
        case kGhostHole: n = 1 + difficulty / 35 + rng.Range(0, 2); break;
        case kCloud: n = 2 + rng.Range(0, 2); break;
        case kMinusMove: n = 1 + difficulty / 40 + rng.Range(0, 2); break;
        case kPlusMove: n = 1 + rng.Range(0, 2); break;
        case kPaint: n = 1 + difficulty / 30 + rng.Range(0, 2); break;
        case kQuestion: n = 2 + difficulty / 25 + rng.Range(0, 2); break;
        default: break;
    }
    // Kinds that weigh heavily on a board gain one ball in their showcase level, the others three.
    if (showcase) n += (f == kBlackHole || f == kGhostHole || f == kPlusMove || f == kCloud) ? 1 : 3;
    return std::max(1, n);
}

// Draws all choices for one attempt from a single stream, so adding, removing or reordering a draw
// changes the plans of existing levels. The attempt number both changes the seed and lowers the
// difficulty used for the layout.
Plan MakePlan(LevelSet set, int number, int attempt) {
    engine::RandomStream rng(Seed(set, number, attempt, 1));
    Plan p;
    p.set = set;
    p.number = number;
    // Places subscription levels on the main level scale: level 1 counts as 340 and level 10 as
    // 700, which decides the kinds they may use.
    const int effective = set == LevelSet::Main ? number : 300 + 40 * number;  // showcase levels use the richer kinds
    p.difficulty = set == LevelSet::Main ? Difficulty(number) : 40 + 4 * number;
    p.intro = set == LevelSet::Main && IsCardLevel(number);
    if (p.intro) p.difficulty = std::max(0, p.difficulty - 12);
    // Easier on every retry: the layout that played badly is replaced by a smaller, kinder one.
    const int d = std::max(0, p.difficulty - 6 * attempt);

    // These steps use the difficulty lowered for retries. A level of difficulty 60 on attempt 3 is
    // laid out as 42, which gives five colours.
    p.colours = d < 12 ? 3 : d < 30 ? 4 : d < 85 ? 5 : 6;
    if (effective <= 10) p.colours = 3;
    else if (effective <= 40) p.colours = std::min(p.colours, 4);
    // At 42 this gives 8 or 9 rows, perhaps 4 more for a tall board, and then one less for each
    // retry, with 4 as the floor.
    p.rows = 5 + d / 14 + rng.Range(0, 2);
    if (effective <= 30) p.rows = std::min(p.rows, 7);
    if (d > 30 && rng.Range(0, 100) < 14) p.rows += 4;  // now and then a tall board to work down
    p.rows = std::max(4, p.rows - attempt);
    // Levels 9, 26, 43 and so on are ten cells wide.
    p.cols = (set == LevelSet::Main && number % 17 == 9) ? 10 : 11;
    // Blobs grow with each retry, because bigger groups need fewer shots.
    p.cluster = Clamp(4 - d / 28 + rng.Range(0, 2) + attempt, 2, 5);
    // Below difficulty 10, rolls 0..24 give row bands and 25..34 column bands; from 10 to 15 just
    // the row bands remain; all else uses clusters.
    p.colouring = kClusters;
    const int colouringRoll = rng.Range(0, 100);
    // Bands make big groups: only for the gentlest levels.
    if (d < 16 && colouringRoll < 25) p.colouring = kRowBands;
    else if (d < 10 && colouringRoll < 35) p.colouring = kColumnBands;
    p.mirror = rng.Range(0, 100) < 60;
    p.pattern = static_cast<Pattern>(rng.Range(0, kIslands));  // islands only with clouds, below

    // Special kinds.
    // The first level of a kind always shows it, card or not.
    bool firstOfKind = false;
    for (const auto& s : kStarts) firstOfKind = firstOfKind || (set == LevelSet::Main && s.level == number);
    // A kind's first main level shows that kind alone, in showcase numbers, so it skips the mixing
    // of kinds below.
    if (firstOfKind) {
        for (const auto& s : kStarts)
            if (s.level == number) p.features.push_back({s.feature, CountForFeature(s.feature, d, true, rng)});
    } else {
        std::vector<Feature> pool;
        Feature newest = kFeatureCount;
        int newestLevel = 0;
        for (const auto& s : kStarts) {
            // Random colours are left out of the pool because they have their own roll further
            // down and do not use up one of the level's kinds.
            if (s.level > effective || s.feature == kRandomColour) continue;
            pool.push_back(s.feature);
            if (s.level > newestLevel) newest = s.feature, newestLevel = s.level;
        }
        if (!pool.empty() && effective > 11) {
            // At 42 this allows two kinds, or three with a 30 in 100 chance, but not more than
            // have started by this level.
            const int kinds = std::min<int>(static_cast<int>(pool.size()), 1 + d / 32 + (rng.Range(0, 100) < 30));
            std::vector<Feature> chosen;
            // The newest kind comes back often in the levels after its card.
            if (effective - newestLevel < 40 && rng.Range(0, 100) < 70) chosen.push_back(newest);
            // The shuffle decides which kinds fill the places left. The newest kind, when already
            // chosen, takes one of those places and is not added again.
            Shuffle(pool, rng);
            for (Feature f : pool) {
                if (static_cast<int>(chosen.size()) >= kinds) break;
                if (std::find(chosen.begin(), chosen.end(), f) == chosen.end()) chosen.push_back(f);
            }
            // A few levels of each tenth are plain colours only.
            const int slot = (number - 1) % 10;
            // Slots 0 and 5 are the numbers ending in 1 and 6, where the saw-tooth dips. The draw
            // comes after the choice of kinds and clears the newest kind too.
            if (set == LevelSet::Main && (slot == 0 || slot == 5) && rng.Range(0, 100) < 50) chosen.clear();
            for (Feature f : chosen) p.features.push_back({f, CountForFeature(f, d, false, rng)});
        }
        // Also rolled after the kinds were cleared, so an otherwise plain level can still hold 2
        // to 5 random colours.
        if (effective >= FeatureStartLevel(kRandomColour) && rng.Range(0, 100) < 25)
            p.features.push_back({kRandomColour, 2 + rng.Range(0, 4)});
    }
    // The pattern drawn earlier is replaced here when clouds take part: on the clouds' card level
    // without a roll, elsewhere in 40 of 100 cases.
    for (const auto& [f, count] : p.features)
        if (f == kCloud && (p.intro || rng.Range(0, 100) < 40)) p.pattern = kIslands;
    // Nine rows leave room for the top band, an empty row and an island one cell in radius.
    if (p.pattern == kIslands) {
        p.mirror = false;  // mirrored islands would run into each other
        p.rows = std::max(p.rows, 9);
    }

    // Works from the unreduced difficulty, so retries do not change the code: 50 gives 1 + 42 / 12
    // = 4. Code 0 marks the first twenty levels and the card levels.
    if (set == LevelSet::Main)
        p.d = (number <= 20 || p.intro) ? 0 : 1 + Clamp((p.difficulty - 8) / 12, 0, 4);
    else
        p.d = 0;
    if (set == LevelSet::Subscription) {
        static constexpr std::array<int, 3> moves = {30, 32, 35};  // the special-level table's moves
        if (number >= 1 && number <= 3) p.fixedMoves = moves[static_cast<std::size_t>(number - 1)];
    }
    return p;
}

// ---- shapes ----------------------------------------------------------------------------------

Layout MakeMask(const Plan& p, engine::RandomStream& rng) {
    // Cells are switched on with the placeholder (0, 0), which only means "a plain ball goes
    // here"; Colour sets the real colour. Some patterns describe a lower edge in advance, others
    // decide cell by cell in the main loop.
    Layout out(p.rows, p.cols);
    const int R = p.rows;
    const int halfWidth = p.cols - 1;  // in half units: centres run -halfWidth..halfWidth
    // Ignores cells off the board, so a shape may reach past the sides.
    auto set = [&](lg::Cell c) {
        if (out.Valid(c)) out.At(c) = {0, 0};
    };
    // The lower edge per half unit of x, with one spare entry on each side. For 11 columns hx runs
    // from -11 to 11 and maps to 0..22. Half units let even and odd rows share the table.
    std::vector<int> edge(static_cast<std::size_t>(2 * halfWidth + 3), R);  // per half-x: rows filled
    auto xs = [&](int hx) -> int& { return edge[static_cast<std::size_t>(Clamp(hx + halfWidth + 1, 0, static_cast<int>(edge.size()) - 1))]; };
    switch (p.pattern) {
        case kBlock:
            break;
        case kHanging:
            // With 8 rows and 11 columns the middle is 8 deep and the outermost cell of an even
            // row 8 - 80 / 14 = 3.
            for (int hx = -halfWidth - 1; hx <= halfWidth + 1; ++hx) xs(hx) = std::max(2, R - std::abs(hx) * R / (halfWidth + 4));
            break;
        case kDiamond:
            // Steeper than the hanging shape and one row deeper. The middle value R + 1 does no
            // harm, as the loop below stops at row R.
            for (int hx = -halfWidth - 1; hx <= halfWidth + 1; ++hx) xs(hx) = std::max(2, R - std::abs(hx) * R / (halfWidth + 2) + 1);
            break;
        case kSlope: {
            const bool left = rng.Range(0, 2) == 0;
            for (int hx = -halfWidth - 1; hx <= halfWidth + 1; ++hx) {
                // t is the distance from the shallow side: with 8 rows and 11 columns, t 0 gives 2
                // rows, 10 gives 5 and 20 gives 8. The spare entries at the edges fall outside
                // that span, hence the clamp.
                const int t = left ? halfWidth - hx : halfWidth + hx;
                xs(hx) = Clamp(2 + t * (R - 2) / (2 * halfWidth), 2, R);
            }
            break;
        }
        case kWave: {
            int depth = R - rng.Range(0, 3);
            for (int hx = -halfWidth - 1; hx <= halfWidth + 1; ++hx) {
                // A random walk of at most one row per half unit, which keeps the lower edge free
                // of cliffs and within four rows of R.
                depth = Clamp(depth + rng.Range(-1, 2), std::max(2, R - 4), R);
                xs(hx) = depth;
            }
            break;
        }
        default:
            break;
    }
    for (int r = 0; r < R; ++r) {
        for (int c = 0; c < out.CellsInRow(r); ++c) {
            const lg::Cell cell{r, c};
            const int hx = HalfX(p.cols, cell);
            bool on = r < xs(hx);
            switch (p.pattern) {
                case kStrands: {
                    // Under the band, columns repeat in threes: full length, a third shorter,
                    // empty. With 9 rows the band has 3 rows and the shorter strand ends after row
                    // 5.
                    const int band = 2 + R / 6;
                    const int slot = ((hx + halfWidth) / 2) % 3;
                    const int length = R - (slot == 1 ? R / 3 : 0);
                    on = r < band || (slot != 2 && r < length);
                    break;
                }
                case kLobes: {
                    // Distances are in half units on both axes, so the radius is doubled before
                    // squaring. With 8 rows the lobes are centred on row 5 at hx -5 and 5 with a
                    // squared radius of 64.
                    const int cy = R / 2 + 1, radius = std::max(2, R / 2);
                    const int dx1 = hx - halfWidth / 2, dx2 = hx + halfWidth / 2;
                    const int dy = (r - cy) * 2;  // rows are a little closer than cells; near enough
                    const int r2 = 4 * radius * radius;
                    on = r < 2 || dx1 * dx1 + dy * dy <= r2 || dx2 * dx2 + dy * dy <= r2;
                    break;
                }
                case kFrame:
                    // On both sides this keeps the two outer cells of a row, which carry the
                    // bottom bar.
                    on = r < 2 || r >= R - 2 || std::abs(hx) >= halfWidth - 3;
                    break;
                case kHoles:
                    // Below the full top row about 18 in 100 cells are left out; balls cut off by
                    // the gaps go in the Prune at the end.
                    on = r == 0 || rng.Range(0, 100) >= 18;
                    break;
                case kChandelier: {
                    // With 10 rows the neck covers rows 1 to 3, and the body starts at full width
                    // in row 4 and narrows by a half unit on each side every three rows.
                    const int neck = 1 + R / 5;
                    on = r == 0 || (r <= neck ? std::abs(hx) <= 2 : r < R && std::abs(hx) <= halfWidth - (r - neck) / 3);
                    break;
                }
                case kIslands:
                    on = r < 2;
                    break;
                default:
                    break;
            }
            if (on) set(cell);
        }
    }
    if (p.pattern == kIslands) {
        // Round islands under the top band, each held up by a cloud at its top.
        const int islands = 2 + (p.cols >= 11 && R >= 12);
        // One ring around the centre makes an island of 7 cells, two rings make 19.
        const int radius = R >= 10 ? 2 : 1;
        for (int i = 0; i < islands; ++i) {
            // The centre stays at least 3 + radius rows down, so the island's top is at row 3 or
            // lower and row 2 separates it from the band.
            const int row = Clamp(3 + radius + rng.Range(0, std::max(1, R - 4 - 2 * radius)), 3 + radius, R - 1 - radius);
            // Spreads the centres evenly and keeps the whole island on the board: two islands in a
            // row of 11 are centred on columns 2 and 8.
            const int col = Clamp((i * 2 + 1) * out.CellsInRow(row) / (2 * islands), radius, out.CellsInRow(row) - 1 - radius);
            std::vector<lg::Cell> island{{row, col}};
            for (int ring = 0; ring < radius; ++ring) {
                // The ring is grown from a copy, because push_back may move the vector being
                // walked and new cells must wait for the next ring.
                const auto inner = island;
                for (lg::Cell c : inner)
                    for (int k = 0; k < lg::kDirections; ++k) {
                        const lg::Cell n = lg::Neighbour(c, k);
                        if (out.Valid(n) && std::find(island.begin(), island.end(), n) == island.end()) island.push_back(n);
                    }
            }
            for (lg::Cell c : island) set(c);
            lg::Cell top{row, col};
            // Climbing one row per step, radius steps end on the island's top row. The cloud goes
            // in after the island's cells, which would otherwise overwrite it; without it Prune
            // would remove the island.
            for (int step = 0; step < radius; ++step) top = lg::Neighbour(top, rng.Range(1, 3));  // NE or NW
            if (out.Valid(top)) out.At(top) = {kColourlessCode, BallKind::Cloud};
        }
    }
    // The left side wins: a cell whose mirror lies further left takes the mirror's content, empty
    // or not.
    if (p.mirror) {
        for (int r = 0; r < R; ++r)
            for (int c = 0; c < out.CellsInRow(r); ++c) {
                const lg::Cell cell{r, c}, m = lg::Mirror(p.cols, cell);
                if (m.col < c) out.At(cell) = out.At(m);
            }
    }
    // Has to come last, since gaps, edges and mirroring can each leave balls without a hold.
    out.Prune();
    return out;
}

// ---- colours ---------------------------------------------------------------------------------

std::vector<int> ChoosePalette(const Plan& p, engine::RandomStream& rng) {
    std::vector<int> all = {0, 1, 2, 3, 4, 5};
    // Yellow (6) joins the draw when six colours are wanted, or in a quarter of the levels above
    // difficulty 50. It is then one candidate among seven and may still be left out.
    if (p.colours >= 6 || (p.difficulty > 50 && rng.Range(0, 100) < 25)) all.push_back(6);
    Shuffle(all, rng);
    all.resize(static_cast<std::size_t>(std::min<int>(p.colours, static_cast<int>(all.size()))));
    return all;
}

// Writes C of plain cells and leaves T alone, so clouds set by MakeMask keep their codes. Expects
// a palette with at least one colour.
void Colour(Layout& layout, const Plan& p, const std::vector<int>& palette, engine::RandomStream& rng) {
    const auto cells = layout.Cells();
    const int n = static_cast<int>(palette.size());
    auto isPlainSlot = [&](lg::Cell c) { return layout.At(c).T == BallKind::Plain; };
    if (p.colouring == kRowBands || p.colouring == kColumnBands) {
        const int start = rng.Range(0, n);
        const int width = 1 + rng.Range(0, 2);
        for (lg::Cell c : cells) {
            if (!isPlainSlot(c)) continue;
            // A row band is one or two rows deep, a column band 4 or 6 half units wide, which is
            // two or three cells. The added term keeps the number positive at the left edge, as a
            // negative remainder would index outside the palette.
            const int band = p.colouring == kRowBands ? c.row / width : (HalfX(p.cols, c) + p.cols + 8) / (2 * (width + 1));
            layout.At(c).C = palette[static_cast<std::size_t>((start + band) % n)];
        }
        // A little noise so the bands are not a single shot each.
        for (lg::Cell c : cells)
            if (isPlainSlot(c) && rng.Range(0, 100) < (c.row <= 1 ? 45 : 20)) layout.At(c).C = palette[static_cast<std::size_t>(rng.Range(0, n))];
    } else {
        // Seeds are taken in random order and each grows a blob over plain cells that have no
        // colour yet; done tells the coloured cells from those still holding the placeholder.
        std::vector<lg::Cell> order;
        for (lg::Cell c : cells)
            if (isPlainSlot(c)) order.push_back(c);
        Shuffle(order, rng);
        std::set<std::pair<int, int>> done;
        for (lg::Cell seed : order) {
            if (done.count({seed.row, seed.col})) continue;
            // A colour that differs from the clusters around, when there is one.
            std::vector<int> allowed;
            // Only finished neighbours count. The others still carry placeholder 0, which would
            // make red look taken nearly everywhere. Testing done first also keeps At away from
            // cells off the board.
            for (int colour : palette) {
                bool touches = false;
                for (int k = 0; k < lg::kDirections; ++k) {
                    const lg::Cell nb = lg::Neighbour(seed, k);
                    touches = touches || (done.count({nb.row, nb.col}) && layout.At(nb).C == colour);
                }
                if (!touches) allowed.push_back(colour);
            }
            // With a small palette all colours may touch the seed; the blob then joins a
            // neighbour, and LimitGroups deals with groups that become too large.
            if (allowed.empty()) allowed = palette;
            const int colour = allowed[static_cast<std::size_t>(rng.Range(0, static_cast<int>(allowed.size())))];
            // An aim of 3 gives 2 to 4 cells. The blob ends up smaller when the free cells around
            // it run out.
            const int size = std::max(1, p.cluster + rng.Range(-1, 2));
            std::vector<lg::Cell> frontier{seed};
            int grown = 0;
            while (!frontier.empty() && grown < size) {
                // Taking a random frontier cell rather than the oldest gives ragged blobs instead
                // of round ones.
                const std::size_t pick = static_cast<std::size_t>(rng.Range(0, static_cast<int>(frontier.size())));
                const lg::Cell cur = frontier[pick];
                frontier.erase(frontier.begin() + static_cast<std::ptrdiff_t>(pick));
                // Two neighbours can both have queued this cell, so it may have its colour by now;
                // it must not be counted twice.
                if (done.count({cur.row, cur.col})) continue;
                done.insert({cur.row, cur.col});
                layout.At(cur).C = colour;
                ++grown;
                for (int k = 0; k < lg::kDirections; ++k) {
                    const lg::Cell nb = lg::Neighbour(cur, k);
                    if (layout.Has(nb) && isPlainSlot(nb) && !done.count({nb.row, nb.col})) frontier.push_back(nb);
                }
            }
        }
    }
    // Only pairs that are plain on both sides are copied. Blobs can merge across the centre line
    // here, so the group limit has to be applied afterwards.
    if (p.mirror) {
        for (int r = 0; r < layout.Rows(); ++r)
            for (int c = 0; c < layout.CellsInRow(r); ++c) {
                const lg::Cell cell{r, c}, m = lg::Mirror(p.cols, cell);
                if (m.col < c && layout.Has(cell) && layout.Has(m) && isPlainSlot(cell) && isPlainSlot(m))
                    layout.At(cell).C = layout.At(m).C;
            }
    }
}

// Breaks up single-colour groups larger than `limit` (one shot would clear them, and a big group
// in the top rows drops the whole board): members are recoloured to a colour none of their
// neighbours has, where there is one.
void LimitGroups(Layout& layout, const std::vector<int>& palette, int limit, engine::RandomStream& rng) {
    // With a single colour there is nothing to change to, and the draw at the end would index an
    // empty list.
    if (palette.size() < 2) return;
    // Each round recolours one cell of the largest group. A new colour can enlarge another group,
    // so the work might not settle by itself; the cap ends it, possibly with a group still over
    // the limit.
    for (int round = 0; round < 200; ++round) {
        std::set<std::pair<int, int>> seen;
        std::vector<lg::Cell> worst;
        for (lg::Cell start : layout.Cells()) {
            if (seen.count({start.row, start.col}) || layout.At(start).T != BallKind::Plain) continue;
            const int colour = layout.At(start).C;
            std::vector<lg::Cell> group, stack{start};
            seen.insert({start.row, start.col});
            while (!stack.empty()) {
                const lg::Cell cur = stack.back();
                stack.pop_back();
                group.push_back(cur);
                for (int k = 0; k < lg::kDirections; ++k) {
                    const lg::Cell n = lg::Neighbour(cur, k);
                    if (!layout.Has(n) || seen.count({n.row, n.col})) continue;
                    if (layout.At(n).T != BallKind::Plain || layout.At(n).C != colour) continue;
                    seen.insert({n.row, n.col});
                    stack.push_back(n);
                }
            }
            // A group of exactly limit cells is left alone. Of equally large groups the first one
            // found is taken.
            if (static_cast<int>(group.size()) > limit && group.size() > worst.size()) worst = group;
        }
        if (worst.empty()) return;
        const lg::Cell pick = worst[static_cast<std::size_t>(rng.Range(0, static_cast<int>(worst.size())))];
        std::vector<int> free;
        for (int colour : palette) {
            bool used = colour == layout.At(pick).C;
            for (int k = 0; k < lg::kDirections && !used; ++k) {
                const lg::Cell n = lg::Neighbour(pick, k);
                // Neighbours count by C whatever their kind, so an island's cloud, with C 0, rules
                // out red.
                used = layout.Has(n) && layout.At(n).C == colour;
            }
            if (!used) free.push_back(colour);
        }
        // All colours are in use around the cell: any other colour will do, and a later round
        // handles the group it may join.
        if (free.empty())
            for (int colour : palette)
                if (colour != layout.At(pick).C) free.push_back(colour);
        layout.At(pick).C = free[static_cast<std::size_t>(rng.Range(0, static_cast<int>(free.size())))];
    }
}

// ---- special kinds ---------------------------------------------------------------------------

bool IsPlainColourCell(const BallInfo& b) { return b.T == BallKind::Plain && b.C >= 0 && b.C < kPlainColourCount; }

// Places `count` cells of a kind, each where it keeps every ball hanging; fewer when there is no
// such place.
void PlaceFeature(Layout& layout, Feature f, int count, const std::vector<int>& palette, engine::RandomStream& rng) {
    // The candidates are a shuffled copy made before the first change, so each cell is tried once
    // at most.
    std::vector<lg::Cell> cells = layout.Cells();
    Shuffle(cells, rng);
    const int rows = layout.UsedRows();
    int placed = 0;
    for (lg::Cell c : cells) {
        if (placed >= count) break;
        const BallInfo before = layout.At(c);
        // Skips cells already taken by a special kind, including those that keep T 0: random
        // colours (C 99) and two-colour balls (C 10 and up) fail the colour range.
        if (!IsPlainColourCell(before)) continue;
        BallInfo after = before;
        switch (f) {
            case kMetal:
                // Metal goes by falling, and a ball in the top row has nothing to fall from.
                if (c.row == 0) continue;
                after = {kColourlessCode, BallKind::Metal};
                break;
            case kFrozen:
                if (c.row == 0) continue;
                after = {kColourlessCode, BallKind::Frozen};
                break;
            case kRandomColour:
                after = {kRandomColourCode, rng.Range(0, 2) ? BallKind::Plain : BallKind::RandomNoGrow};
                break;
            case kBlackHole:
            case kGhostHole:
                // Confined to the lower half: with 9 used rows, row 4 and below. The separate test
                // for row 0 matters when the layout has a single row.
                if (c.row < rows / 2 || c.row == 0) continue;
                after = {kColourlessCode, f == kBlackHole ? BallKind::BlackHole
                                                          : (rng.Range(0, 2) ? BallKind::GhostHoleShown : BallKind::GhostHoleHidden)};
                break;
            case kMorph:
                after = {kColourlessCode, BallKind::Morph};
                break;
            case kChain:
                // One chain in four hides a colour drawn at set-up; the others keep the cell's
                // colour, so the groups around them stay as they were.
                after = rng.Range(0, 4) == 0 ? BallInfo{kRandomColourCode, BallKind::Chain} : BallInfo{before.C, BallKind::Chain};
                break;
            case kGhost:
                after = {before.C, rng.Range(0, 2) ? BallKind::GhostShown : BallKind::GhostHidden};
                break;
            case kCloud:
                if (c.row < 3) continue;
                after = {kColourlessCode, BallKind::Cloud};
                break;
            case kWood:
                if (c.row == 0) continue;
                // Draws 0 to 2, so the ball breaks on its first, second or third hit.
                after = {rng.Range(0, 3), BallKind::Wood};
                break;
            case kQuestion:
                after = {before.C, BallKind::Question};
                break;
            case kMinusMove:
                after = {before.C, BallKind::MinusMoves};
                break;
            case kPlusMove:
                after = {before.C, BallKind::PlusMoves};
                break;
            case kDuo: {
                // One in five is a random pair, which needs two palette colours to draw from.
                if (rng.Range(0, 5) == 0 && palette.size() >= 2) {
                    after = {kRandomColourCode, BallKind::RandomDouble};
                    break;
                }
                std::vector<int> others;
                for (int colour : palette)
                    if (colour != before.C) others.push_back(colour);
                if (others.empty()) continue;
                const int other = others[static_cast<std::size_t>(rng.Range(0, static_cast<int>(others.size())))];
                // The first colour is a digit 1..9, so red (0) can only be the second.
                const int first = before.C == 0 ? other : before.C, second = before.C == 0 ? before.C : other;
                // A red cell paired with pink is written 40 and an orange one paired with red 30;
                // 04 would be the plain pink ball 4.
                after = {first * 10 + second, BallKind::Plain};
                break;
            }
            case kPaint:
                after = {kColourlessCode, BallKind::Paint};
                break;
            case kFeatureCount:
                continue;
        }
        layout.At(c) = after;
        // Tried on a real level record so that the checker's own rule decides. A hidden ghost, for
        // example, can leave the balls below it loose; the cell then gets its old ball back and
        // does not count as placed.
        if (CountFloatingBalls(layout.ToLevel(0)) > 0) {
            layout.At(c) = before;
            continue;
        }
        ++placed;
    }
}

// ---- tuning from quick plays -----------------------------------------------------------------

struct Tuning {
    // Stays 0, like the stars, when no simulated play wins; GenerateLevel then puts in default
    // values.
    int moves = 0;
    int star1 = 0, star2 = 0, star3 = 0;
    // Plays won within the chosen move budget, not all plays won.
    int wins = 0;
    int runs = 0;
    bool playable = false;
};

// Each play weighs 5 percent, so 16 wins are needed for a level to count as playable.
constexpr int kRuns = 20;
constexpr int kMaxMoves = 55;
constexpr int kLongLevel = 48;  // a layout that needs more moves is tried again smaller
constexpr int kMaxBalls = 130;

// Takes its own copy to sort, so the caller's order survives. The index is rounded down: of 20
// values, 50 picks the tenth smallest and 92 the eighteenth. Empty input gives 0.
long long Percentile(std::vector<long long> v, int pct) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>((v.size() - 1) * static_cast<std::size_t>(pct) / 100));
    return v[i];
}

// Works in two passes over the same plays: the moves needed by the winning plays set the budget,
// then the plays that win within that budget set the stars. The results are stored because the
// second pass depends on the first.
Tuning Tune(const LevelConfig& level, const BallConfig& catalogue, int difficulty, int fixedMoves, bool teaching,
            std::uint64_t seed) {
    std::vector<SimulationResult> results;
    results.reserve(kRuns);
    for (int i = 0; i < kRuns; ++i) {
        SimulationOptions o;
        // One seed per play, derived from the caller's, so tuning the same level again gives the
        // same numbers.
        o.seed = Mix(seed + static_cast<std::uint64_t>(i));
        results.push_back(SimulateLevel(level, catalogue, o));
    }
    std::vector<long long> needs;
    for (const auto& r : results)
        if (r.won) needs.push_back(r.movesNeeded);
    Tuning t;
    t.runs = kRuns;
    // Counts wins with any number of moves; the budget is not known yet.
    t.playable = static_cast<int>(needs.size()) * 100 >= kRuns * 80;
    if (needs.empty()) return t;
    int balls = 0;
    for (int r = 0; r < level.NumRow; ++r)
        for (int c = 0; c < level.CellsInRow(r); ++c) balls += level.CellAt(r, c).C >= 0;
    // The model player plans better than most people; people take about a third more shots
    // (half as many more while they learn the game).
    const int humanPercent = teaching ? 150 : 133;
    if (fixedMoves > 0) {
        t.moves = fixedMoves;
    } else {
        // Easy levels leave room for nearly every play, hard ones for about half of them.
        const int pct = Clamp(92 - difficulty * 40 / 100, 50, 95);
        // At difficulty 50 the percentile is 72 and the slack 3. If that percentile of the plays
        // needs 20 moves, a person gets 20 * 133 / 100 + 3 = 29.
        const int slack = Clamp(4 - difficulty / 30, 1, 4);
        const int fromPlays = static_cast<int>(Percentile(needs, pct) * humanPercent / 100) + slack;
        // Large boards have a floor of their own, 16 moves for 80 balls outside the teaching
        // levels, and the final clamp keeps the budget within 12..55.
        t.moves = Clamp(std::max(fromPlays, (teaching ? 16 : 8) + balls / 10), 12, kMaxMoves);
    }
    std::vector<long long> plays, needsInBudget;
    for (const auto& r : results) {
        if (!r.won || r.movesNeeded > t.moves) continue;
        plays.push_back(r.score);
        needsInBudget.push_back(r.shots - r.moveChange);
    }
    t.wins = static_cast<int>(plays.size());
    if (plays.empty()) {
        // Possible with fixed moves that are too few: the level can be won, but not within its
        // budget.
        t.playable = false;
        return t;
    }
    // One star for any win (a win on the last move earns no bonus for moves left), two for a
    // typical win by a person, three for a win as tidy as the model player's better half.
    const long long medianNeed = Percentile(needsInBudget, 50);
    // Rounded up, unlike the budget above: a median of 15 gives 20, and the spare move makes 21.
    const long long personNeed = (medianNeed * humanPercent + 99) / 100 + (teaching ? 3 : 1);
    const long long tidyNeed = (Percentile(needsInBudget, 30) * 11 + 9) / 10;
    // 60 percent of a weak winning score: 2000 gives 1200.
    t.star1 = RoundTo(Percentile(plays, 10) * 6 / 10, 50);
    // Adds 500 for each move expected to be left: with 29 moves and a need of 21, a median score
    // of 3000 sets 7000. The minimum gaps here and in the next line keep the three thresholds
    // strictly rising, which the checker demands.
    t.star2 = std::max(t.star1 + 200, RoundTo(Percentile(plays, 50) + 500 * std::max(0LL, t.moves - personNeed), 50));
    t.star3 = std::max(t.star2 + 500, RoundTo(Percentile(plays, 75) + 500 * std::max(1LL, t.moves - tidyNeed), 50));
    return t;
}

// ---- hand-made levels ------------------------------------------------------------------------

int ColourOfLetter(char c) {
    // The numbers are the colour ids of the level format. Only capitals count, and -1 tells
    // ParseCellToken to try its other meanings.
    switch (c) {
        case 'R': return 0;
        case 'G': return 1;
        case 'B': return 2;
        case 'O': return 3;
        case 'P': return 4;
        case 'S': return 5;
        case 'Y': return 6;
        default: return -1;
    }
}

// Only spaces separate tokens, and runs of them count as one, so a row may be indented freely. The
// views point into the given line, which has to outlive them.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// The pointer refers into the list that HandMadeLevels gives, so it is good only while that list
// lives. Null means the level has to be generated.
const HandMadeLevel* FindHandMade(LevelSet set, int number) {
    for (const auto& h : HandMadeLevels())
        if (h.set == set && h.number == number) return &h;
    return nullptr;
}

// Leaves moves, stars and difficulty code to GenerateLevel. The palette is taken as written rather
// than collected from the board. A bad board token becomes an empty cell, which keeps the later
// cells in their columns, while a bad launcher token is dropped.
LevelConfig BuildHandMade(const HandMadeLevel& h) {
    LevelConfig level;
    level.LevelNumber = h.number;
    level.NumColl = h.numColl;
    level.NumRow = static_cast<int>(h.rows.size());
    for (std::size_t r = 0; r < h.rows.size(); ++r) {
        game::LevelRowInfo row;
        for (auto token : Tokens(h.rows[r])) {
            BallInfo cell;
            if (!ParseCellToken(token, cell)) cell = BallInfo::Empty();  // the checker names the row
            row.Cells.push_back(cell);
        }
        level.LevelRowInfo.push_back(std::move(row));
    }
    for (auto token : Tokens(h.startBalls)) {
        BallInfo ball;
        if (ParseCellToken(token, ball)) level.StartBalls.push_back(ball);
    }
    level.Colors = h.colours;
    return level;
}

// The matchable colours on the board, in order of first appearance.
std::vector<int> ColoursOnBoard(const LevelConfig& level, const BallConfig& catalogue) {
    // The set answers whether a colour was seen, and the vector keeps the order, which a set alone
    // would lose.
    std::set<int> seen;
    std::vector<int> out;
    auto add = [&](int c) {
        if (c >= 0 && c < kPlainColourCount && seen.insert(c).second) out.push_back(c);
    };
    for (int r = 0; r < level.NumRow; ++r)
        for (int c = 0; c < level.CellsInRow(r); ++c) {
            const BallInfo cell = level.CellAt(r, c);
            const DecodedCell d = DecodeCell(cell);
            // Both halves of a fixed two-colour ball count without a look-up. Random shapes add
            // nothing, as their colour is drawn from this very palette.
            if (d.Shape == CellShape::Double) {
                add(d.Colour1);
                add(d.Colour2);
            } else if (d.Shape == CellShape::Single) {
                // The look-up keeps colourless kinds out: their C is 0, or a number of hits for
                // wood, and must not pass for a colour. A kind the catalogue lacks is passed over.
                const BallConfigItem* item = catalogue.GetBall(cell.T, cell.C);
                if (item && item->IsMatchedBall) add(cell.C);
            }
        }
    return out;
}

}  // namespace

// ---- public ----------------------------------------------------------------------------------

bool ParseCellToken(std::string_view t, BallInfo& out) {
    // Each success assigns out and returns true through the comma operator; a token that is not
    // understood leaves out untouched.
    if (t == ".") return out = BallInfo::Empty(), true;
    if (t == "?") return out = {kRandomColourCode, BallKind::Plain}, true;
    if (t == "?d") return out = {kRandomColourCode, BallKind::RandomDouble}, true;
    if (t.size() == 1) {
        // Colours are tried before kinds, so a new one-letter kind must not reuse one of the seven
        // colour letters. Case matters: k is a hidden ghost black hole, K a cloud.
        if (const int c = ColourOfLetter(t[0]); c >= 0) return out = {c, BallKind::Plain}, true;
        switch (t[0]) {
            case 'M': return out = {kColourlessCode, BallKind::Metal}, true;
            case 'F': return out = {kColourlessCode, BallKind::Frozen}, true;
            case 'H': return out = {kColourlessCode, BallKind::BlackHole}, true;
            case 'X': return out = {kColourlessCode, BallKind::Morph}, true;
            case 'K': return out = {kColourlessCode, BallKind::Cloud}, true;
            case 'A': return out = {kColourlessCode, BallKind::Paint}, true;
            case 'j': return out = {kColourlessCode, BallKind::GhostHoleShown}, true;
            case 'k': return out = {kColourlessCode, BallKind::GhostHoleHidden}, true;
            default: return false;
        }
    }
    // Must come before the general two-letter case, which expects a colour letter second and would
    // refuse the digit. W2 breaks on its third hit.
    if (t.size() == 2 && t[0] == 'W' && t[1] >= '0' && t[1] <= '3') return out = {t[1] - '0', BallKind::Wood}, true;
    if (t.size() == 2) {
        // The second letter is the colour and the first the kind: cB is a blue chain ball and hB a
        // blue ghost hidden at the start.
        const int c = ColourOfLetter(t[1]);
        if (c < 0) return false;
        switch (t[0]) {
            case 'c': return out = {c, BallKind::Chain}, true;
            case 'q': return out = {c, BallKind::Question}, true;
            case 'g': return out = {c, BallKind::GhostShown}, true;
            case 'h': return out = {c, BallKind::GhostHidden}, true;
            case '+': return out = {c, BallKind::PlusMoves}, true;
            case '-': return out = {c, BallKind::MinusMoves}, true;
            default: return false;
        }
    }
    if (t.size() == 3 && t[0] == 'd') {
        const int a = ColourOfLetter(t[1]), b = ColourOfLetter(t[2]);
        // Red is refused as the first colour together with unknown letters, because its digit
        // would vanish: dGR gives 10, but dRG would give 1, a plain green ball. Equal colours pass
        // here and are left to the checker.
        if (a < 1 || b < 0) return false;
        return out = {a * 10 + b, BallKind::Plain}, true;
    }
    return false;
}

const std::vector<KindIntroduction>& KindIntroductions() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // good. The order is that of kStarts.
    static const std::vector<KindIntroduction> list = [] {
        std::vector<KindIntroduction> out;
        for (const auto& s : kStarts) {
            KindIntroduction k;
            k.level = s.level;
            k.card = s.card;
            k.kind = s.kind;
            switch (s.feature) {
                case kMetal: k.cells = {{0, BallKind::Metal}}; break;
                case kFrozen: k.cells = {{0, BallKind::Frozen}}; break;
                case kRandomColour: k.cells = {{99, BallKind::Plain}, {99, BallKind::RandomNoGrow}}; break;
                case kBlackHole: k.cells = {{0, BallKind::BlackHole}}; break;
                case kMorph: k.cells = {{0, BallKind::Morph}}; break;
                case kChain: k.cells = {{2, BallKind::Chain}, {99, BallKind::Chain}}; break;
                case kGhost: k.cells = {{1, BallKind::GhostShown}, {1, BallKind::GhostHidden}}; break;
                case kCloud: k.cells = {{0, BallKind::Cloud}}; break;
                case kWood: k.cells = {{0, BallKind::Wood}, {2, BallKind::Wood}}; break;
                case kGhostHole: k.cells = {{0, BallKind::GhostHoleShown}, {0, BallKind::GhostHoleHidden}}; break;
                case kQuestion: k.cells = {{3, BallKind::Question}}; break;
                case kMinusMove: k.cells = {{4, BallKind::MinusMoves}}; break;
                case kPlusMove: k.cells = {{5, BallKind::PlusMoves}}; break;
                // 20 is blue first and red second, the one order in which red can be written.
                case kDuo: k.cells = {{20, BallKind::Plain}, {99, BallKind::RandomDouble}}; break;
                case kPaint: k.cells = {{0, BallKind::Paint}}; break;
                case kFeatureCount: break;
            }
            out.push_back(std::move(k));
        }
        return out;
    }();
    return list;
}

// Returns a level in any case, even when no attempt plays well, so callers have to check the
// result as WriteGeneratedLevels does. stats may be null.
LevelConfig GenerateLevel(LevelSet set, int number, const BallConfig& catalogue, GenerationStats* stats) {
    if (const HandMadeLevel* h = FindHandMade(set, number)) {
        LevelConfig level = BuildHandMade(*h);
        const int difficulty = set == LevelSet::Main ? Difficulty(number) : 0;
        // Hand-made levels are played once, without retries, and get the generous teaching
        // allowance whatever their number.
        const Tuning t = Tune(level, catalogue, difficulty, h->fixedMoves, true, Seed(set, number, 0, 2));
        level.d = 0;
        level.MoveLeft = t.moves > 0 ? t.moves : 30;
        level.NumStar1 = t.star1 > 0 ? t.star1 : 100;
        level.NumStar2 = t.star2 > 0 ? t.star2 : 300;
        level.NumStar3 = t.star3 > 0 ? t.star3 : 600;
        if (stats) *stats = {1, t.wins, t.runs, difficulty};
        return level;
    }
    constexpr int kAttempts = 8;
    LevelConfig best;
    Tuning bestTuning;
    Plan bestPlan;
    int bestShortfall = 1 << 30;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const Plan plan = MakePlan(set, number, attempt);
        engine::RandomStream rng(Seed(set, number, attempt, 3));
        Layout layout = MakeMask(plan, rng);
        // The last attempt goes on in spite of being small, so that the loop does not run out
        // without a candidate for this reason.
        if (layout.Cells().size() < 12 && attempt + 1 < kAttempts) continue;
        // The trim can take away a cloud that held balls further up, so the pruning has to come
        // after it and before the balls are counted.
        layout.TrimTo(kMaxBalls);
        layout.Prune();
        // The demand falls by 4 with each retry, as the plans shrink too: difficulty 60 asks for
        // 50 balls at first and 42 on the third try.
        const int minBalls = set == LevelSet::Main && number <= 10 ? 20 : 30 + plan.difficulty / 3 - 4 * attempt;
        if (static_cast<int>(layout.Cells().size()) < minBalls && attempt + 1 < kAttempts) continue;
        const auto palette = ChoosePalette(plan, rng);
        Colour(layout, plan, palette, rng);
        // Clusters may hold 10 balls on easy levels and 5 from difficulty 75 up; at 45 the limit
        // is 7.
        LimitGroups(layout, palette, plan.colouring == kClusters ? Clamp(10 - plan.difficulty / 15, 5, 10) : 12, rng);
        for (const auto& [feature, count] : plan.features)
            if (!(feature == kCloud && plan.pattern == kIslands))  // the islands carry their clouds
                PlaceFeature(layout, feature, count, palette, rng);
        LevelConfig level = layout.ToLevel(number);
        level.d = plan.d;
        // Collected from the finished board, since special kinds may have replaced the last ball
        // of a colour. It has to be set before Tune, whose plays draw random colours from it.
        level.Colors = ColoursOnBoard(level, catalogue);
        if (level.Colors.empty()) continue;
        // Random colours draw from the palette, which holds the colours on the board.
        const Tuning t = Tune(level, catalogue, plan.difficulty, plan.fixedMoves, number <= 10 && set == LevelSet::Main,
                              Seed(set, number, attempt, 2));
        // Counts the tries made, which can be more than the number of the attempt finally kept.
        if (stats) stats->attempts = attempt + 1;
        // Enough of the model's plays must win within the budget: nearly all on easy levels,
        // about half on the hardest.
        const int required = Clamp(90 - plan.difficulty * 40 / 100, 50, 90);
        // Missing win percentage, plus 3 for each move beyond 48. At difficulty 50, where 70
        // percent is required, 12 wins of 20 give 10, and a budget of 50 moves adds 6, so 16 in
        // all. The 1000 ranks a layout without wins behind nearly any other.
        const int shortfall = std::max(0, required * t.runs - t.wins * 100) / std::max(1, t.runs) +
                              (plan.fixedMoves > 0 ? 0 : 3 * std::max(0, t.moves - kLongLevel)) + (t.wins == 0 ? 1000 : 0);
        const bool fits = t.playable && shortfall == 0;
        // Without a good fit, keep the layout that came nearest.
        if (fits || best.LevelRowInfo.empty() || shortfall < bestShortfall) {
            bestShortfall = shortfall;
            best = level;
            bestTuning = t;
            bestPlan = plan;
        }
        if (fits) break;
    }
    // Tune leaves zeros when nothing won, and zeros would fail the checker; these rising defaults
    // fill in.
    best.MoveLeft = bestTuning.moves > 0 ? bestTuning.moves : 40;
    best.NumStar1 = bestTuning.star1 > 0 ? bestTuning.star1 : 200;
    best.NumStar2 = bestTuning.star2 > 0 ? bestTuning.star2 : 800;
    best.NumStar3 = bestTuning.star3 > 0 ? bestTuning.star3 : 2000;
    if (stats) {
        // These describe the layout that was kept, not the last one tried.
        stats->winsOfRuns = bestTuning.wins;
        stats->runs = bestTuning.runs;
        stats->difficulty = bestPlan.difficulty;
    }
    return best;
}

std::string LevelAssetText(const LevelConfig& level) { return engine::ToJson(level) + "\n"; }

std::string BallCatalogueAssetText(const BallConfig& catalogue) {
    // This text becomes data in the asset, so a change to the kind codes or colour ids has to be
    // repeated here.
    static const char* about[] = {
        "The ball catalogue: every ball kind, keyed by (C, T) of a level cell; a look-up takes the first match.",
        "Position 0 is the yellow plain ball and positions 1..6 the plain balls of colours 0..5 (the win sequence launches them by position).",
        "For every colour the first item with that C is its plain ball (launcher balls take it).",
        "Colour ids: 0 red, 1 green, 2 blue, 3 orange, 4 pink, 5 sky, 6 yellow. Colourless kinds use C 0; C 99 is a colour drawn at the start.",
        "Kind codes T: 0 plain, 1 metal (never pops, falls when nothing holds it), 2 morph, 3 black hole, 4 question,",
        "5 thunder booster ball, 6 frozen (breaks when a shot lands beside it), 7 bomb booster ball, 8 rainbow booster ball,",
        "9 cloud (holds balls like the top row), 10 wood (C = hits it takes before the one that breaks it), 11 random two-colour (C 99),",
        "12 laser booster ball, 13 chain, 14 paint (breaks when a shot lands beside it, repaints its plain neighbours),",
        "20/21 ghost shown/hidden at the start, 30/31 ghost black hole shown/hidden, 60 +2 moves, 61 -2 moves, 62 random colour without grow-in.",
        "Two-colour balls are written C = 10 x first colour + second colour with the kind (first colour, T); their halves use the plain balls' HalfSprite.",
        "Template names the ball template the board spawns; Color and MainColor are #RRGGBB(AA) texts for the aim dots and the pop tint.",
    };
    // The outer JSON is put together by hand so that each ball gets a line of its own. Strings and
    // balls still go through the JSON writer, which does the escaping.
    std::string text = "{\"About\":[\n";
    for (std::size_t i = 0; i < std::size(about); ++i) {
        text += engine::ToJsonValue(std::string(about[i])).dump();
        // JSON allows no comma after the last element.
        text += i + 1 < std::size(about) ? ",\n" : "\n";
    }
    text += "],\n\"Balls\":[\n";
    for (std::size_t i = 0; i < catalogue.Balls.size(); ++i) {
        text += engine::ToJson(catalogue.Balls[i]);
        text += i + 1 < catalogue.Balls.size() ? ",\n" : "\n";
    }
    text += "]}\n";
    return text;
}

// One failing level does not stop the rest; its problems are collected and the next number
// follows. Only a folder that cannot be made ends the run at once.
WriteReport WriteGeneratedLevels(const std::filesystem::path& resourcesRoot, LevelSet set,
                                 const std::vector<int>& numbers, const BallConfig& catalogue) {
    WriteReport report;
    const std::string_view folder = set == LevelSet::Main ? kLevelsFolder : kLevelsSubscriptionFolder;
    const std::filesystem::path dir = resourcesRoot / std::string(folder);
    std::error_code ec;
    // The error_code form does not throw, and a folder that already exists is no error.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        report.problems.push_back(fmt::format("{}: cannot create the folder ({})", dir.string(), ec.message()));
        return report;
    }
    for (int number : numbers) {
        GenerationStats stats;
        const LevelConfig level = GenerateLevel(set, number, catalogue, &stats);
        const std::string name = LevelAssetPath(folder, number);
        auto problems = CheckLevelConfig(level, name, catalogue);
        // Nothing is written for a level that fails, so a file from an earlier run stays as it
        // was.
        if (!problems.empty()) {
            for (auto& p : problems) report.problems.push_back(std::move(p));
            continue;
        }
        const std::filesystem::path file = dir / fmt::format("Level{}.json", number);
        {
            // Binary mode keeps the line ends the same on all platforms.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << LevelAssetText(level);
            if (!out) {
                report.problems.push_back(fmt::format("{}: cannot be written", file.string()));
                continue;
            }
        }
        ++report.written;
        report.difficultyCodes.push_back(level.d);
        int balls = 0;
        std::map<int, int> kinds;
        for (int r = 0; r < level.NumRow; ++r)
            for (int c = 0; c < level.CellsInRow(r); ++c) {
                const BallInfo cell = level.CellAt(r, c);
                if (cell.C < 0) continue;
                ++balls;
                // 1000 is a stand-alone key for fixed two-colour balls, whose T is often 0: C 35
                // counts as duo, while C 99 counts under its T. As the largest key it is listed
                // last.
                if (cell.T != BallKind::Plain || cell.C >= 10) ++kinds[cell.C >= 10 && cell.C != 99 ? 1000 : cell.T];
            }
        std::string kindText;
        // Gives text such as " T1x4 duox2"; it is empty for a board of plain colours.
        for (const auto& [t, n] : kinds) kindText += fmt::format(" {}x{}", t == 1000 ? std::string("duo") : fmt::format("T{}", t), n);
        report.lines.push_back(fmt::format("{:<26} D{:>3} d{} {}x{:<2} balls {:>3} colours {} moves {:>2} stars {}/{}/{} wins {}/{} tries {}{}",
                                           name, stats.difficulty, level.d, level.NumColl, level.NumRow, balls,
                                           level.Colors.size(), level.MoveLeft, level.NumStar1, level.NumStar2,
                                           level.NumStar3, stats.winsOfRuns, stats.runs, stats.attempts, kindText));
    }
    return report;
}

}  // namespace game
