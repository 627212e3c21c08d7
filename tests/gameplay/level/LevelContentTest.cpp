// The level content: the checker over every committed asset and over broken fixtures, the
// catalogue checks, the generator's determinism, where the special kinds first appear, and the
// model player used to tune the levels.

#include "gameplay/level/BallConfig.h"
#include "gameplay/level/LevelChecker.h"
#include "gameplay/level/LevelConfig.h"
#include "gameplay/level/LevelGenerator.h"
#include "gameplay/level/LevelSimulator.h"

#include "engine/assets/Resources.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

namespace game {
namespace {

// Checks level data as stored assets, as generator output and as play by the simulator. Broken
// fixture texts and damaged catalogues are fed to the checker, and each must produce a message
// holding a known fragment. Tests that load assets use a fixture that points the shared resource
// root at the source tree, while the rest build the default catalogue and work on text, temporary
// folders or levels made in memory. Generated files are compared byte for byte, and simulated
// games against scores worked out by hand.
const std::filesystem::path kFixtures = std::filesystem::path(ZEP_SOURCE_DIR) / "tests/gameplay/level/fixtures";

class LevelContentFiles : public ::testing::Test {
protected:
    void SetUp() override { engine::Resources::SetRoot(std::filesystem::path(ZEP_SOURCE_DIR) / "resources"); }
    // The root is shared by the whole process, so it is reset and does not carry over into tests
    // that never set it.
    void TearDown() override { engine::Resources::SetRoot({}); }
};

// Every line ends in a newline, so a searched fragment cannot match across the end of one problem
// and the start of the next.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

TEST_F(LevelContentFiles, EveryCommittedAssetPassesTheChecker) {
    const LevelSetReport report = CheckAllLevelAssets();
    EXPECT_TRUE(report.problems.empty()) << Joined(report.problems);
    // An empty problem list would also come from a run that found no levels, so the number checked
    // has a floor.
    EXPECT_GE(report.levelsChecked, kLevelCount + kSubscriptionLevelCount);
}

TEST_F(LevelContentFiles, TheWeekdayChallengeFindsEveryDifficultyAmongTheFirst500Levels) {
    // Tier 2 draws codes 1, 2, 4, 3, 5; every tier needs distinct levels per slot.
    std::array<int, 6> byCode{};
    for (int n = 1; n <= 500; ++n) {
        const auto level = LoadLevel(LevelAssetPath(kLevelsFolder, n));
        ASSERT_TRUE(level.has_value()) << n;
        // The difficulty code is the index itself; slot 0 exists only so that codes 1 to 5 need no
        // shifting.
        ++byCode[static_cast<std::size_t>(level->d)];
    }
    // Five codes at 20 levels each claim at least 100 of the 500; the rest may fall anywhere.
    for (int code = 1; code <= 5; ++code) EXPECT_GE(byCode[static_cast<std::size_t>(code)], 20) << "difficulty " << code;
}

// The checker's message and the loader's verdict are separate expectations. A level with no moves
// is reported yet still loads, while one with a short row is reported and refused.
struct FixtureCase {
    const char* file;
    const char* fragment;  // empty: the fixture passes
    bool loads;            // whether the level loader accepts it
};

TEST(LevelChecker, RejectsEachBrokenFixtureWithAClearMessage) {
    const BallConfig catalogue = MakeDefaultBallConfig();
    const FixtureCase cases[] = {
        {"good", "", true},
        {"unknown_kind", "row 1 cell 0 uses the kind (5, 77), which the ball catalogue lacks", true},
        {"floating", "1 ball(s) hang from nothing at the start (the first at row 3 column 1)", true},
        {"hidden_ghost_holds", "hang from nothing", true},
        {"short_row", "row 2 holds 2 cells, the layout reads 3", false},
        {"missing_rows", "NumRow is 5 but only 3 rows are stored", false},
        {"palette", "colour 1 is on the board but not in the palette", true},
        {"stars_order", "NumStar2 (80) is not above NumStar1 (100)", true},
        {"stars_unreachable", "NumStar3 (900000000) cannot be reached", true},
        {"no_moves", "MoveLeft is 0", true},
        {"bad_type", "\"MoveLeft\" is string, not an integer", false},
        {"bad_cell", "row 1 cell 0 has \"C\" string, not an integer", false},
        {"ignored_cell", "row 1 cell 2 holds a ball, but the layout reads only 2 cells", true},
        {"two_colour_same", "two-colour ball with colour 2 twice", true},
        {"random_duo_one_colour", "fewer than two colours", true},
        {"unknown_key", "unknown key \"Moves\"", true},
        {"difficulty_code", "difficulty d is 9", true},
        {"empty_not_normal", "written (-1, 0), not (-1, -1)", true},
        {"start_ball_palette", "start ball 0 has colour 3, which is not in the palette", true},
        {"Level7", "LevelNumber is 8, but the asset's name says 7", true},
        {"malformed", "malformed JSON", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string text = testsupport::ReadFileBytes(kFixtures / (std::string(c.file) + ".json"));
        // Stops at a fixture that is missing or blank, which would otherwise be reported as a
        // wrong checker message.
        ASSERT_FALSE(text.empty());
        // The name is part of the input as well as the message prefix: the Level7 case fails only
        // because its name and its stored number disagree.
        const std::string name = std::string("fixtures/") + c.file;
        const auto problems = CheckLevelText(text, name, catalogue);
        if (*c.fragment == '\0') {
            EXPECT_TRUE(problems.empty()) << Joined(problems);
        } else {
            ASSERT_FALSE(problems.empty());
            const std::string all = Joined(problems);
            EXPECT_NE(all.find(name + ": "), std::string::npos) << "each line names the file: " << all;
            EXPECT_NE(all.find(c.fragment), std::string::npos) << all;
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test on every line, stricter than the search above.
            for (const auto& line : problems) EXPECT_EQ(line.rfind(name + ": ", 0), 0u) << line;
        }
        // Stays in scope to the end of the pass, so it covers the load below, which is expected to
        // fail for some fixtures.
        engine::LogCapture quiet;
        LevelConfig level;
        // Run for every fixture, including those the checker reports, to pin which faults also
        // stop a level from loading.
        EXPECT_EQ(ReadLevelText(text, name, level), c.loads);
    }
}

TEST(LevelChecker, ChecksTheCatalogue) {
    const BallConfig good = MakeDefaultBallConfig();
    // The undamaged catalogue must give no problems, or a fragment found below might not come from
    // the damage.
    EXPECT_TRUE(CheckBallConfig(good, "cat").empty()) << Joined(CheckBallConfig(good, "cat"));

    struct Broken {
        const char* what;
        // A plain function pointer, so the lambdas capture nothing and can change only the
        // catalogue they are handed.
        void (*damage)(BallConfig&);
        const char* fragment;
    };
    const Broken cases[] = {
        {"a repeated pair", [](BallConfig& b) { b.Balls.push_back(b.Balls[3]); }, "repeats a pair"},
        {"a non-plain ball among positions 1..6",
         [](BallConfig& b) { std::swap(b.Balls[3], b.Balls.back()); }, "position 3 must hold a plain ball"},
        {"a kind before its colour's plain ball",
         [](BallConfig& b) { b.Balls.insert(b.Balls.begin() + 1, *b.GetBall(BallKind::Chain, 2)); }, "first item with C 2"},
        {"a matched and hit-destroyable kind",
         [](BallConfig& b) { b.Balls[10].IsShootCanDestroy = true; }, "both matchable and broken by shots"},
        {"no laser ball",
         [](BallConfig& b) {
             // Removes every laser ball, so no second entry of that kind can satisfy the check.
             std::erase_if(b.Balls, [](const BallConfigItem& i) { return i.T == BallKind::LaserBooster; });
         },
         "no booster ball of kind 12"},
        {"an unknown template", [](BallConfig& b) { b.Balls[20].Template = "Balll"; }, "unknown template 'Balll'"},
        {"a bad colour", [](BallConfig& b) { b.Balls[8].MainColor = "red"; }, "unreadable MainColor 'red'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case damages its own copy; otherwise the faults would pile up and one case could
        // pass on another's message.
        BallConfig broken = good;
        c.damage(broken);
        const std::string all = Joined(CheckBallConfig(broken, "cat"));
        EXPECT_NE(all.find(c.fragment), std::string::npos) << all;
    }
}

TEST(LevelChecker, UpperBoundCoversEveryBallAndMove) {
    const BallConfig catalogue = MakeDefaultBallConfig();
    LevelConfig level;
    level.NumRow = 1;
    level.NumColl = 3;
    level.MoveLeft = 2;
    // The third cell is empty and adds nothing to the bound.
    level.LevelRowInfo = {{{{0, 0}, {0, 0}, {-1, -1}}}};
    // Two plain balls (score 10, drop 20) over 2 moves: (10 + 20) x 2 each, 2 x 40 x 2 drop bonus
    // each, 2 shots of the best matchable score (15) x 2, and 500 per move.
    EXPECT_EQ(ScoreUpperBound(level, catalogue), 2 * 30 * 2 + 2 * 40 * 2 + 2 * 15 * 2 + 500 * 2);
    level.LevelRowInfo[0].Cells[2] = {1, BallKind::PlusMoves};  // +2 moves: 4 moves in all
    // The four moves alone give 2000; the bound must exceed that, because the balls and shots add
    // their own points.
    EXPECT_GT(ScoreUpperBound(level, catalogue), 500 * 4);
}

TEST(LevelGeneratorTest, TwoRunsWriteTheSameBytes) {
    const BallConfig catalogue = MakeDefaultBallConfig();
    // Six main levels and two subscription levels make the eight files each run must report as
    // written.
    const std::vector<int> main = {1, 2, 11, 57, 333, 1000};
    const std::vector<int> subscription = {1, 9};
    testsupport::TempDir first, second;
    // Both folders get the same calls in the same order, so any difference comes from the
    // generator and not from its input.
    for (const auto* dir : {&first, &second}) {
        const auto a = WriteGeneratedLevels(dir->Path(), LevelSet::Main, main, catalogue);
        const auto b = WriteGeneratedLevels(dir->Path(), LevelSet::Subscription, subscription, catalogue);
        EXPECT_TRUE(a.problems.empty()) << Joined(a.problems);
        EXPECT_TRUE(b.problems.empty()) << Joined(b.problems);
        EXPECT_EQ(a.written + b.written, 8);
    }
    auto compare = [&](std::string_view folder, int n) {
        const std::string rel = LevelAssetPath(folder, n) + ".json";
        const std::string one = testsupport::ReadFileBytes(first / rel), two = testsupport::ReadFileBytes(second / rel);
        // Two unreadable files would both read as empty and compare equal, so an empty one is
        // refused first.
        ASSERT_FALSE(one.empty()) << rel;
        EXPECT_EQ(one, two) << rel;
        EXPECT_EQ(std::count(one.begin(), one.end(), '\n'), 1) << "one line per level";
        EXPECT_LT(one.size(), 8000u) << "a level is a few kilobytes";
        // The bytes are checked again as read back from disk, not just as the writer reported
        // them.
        EXPECT_TRUE(CheckLevelText(one, LevelAssetPath(folder, n), catalogue).empty());
    };
    for (int n : main) compare(kLevelsFolder, n);
    for (int n : subscription) compare(kLevelsSubscriptionFolder, n);
}

TEST(LevelGeneratorTest, HandMadeLayoutsParse) {
    for (const auto& h : HandMadeLevels()) {
        SCOPED_TRACE(h.number);
        for (std::size_t r = 0; r < h.rows.size(); ++r) {
            // Tokens are counted by hand, because the number in a row is itself under test.
            int tokens = 0;
            std::size_t i = 0;
            const std::string& line = h.rows[r];
            while (i < line.size()) {
                while (i < line.size() && line[i] == ' ') ++i;
                const std::size_t start = i;
                while (i < line.size() && line[i] != ' ') ++i;
                // Trailing spaces leave an empty token at the end of the line; it is skipped and
                // the outer loop then ends.
                if (i == start) continue;
                BallInfo cell;
                EXPECT_TRUE(ParseCellToken(std::string_view(line).substr(start, i - start), cell)) << line;
                ++tokens;
            }
            // Rows are staggered: counted from 0, odd rows hold one cell fewer, so a width of 11
            // gives 11, 10, 11 and so on.
            EXPECT_EQ(tokens, (r & 1) ? h.numColl - 1 : h.numColl) << "row " << r << " of level " << h.number;
        }
    }
    BallInfo cell;
    EXPECT_TRUE(ParseCellToken("dBR", cell));
    // The first colour is the tens digit and the second the units: blue 2 and red 0 give 20. Red
    // first would give 02, which is below 10, where two-colour codes start, and so could not be
    // told from a plain colour.
    EXPECT_EQ(cell, (BallInfo{20, 0}));
    EXPECT_FALSE(ParseCellToken("dRB", cell)) << "red cannot be a first colour";
    EXPECT_TRUE(ParseCellToken("W2", cell));
    EXPECT_EQ(cell, (BallInfo{2, BallKind::Wood}));
    EXPECT_FALSE(ParseCellToken("Z", cell));
}

// Whether a level uses one of the given cells' kinds (by T, and by the two-colour C range for
// two-colour balls).
bool UsesKind(const LevelConfig& level, const std::vector<BallInfo>& kinds) {
    for (int r = 0; r < level.NumRow; ++r)
        for (int c = 0; c < level.CellsInRow(r); ++c) {
            const BallInfo cell = level.CellAt(r, c);
            // A negative colour marks an empty cell.
            if (cell.C < 0) continue;
            for (const BallInfo& k : kinds) {
                // Two-colour codes start at 10, and the random-colour code is kept out of that
                // range test because it marks a different thing.
                const bool twoColour = k.C >= 10 && k.C != kRandomColourCode;
                // For a two-colour entry any two-colour cell counts, whatever its pair. Otherwise
                // the kind must match, and an entry with a random colour also needs the cell's
                // colour to be random.
                if (twoColour ? (cell.C >= 10 && cell.C != kRandomColourCode) : (cell.T == k.T && (k.C != kRandomColourCode || cell.C == kRandomColourCode)))
                    return true;
            }
        }
    return false;
}

TEST_F(LevelContentFiles, SpecialKindsFirstAppearWhereTheirCardsIntroduceThem) {
    // All levels are loaded once up front, since every introduction below scans the whole list.
    // Level n is at index n - 1.
    std::vector<LevelConfig> levels;
    for (int n = 1; n <= kLevelCount; ++n) {
        auto level = LoadLevel(LevelAssetPath(kLevelsFolder, n));
        ASSERT_TRUE(level.has_value()) << n;
        levels.push_back(std::move(*level));
    }
    const std::set<std::string_view> cards = {"MetalBubble", "Frozen",     "BlackHold",  "Morph Ball",
                                              "Ghost Ball",  "Cloud Ball", "Wood Ball",  "BlackHold2",
                                              "Minus Move",  "Add Move",   "Duo Colour", "Paint Ball"};
    std::set<std::string_view> seenCards;
    for (const auto& intro : KindIntroductions()) {
        SCOPED_TRACE(intro.kind);
        // A kind without a card still has its levels checked; it is only left out of the
        // comparison of cards.
        if (!intro.card.empty()) seenCards.insert(intro.card);
        // Guards the index on the next check, which subtracts one from the level.
        ASSERT_GE(intro.level, 1);
        EXPECT_TRUE(UsesKind(levels[static_cast<std::size_t>(intro.level - 1)], intro.cells)) << "level " << intro.level;
        for (int n = 1; n < intro.level; ++n)
            EXPECT_FALSE(UsesKind(levels[static_cast<std::size_t>(n - 1)], intro.cells)) << "level " << n << " is too early";
        int later = 0;
        // Each level that uses the kind adds one, however many such balls it holds.
        for (int n = intro.level + 1; n <= kLevelCount; ++n) later += UsesKind(levels[static_cast<std::size_t>(n - 1)], intro.cells);
        EXPECT_GE(later, 20) << "the kind comes back after its first level";
    }
    // Equality works both ways: a card that no kind introduces fails, and so does a card not in
    // the list.
    EXPECT_EQ(seenCards, cards);
}

TEST(LevelSimulatorTest, IsDeterministicAndPlaysTheShowcaseClears) {
    const BallConfig catalogue = MakeDefaultBallConfig();
    const LevelConfig oneShot = GenerateLevel(LevelSet::Subscription, 10, catalogue);
    SimulationOptions o;
    // With no mistakes and no aiming error, the shot counts below can be exact.
    o.mistakePercent = 0;
    o.aimErrorPercent = 0;
    const SimulationResult r = SimulateLevel(oneShot, catalogue, o);
    EXPECT_TRUE(r.won);
    EXPECT_EQ(r.shots, 1) << "one green shot clears the showcase's second level";
    EXPECT_GT(r.dropped, 20);

    const LevelConfig blocks = GenerateLevel(LevelSet::Subscription, 9, catalogue);
    const SimulationResult b = SimulateLevel(blocks, catalogue, o);
    EXPECT_TRUE(b.won);
    EXPECT_EQ(b.shots, 3) << "three scripted shots clear the three blocks";

    const LevelConfig level = GenerateLevel(LevelSet::Main, 250, catalogue);
    SimulationOptions s;
    // The mistake and aim settings keep their defaults here, so the two runs are tied together by
    // the seed.
    s.seed = 99;
    const SimulationResult x = SimulateLevel(level, catalogue, s), y = SimulateLevel(level, catalogue, s);
    EXPECT_EQ(x.shots, y.shots);
    EXPECT_EQ(x.score, y.score);
    EXPECT_EQ(x.won, y.won);
}

TEST(LevelSimulatorTest, ScoresLikeTheGame) {
    const BallConfig catalogue = MakeDefaultBallConfig();
    // Two reds in the top row and a scripted red: the shot joins them, three pops at match
    // combo 1 score 3 x 10, and the board is empty.
    LevelConfig level;
    // A level built field by field; whatever is not set, the move count included, keeps its
    // default.
    level.NumRow = 1;
    level.NumColl = 3;
    level.LevelRowInfo = {{{{0, 0}, {0, 0}, {-1, -1}}}};
    level.StartBalls = {{0, 0}};
    level.Colors = {0};
    SimulationOptions o;
    o.mistakePercent = 0;
    o.aimErrorPercent = 0;
    const SimulationResult r = SimulateLevel(level, catalogue, o);
    EXPECT_TRUE(r.won);
    EXPECT_EQ(r.shots, 1);
    EXPECT_EQ(r.score, 30);

    // A red pair holding a blue: clearing the reds drops the blue (drop 20 + 1 x 1 x 40).
    LevelConfig drop;
    drop.NumRow = 2;
    drop.NumColl = 3;
    // With three columns the second row has two cells. Its only ball hangs from the reds, so it
    // falls when they pop instead of needing a shot of its own.
    drop.LevelRowInfo = {{{{0, 0}, {0, 0}, {-1, -1}}}, {{{2, 0}, {-1, -1}}}};
    drop.StartBalls = {{0, 0}};
    drop.Colors = {0, 2};
    const SimulationResult d = SimulateLevel(drop, catalogue, o);
    EXPECT_TRUE(d.won);
    EXPECT_EQ(d.shots, 1);
    EXPECT_EQ(d.score, 30 + 20 + 40);
}

}  // namespace
}  // namespace game
