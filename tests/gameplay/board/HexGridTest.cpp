// The grid's layout and neighbour tables, for both board widths and both row parities.

#include "gameplay/board/HexGrid.h"
#include "gameplay/board/LevelManager.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace game;

namespace {

struct LayoutCase {
    int numColl;
    int row;
    int cells;
    float minX;
    float maxX;
};

TEST(HexGridTest, RowsHoldTheirCellsAtTheirCentres) {
    const LayoutCase cases[] = {
        {11, 0, 11, -5.0f, 5.0f}, {11, 1, 10, -4.5f, 4.5f}, {11, 6, 11, -5.0f, 5.0f}, {11, 7, 10, -4.5f, 4.5f},
        {10, 0, 10, -4.5f, 4.5f}, {10, 1, 9, -4.0f, 4.0f},  {10, 8, 10, -4.5f, 4.5f}, {10, 9, 9, -4.0f, 4.0f},
    };
    for (const auto& c : cases) {
        HexGrid grid(c.numColl);
        SCOPED_TRACE(testing::Message() << c.numColl << " columns, row " << c.row);
        EXPECT_EQ(grid.CellsInRow(c.row), c.cells);
        EXPECT_FLOAT_EQ(grid.RowMinX(c.row), c.minX);
        EXPECT_FLOAT_EQ(grid.RowMaxX(c.row), c.maxX);
        EXPECT_NEAR(grid.LocalPosition({c.row, 0}).y, -0.5f - 0.8660254f * float(c.row), 1e-5f);
        EXPECT_TRUE(grid.IsValid({c.row, c.cells - 1}));
        EXPECT_FALSE(grid.IsValid({c.row, c.cells}));
    }
    EXPECT_TRUE(HexGrid(10).IsOdd());
    EXPECT_FALSE(HexGrid(11).IsOdd());
}

struct NeighbourCase {
    RowCol cell;
    RowCol expected[6];  // E, NE, NW, W, SW, SE
};

TEST(HexGridTest, NeighboursComeInBoardOrderForBothParities) {
    const NeighbourCase cases[] = {
        {{2, 3}, {{2, 4}, {1, 3}, {1, 2}, {2, 2}, {3, 2}, {3, 3}}},
        {{3, 3}, {{3, 4}, {2, 4}, {2, 3}, {3, 2}, {4, 3}, {4, 4}}},
        {{0, 0}, {{0, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}}},
        {{1, 9}, {{1, 10}, {0, 10}, {0, 9}, {1, 8}, {2, 9}, {2, 10}}},
    };
    for (const auto& c : cases)
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(testing::Message() << "cell " << c.cell.Row << "," << c.cell.Col << " direction " << k);
            EXPECT_EQ(HexGrid::Neighbour(c.cell, k), c.expected[k]);
        }
}

TEST(HexGridTest, EveryNeighbourLiesOneUnitAwayInItsDirection) {
    for (int numColl : {10, 11}) {
        HexGrid grid(numColl);
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < grid.CellsInRow(r); ++c)
                for (int k = 0; k < 6; ++k) {
                    RowCol n = HexGrid::Neighbour({r, c}, k);
                    if (!grid.IsValid(n)) continue;
                    engine::Vec2 d = grid.LocalPosition(n) - grid.LocalPosition({r, c});
                    engine::Vec2 e = HexGrid::Direction(k);
                    ASSERT_NEAR(d.x, e.x, 1e-5f) << numColl << " cols, " << r << "," << c << " k " << k;
                    ASSERT_NEAR(d.y, e.y, 1e-5f) << numColl << " cols, " << r << "," << c << " k " << k;
                }
    }
}

TEST(HexGridTest, OffGridNeighboursAreInvalidAtTheEdges) {
    HexGrid grid(11);
    // An even row's ends have no upper or lower neighbour outside; an odd row's ends have both.
    EXPECT_FALSE(grid.IsValid(HexGrid::Neighbour({2, 0}, 2)));   // NW of an even row's first cell
    EXPECT_FALSE(grid.IsValid(HexGrid::Neighbour({2, 10}, 0)));  // E of an even row's last cell
    EXPECT_FALSE(grid.IsValid(HexGrid::Neighbour({2, 10}, 5)));  // SE: odd rows stop at column 9
    EXPECT_TRUE(grid.IsValid(HexGrid::Neighbour({1, 9}, 1)));    // NE of an odd row's last cell
    EXPECT_FALSE(grid.IsValid(HexGrid::Neighbour({0, 4}, 1)));   // above the top row
}

TEST(HexGridTest, NearestCellFindsEveryCentreAndNearbyPoints) {
    for (int numColl : {10, 11}) {
        HexGrid grid(numColl);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < grid.CellsInRow(r); ++c) {
                engine::Vec2 p = grid.LocalPosition({r, c});
                EXPECT_EQ(grid.NearestCell(p), (RowCol{r, c}));
                // Anywhere within the inner circle of the hexagon still names the cell.
                for (int k = 0; k < 6; ++k)
                    EXPECT_EQ(grid.NearestCell(p + HexGrid::Direction(k) * 0.45f), (RowCol{r, c}));
            }
        // Above the top clamps to row 0; far to the side clamps to the row's end.
        EXPECT_EQ(grid.NearestCell({0, 3}).Row, 0);
        EXPECT_EQ(grid.NearestCell({-40, -0.5f}), (RowCol{0, 0}));
    }
}

TEST(HexGridTest, BackgroundPictureCyclesInBlocksOfTwentyLevels) {
    const std::pair<int, int> cases[] = {{0, 0}, {19, 0}, {20, 1}, {45, 2}, {65, 1}, {79, 1}, {80, 0}, {85, 0}, {140, 1}};
    for (auto [level, picture] : cases) EXPECT_EQ(LevelManager::BackgroundIndex(level), picture) << level;
}

}  // namespace
