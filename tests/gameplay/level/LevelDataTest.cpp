// Level data: cell decoding, the palette draw, the editing operations, loading level and catalogue
// assets (good and broken).

#include "gameplay/level/BallConfig.h"
#include "gameplay/level/LevelConfig.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace game {
namespace {

// Points the resources root at the committed assets for the test's lifetime.
class LevelAssetFiles : public ::testing::Test {
protected:
    // Asset names such as "Levels/Level1" are resolved against this root, so the tests read the
    // committed files whatever the working directory is.
    void SetUp() override { engine::Resources::SetRoot(std::filesystem::path(ZEP_SOURCE_DIR) / "resources"); }
    // The root is shared by the whole process, so it goes back to an empty path; otherwise a later
    // test would still read the committed assets.
    void TearDown() override { engine::Resources::SetRoot({}); }
};

// One row: the stored pair (C, T) and the fields the decoder must derive from it. -1 in a colour
// field means that the shape has no fixed colour.
struct DecodeCase {
    int C, T;
    CellShape shape;
    // A single keeps its own C here, a double takes its first colour digit, and a random cell
    // keeps 99.
    int lookupC;
    int colour1, colour2;
    bool doubleTemplate, growIn;
};

// The value of C picks the shape: negative is empty, 0 to 9 a single, 10 to 98 a double read as
// two digits (57 gives 5 and 7). 99 is random, and there T decides between a random double, a
// random ball that grows in and one that does not. From 100 up only the two leading digits count:
// 123 gives 1 and 2, 4567 gives 4 and 5.
TEST(LevelCellDecode, DecodesEveryColourCodeRange) {
    const DecodeCase cases[] = {
        {-1, -1, CellShape::Empty, -1, -1, -1, false, false},
        {-7, 3, CellShape::Empty, -1, -1, -1, false, false},
        {0, 0, CellShape::Single, 0, -1, -1, false, false},
        {3, 13, CellShape::Single, 3, -1, -1, false, false},
        {9, 0, CellShape::Single, 9, -1, -1, false, false},  // 0..9 are all single kinds
        {2, 10, CellShape::Single, 2, -1, -1, false, false},  // a wood ball with 2 hits
        {10, 0, CellShape::Double, 1, 1, 0, true, false},
        {57, 0, CellShape::Double, 5, 5, 7, true, false},
        {98, 2, CellShape::Double, 9, 9, 8, true, false},
        {99, 11, CellShape::RandomDouble, 99, -1, -1, true, false},
        {99, 0, CellShape::Random, 99, -1, -1, false, true},
        {99, 62, CellShape::Random, 99, -1, -1, false, false},
        {99, 13, CellShape::Random, 99, -1, -1, false, false},  // a random chain only adds the chain
        {100, 0, CellShape::Double, 1, 1, 0, true, false},
        {123, 0, CellShape::Double, 1, 1, 2, true, false},
        {4567, 0, CellShape::Double, 4, 4, 5, true, false},
    };
    for (const auto& c : cases) {
        // Names the failing row, since every row runs through the same expectations.
        SCOPED_TRACE(testing::Message() << "C " << c.C << " T " << c.T);
        const DecodedCell d = DecodeCell({c.C, c.T});
        EXPECT_EQ(d.Shape, c.shape);
        EXPECT_EQ(d.LookupC, c.lookupC);
        EXPECT_EQ(d.Colour1, c.colour1);
        EXPECT_EQ(d.Colour2, c.colour2);
        EXPECT_EQ(d.UsesDoubleTemplate, c.doubleTemplate);
        EXPECT_EQ(d.GrowIn, c.growIn);
        // What T an empty cell reports is left open on purpose: the row (-7, 3) checks only that
        // the shape and the other fields are the empty ones.
        if (c.shape != CellShape::Empty) {
            EXPECT_EQ(d.T, c.T);
        }
    }
}

// The two hole kinds count as ghosts as well, and the shown and hidden variants of a ghost differ
// only in GhostShownAtStart.
TEST(LevelCellDecode, KindFlagsFollowTheKindCode) {
    struct FlagCase {
        int T;
        bool question, cloud, chain, ghost, shown;
    };
    const FlagCase cases[] = {
        {BallKind::Plain, false, false, false, false, false},
        {BallKind::Question, true, false, false, false, false},
        {BallKind::Cloud, false, true, false, false, false},
        {BallKind::Chain, false, false, true, false, false},
        {BallKind::GhostShown, false, false, false, true, true},
        {BallKind::GhostHidden, false, false, false, true, false},
        {BallKind::GhostHoleShown, false, false, false, true, true},
        {BallKind::GhostHoleHidden, false, false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.T);
        // C stays at 1, a plain single, so any difference between the rows comes from T alone.
        const DecodedCell d = DecodeCell({1, c.T});
        EXPECT_EQ(d.IsQuestion, c.question);
        EXPECT_EQ(d.IsCloud, c.cloud);
        EXPECT_EQ(d.HasChain, c.chain);
        EXPECT_EQ(d.IsGhost, c.ghost);
        EXPECT_EQ(d.GhostShownAtStart, c.shown);
    }
    // An empty cell carries no kind at all, whatever its T.
    const DecodedCell empty = DecodeCell({-1, BallKind::Cloud});
    // The negative C wins over T: a decoder that looked at T first would report a cloud where
    // there is no ball.
    EXPECT_FALSE(empty.IsCloud);
}

// Collects the distinct colours of n draws. The fixed seed makes each run repeat the same
// sequence, and 600 draws over at most six values leave practically no chance of missing one. A
// set drops the frequencies, so how often a colour comes up is not checked.
std::set<int> Draws(const LevelConfig& level, int exclude, int n = 600) {
    engine::RandomStream rng(42);
    std::set<int> seen;
    for (int i = 0; i < n; ++i) seen.insert(level.GetRandomColor(exclude, rng));
    return seen;
}

TEST(LevelRandomColour, FollowsThePaletteAndTheExclusion) {
    LevelConfig level;
    EXPECT_EQ(Draws(level, -1), (std::set<int>{0, 1, 2, 3, 4, 5})) << "no palette: 0..5, never 6";
    // 6 is outside the default range, so excluding it removes nothing.
    EXPECT_EQ(Draws(level, 6), (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Draws(level, 2), (std::set<int>{0, 1, 3, 4, 5}));
    level.Colors = {3};
    EXPECT_EQ(Draws(level, -1), (std::set<int>{3}));
    // Excluding 3 empties the palette {3}. The draw then falls back to the default range without
    // 3, so it neither fails nor returns the excluded colour.
    EXPECT_EQ(Draws(level, 3), (std::set<int>{0, 1, 2, 4, 5})) << "only the excluded colour: any other of 0..5";
    level.Colors = {2, 2, 4};
    // Both copies of 2 have to go; dropping just the first would leave {2, 4} and 2 would still be
    // drawn.
    EXPECT_EQ(Draws(level, 2), (std::set<int>{4}));
    EXPECT_EQ(Draws(level, 7), (std::set<int>{2, 4}));
}

// Follows one marked ball through the insertions and the removal, to show that cells move with
// their row and column and that a bad index changes nothing.
TEST(LevelEditing, KeepsNumCollCellsPerRowAndNeverThrows) {
    LevelConfig level;
    level.NumRow = 0;
    level.InitBoard();
    EXPECT_TRUE(level.LevelRowInfo.empty());
    level.AddColLast();  // no rows: nothing to do
    EXPECT_TRUE(level.LevelRowInfo.empty());

    level.NumRow = 2;
    level.NumColl = 4;
    level.InitBoard();
    ASSERT_EQ(level.LevelRowInfo.size(), 2u);
    for (const auto& row : level.LevelRowInfo) {
        // Every row is created with the full NumColl cells, including odd rows, where the layout
        // reads one fewer.
        ASSERT_EQ(row.Cells.size(), 4u);
        for (const auto& cell : row.Cells) EXPECT_EQ(cell, BallInfo::Empty());
    }
    // The marker starts at row 0, column 1. The new first row moves it to row 1 and the new first
    // column to column 2, which is where it is looked up below.
    level.LevelRowInfo[0].Cells[1] = {2, 0};
    level.AddRowFirst();
    level.AddColFirst();
    ASSERT_EQ(level.LevelRowInfo.size(), 3u);
    EXPECT_EQ(level.LevelRowInfo[1].Cells.size(), 5u);
    EXPECT_EQ(level.LevelRowInfo[1].Cells[2], (BallInfo{2, 0}));
    // The stored board is now 3 rows of 5 cells while the two fields still say 2 and 4, so code
    // that walks the stored cells must use the vector sizes.
    EXPECT_EQ(level.NumRow, 2) << "editing never changes NumRow or NumColl";
    EXPECT_EQ(level.NumColl, 4);

    // Rows hold 5 cells at this point, so valid columns are 0 to 4 and 5 is the first one past the
    // end. The copy proves that a refused removal leaves the whole level as it was.
    const LevelConfig before = level;
    EXPECT_FALSE(level.RemoveCol(5));
    EXPECT_FALSE(level.RemoveCol(-1));
    EXPECT_EQ(level, before);
    // Column 2 holds the marker. After the removal the former column 3, which is empty, takes its
    // place.
    EXPECT_TRUE(level.RemoveCol(2));
    EXPECT_EQ(level.LevelRowInfo[1].Cells.size(), 4u);
    EXPECT_EQ(level.LevelRowInfo[1].Cells[2], BallInfo::Empty());
}

TEST(LevelRecord, RoundTripsThroughItsJsonText) {
    LevelConfig level;
    level.LevelNumber = 12;
    level.d = 3;
    level.NumRow = 2;
    level.NumColl = 3;
    // The second row is stored with two cells because row 1 of a 3-column layout reads only two; a
    // third would not be needed for the text to load.
    level.LevelRowInfo = {{{{0, 0}, {57, 0}, {-1, -1}}}, {{{99, 11}, {2, 10}}}};
    level.StartBalls = {{1, 0}};
    level.Colors = {0, 5, 7};
    const std::string text = engine::ToJson(level);
    EXPECT_EQ(text.find('\n'), std::string::npos) << "one compact line";
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check. It fixes the field order as well as the values; MoveLeft is 30 because the test
    // leaves it at its default.
    EXPECT_EQ(text.rfind("{\"LevelNumber\":12,\"d\":3,\"MoveLeft\":30,\"NumRow\":2,\"NumColl\":3,\"LevelRowInfo\":[{\"Cells\":[", 0), 0u);
    LevelConfig back;
    ASSERT_TRUE(ReadLevelText(text, "round trip", back));
    EXPECT_EQ(back, level);
}

// NumRow is given as 0 so that no stored rows are required; all the other fields checked here are
// absent from the text.
TEST(LevelRecord, MissingFieldsTakeTheNewLevelValues) {
    LevelConfig level;
    ASSERT_TRUE(ReadLevelText(R"({"NumRow":0})", "sparse", level));
    EXPECT_EQ(level.MoveLeft, 30);
    EXPECT_EQ(level.NumColl, 11);
    EXPECT_EQ(level.NumStar1, 50);
    EXPECT_EQ(level.NumStar2, 150);
    EXPECT_EQ(level.NumStar3, 400);
    EXPECT_TRUE(level.Colors.empty());
    EXPECT_TRUE(level.StartBalls.empty());
}

// Each text reaches a different check of the reader, from JSON syntax through field types to the
// row and cell counts. The fragment ties the failure to that check, so a text refused for another
// reason does not pass.
TEST(LevelRecord, BrokenTextFailsCleanlyWithTheNameInTheError) {
    struct Broken {
        const char* text;
        const char* fragment;
    };
    // Rows and entries are counted from 0 in the messages. With NumColl 3, row 1 is odd and reads
    // 3 - 1 = 2 cells, so one stored cell is too few. In the last text "red" is entry 1 of Colors.
    const Broken cases[] = {
        {R"({"NumRow":1,"NumColl":3,"LevelRowInfo":[{"Cells":[{"C":0,"T":0})", "malformed JSON"},
        {R"([1,2,3])", "not an object"},
        {R"({"MoveLeft":"thirty"})", "\"MoveLeft\" is string"},
        {R"({"NumRow":2,"NumColl":3,"LevelRowInfo":[{"Cells":[{"C":0,"T":0},{"C":0,"T":0},{"C":0,"T":0}]}]})",
         "NumRow is 2 but only 1 rows are stored"},
        {R"({"NumRow":2,"NumColl":3,"LevelRowInfo":[{"Cells":[{"C":0,"T":0},{"C":0,"T":0},{"C":0,"T":0}]},{"Cells":[{"C":0,"T":0}]}]})",
         "row 1 holds 1 cells, the layout reads 2"},
        {R"({"NumRow":1,"NumColl":3,"LevelRowInfo":[{"Cells":{"C":0}}]})", "not a list of cells"},
        {R"({"NumRow":1,"NumColl":3,"LevelRowInfo":[{"Cells":[{"C":0.5,"T":0}]}]})", "not an integer"},
        {R"({"NumRow":1,"NumColl":0,"LevelRowInfo":[{"Cells":[]}]})", "NumColl 0"},
        {R"({"NumRow":-3})", "NumRow -3"},
        {R"({"Colors":[1,"red"]})", "\"Colors\" entry 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Created anew for each case, so a message from an earlier case cannot satisfy this one.
        engine::LogCapture log;
        LevelConfig level;
        // None of the texts contains this number, so a reader that reset or partly filled the
        // level before failing would be noticed.
        level.LevelNumber = 77;
        EXPECT_FALSE(ReadLevelText(c.text, "Levels/Broken", level));
        EXPECT_EQ(level.LevelNumber, 77) << "the level is left untouched";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Levels/Broken")) << "the error names the asset";
        EXPECT_TRUE(log.Contains(c.fragment)) << "the error says what is wrong";
    }
}

// Row 0 stores three cells where NumColl is 2, and row 1 stores one. Both load, because the reader
// demands only a minimum: NumColl cells in even rows and NumColl - 1 in odd ones.
TEST(LevelRecord, OddRowsNeedOneCellFewerAndExtraCellsAreIgnored) {
    LevelConfig level;
    ASSERT_TRUE(ReadLevelText(
        R"({"NumRow":2,"NumColl":2,"LevelRowInfo":[{"Cells":[{"C":0,"T":0},{"C":1,"T":0},{"C":2,"T":0}]},{"Cells":[{"C":3,"T":0}]}]})",
        "parity", level));
    EXPECT_EQ(level.CellsInRow(0), 2);
    EXPECT_EQ(level.CellsInRow(1), 1);
    EXPECT_EQ(level.CellAt(1, 0), (BallInfo{3, 0}));
    EXPECT_EQ(level.CellAt(1, 1), BallInfo::Empty()) << "outside the stored cells reads as empty";
    // Row 5 does not exist at all. Callers may ask for neighbours beyond the board without
    // checking the bounds first.
    EXPECT_EQ(level.CellAt(5, 0), BallInfo::Empty());
}

TEST(LevelAssetPaths, NameAndNumber) {
    EXPECT_EQ(LevelAssetPath("Levels", 12), "Levels/Level12");
    // A folder that already ends in a slash does not get a second one.
    EXPECT_EQ(LevelAssetPath("LevelsSubScription/", 3), "LevelsSubScription/Level3");
    EXPECT_EQ(LevelNumberFromName("Level1000"), 1000);
    // Digits are gathered from the whole name, wherever they stand: 3 and then 0 make 30. Without
    // any digit the result is -1, which cannot be mistaken for a level number.
    EXPECT_EQ(LevelNumberFromName("Le3vel0"), 30);
    EXPECT_EQ(LevelNumberFromName("Level"), -1);
}

TEST_F(LevelAssetFiles, LoadsTheFirstLevelAndAShowcaseLevel) {
    const auto first = LoadLevel("Levels/Level1");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->LevelNumber, 1);
    EXPECT_EQ(first->NumColl, 11);
    // An asset may store more rows than NumRow says, but never fewer, since the reader refuses
    // that.
    EXPECT_GE(static_cast<int>(first->LevelRowInfo.size()), first->NumRow);
    EXPECT_FALSE(first->StartBalls.empty()) << "the first level scripts its opening balls for the tap tutorial";
    EXPECT_GT(first->MoveLeft, 0);

    const auto showcase = LoadLevel("LevelsSubScription/Level10");
    ASSERT_TRUE(showcase.has_value());
    EXPECT_EQ(showcase->LevelNumber, 10);
    // Its top row and stems are one green group: a single green shot clears the board.
    for (int c = 0; c < showcase->NumColl; ++c) EXPECT_EQ(showcase->CellAt(0, c), (BallInfo{1, 0}));

    const auto all = LoadAllLevels("LevelsSubScription");
    ASSERT_EQ(all.size(), static_cast<std::size_t>(kSubscriptionLevelCount));
    // Sorting by file name would put Level10 before Level2; the index has to match the number so
    // that element i is level i + 1.
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].LevelNumber, static_cast<int>(i + 1)) << "ordered by number";
}

TEST_F(LevelAssetFiles, AMissingLevelFailsWithAnError) {
    engine::LogCapture log;
    EXPECT_FALSE(LoadLevel("Levels/Level99999").has_value());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Levels/Level99999"));
    EXPECT_FALSE(LoadLevel("../Levels/Level1").has_value()) << "paths outside the resources are refused";
}

// Checks catalogue entries by code pair, then the two places where the order of the items matters:
// the fixed positions 1 to 6 and the first item found for a colour.
TEST_F(LevelAssetFiles, TheCatalogueAssetHoldsTheChosenCodes) {
    const auto catalogue = LoadBallConfig();
    ASSERT_TRUE(catalogue.has_value());
    struct KindCase {
        int C, T;
        const char* templ;
        bool matched, shotBreaks, boosterBreaks;
    };
    const KindCase cases[] = {
        {0, BallKind::Plain, "Ball", true, false, true},
        {6, BallKind::Plain, "Ball", true, false, true},
        {0, BallKind::Metal, "Ball", false, false, false},
        {0, BallKind::Morph, "BallDiamond", false, false, true},
        {0, BallKind::BlackHole, "BallBlackHold", false, false, true},
        {4, BallKind::Question, "BallQuestion", true, false, true},
        {0, BallKind::Frozen, "Ball", false, true, true},
        {0, BallKind::Cloud, "Ball", false, true, true},
        {0, BallKind::Wood, "BallWood", false, true, true},
        {3, BallKind::Wood, "BallWood", false, true, true},
        {99, BallKind::RandomDouble, "BallDouble", true, false, true},
        {99, BallKind::Chain, "BallChain", true, false, true},
        {5, BallKind::Chain, "BallChain", true, false, true},
        {0, BallKind::Paint, "BallPaint", false, true, true},
        {2, BallKind::GhostHidden, "BallGhost", true, false, true},
        {0, BallKind::GhostHoleHidden, "BallBlackHold", false, false, true},
        {1, BallKind::PlusMoves, "BallMovePlus", true, false, true},
        {1, BallKind::MinusMoves, "BallMoveMinus", true, false, true},
        {99, BallKind::RandomNoGrow, "Ball", true, false, true},
        {0, BallKind::BombBooster, "BallBooster", false, false, false},
        {0, BallKind::RainbowBooster, "BallBooster", false, false, false},
        {0, BallKind::ThunderBooster, "BallBooster", false, false, false},
        {0, BallKind::LaserBooster, "BallBooster", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.C << ", " << c.T << ")");
        // GetBall takes T first and C second, the reverse of the table columns. Both are integers,
        // so a swapped call would compile and look up another ball.
        const BallConfigItem* item = catalogue->GetBall(c.T, c.C);
        // The lines below dereference the item, so a missing entry must end the test here.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Template, c.templ);
        EXPECT_EQ(item->IsMatchedBall, c.matched);
        EXPECT_EQ(item->IsShootCanDestroy, c.shotBreaks);
        EXPECT_EQ(item->CanDestroyByBooster, c.boosterBreaks);
    }
    // The win sequence launches positions 1..6, the six named colours.
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(catalogue->Balls[static_cast<std::size_t>(i)].T, BallKind::Plain);
        EXPECT_EQ(catalogue->Balls[static_cast<std::size_t>(i)].C, i - 1);
    }
    // A launcher ball of a colour is the first item with that C: the plain ball, never a kind
    // that shares the code (wood with 2 hits, a colourless kind...).
    for (int c = 0; c < kPlainColourCount; ++c) EXPECT_EQ(catalogue->FirstWithC(c), catalogue->GetBall(BallKind::Plain, c));
    // A pair that is not in the catalogue gives null, not the nearest entry, so callers have to
    // check the result.
    EXPECT_EQ(catalogue->GetBall(BallKind::Plain, 7), nullptr);
    const BallConfigItem* red = catalogue->GetBall(BallKind::Plain, 0);
    EXPECT_EQ(red->MainColorValue, engine::Color::Hex(0xF23B3B));
}

TEST(BallCatalogue, RandomBallTakesAPaletteColour) {
    const BallConfig catalogue = MakeDefaultBallConfig();
    LevelConfig level;
    // With one colour in the palette the draw can only give 4, so the result does not depend on
    // the seed.
    level.Colors = {4};
    engine::RandomStream rng(5);
    const BallConfigItem* item = catalogue.GetRandomBall(BallKind::Chain, level, rng);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->C, 4);
    EXPECT_EQ(item->T, BallKind::Chain);
    // No catalogue item has kind 77, so there is nothing to return whatever colour is drawn.
    EXPECT_EQ(catalogue.GetRandomBall(77, level, rng), nullptr);
}

TEST(BallCatalogue, ColourTexts) {
    EXPECT_EQ(ParseHexColour(""), (engine::Color{0, 0, 0, 0}));
    // Eight digits end with the alpha: hex 80 is 128, hence 128 / 255.
    EXPECT_EQ(ParseHexColour("#FF000080"), (engine::Color{1, 0, 0, 128 / 255.0f}));
    // The hash sign is optional, lower case is accepted, and six digits mean full alpha.
    EXPECT_EQ(ParseHexColour("00ff00"), (engine::Color{0, 1, 0, 1}));
    EXPECT_FALSE(ParseHexColour("#F00").has_value());
    EXPECT_FALSE(ParseHexColour("#GG0000").has_value());
    // 0.5 * 255 is 127.5, which is rounded up to 128 and written as 80. Cutting it off would give
    // 7F.
    EXPECT_EQ(HexColour(engine::Color{1, 0.5f, 0, 1}), "#FF8000FF");
}

TEST(BallCatalogue, BrokenCatalogueFailsCleanly) {
    engine::LogCapture log;
    BallConfig config;
    // One item serves as the mark that must survive both failed reads.
    config.Balls.resize(1);
    // Dereferencing the parse result is fine because both texts are valid JSON; they fail later,
    // on their content.
    auto parse = [](const char* text) { return *engine::ParseJsonText(text); };
    EXPECT_FALSE(ReadBallConfig(parse(R"({"Items":[]})"), "config/Broken", config));
    // "#12" has too few digits for a colour, and one such item is enough to refuse the whole
    // catalogue.
    EXPECT_FALSE(ReadBallConfig(parse(R"({"Balls":[{"Name":"x","Color":"#12"}]})"), "config/Broken", config));
    EXPECT_EQ(config.Balls.size(), 1u) << "left untouched";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "config/Broken"));
    EXPECT_TRUE(log.Contains("unreadable colour"));
}

}  // namespace
}  // namespace game
