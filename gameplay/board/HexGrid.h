#pragma once
// The board's hexagonal grid in the board container's local space.
//
// Rows count from 0 at the top and grow downward; columns from 0 at the left. An even row holds
// NumColl cells, an odd row one fewer, shifted half a cell to the right ("odd-r" layout). Cells
// are one world unit wide and rows sqrt(3)/2 apart, so the six neighbours of a cell lie exactly
// one unit away at 0, 60, ..., 300 degrees. Row 0's centres sit half a cell below the container's
// origin.
//
// Neighbour order is E, NE, NW, W, SW, SE everywhere: it is the order of the colour fill, of the
// connectivity walk and of every draw that goes neighbour by neighbour, so it is part of the
// game's behaviour, not a detail.

#include "engine/core/Math.h"
#include "gameplay/level/LevelGrid.h"

#include <array>

namespace game {

// One board cell; (-1, -1) means none.
struct RowCol {
    int Row = -1;
    int Col = -1;

    constexpr RowCol() = default;
    constexpr RowCol(int row, int col) : Row(row), Col(col) {}
    constexpr bool operator==(const RowCol&) const = default;
    constexpr bool IsNone() const { return Row < 0 || Col < 0; }
};

class HexGrid {
public:
    static constexpr float kCellWidth = 1.0f;
    static constexpr float kRowHeight = 1.7320508f * 0.5f;
    static constexpr int kDirections = levelgrid::kDirections;

    explicit HexGrid(int numColl = 11);

    int NumColl() const { return numColl_; }
    // True when NumColl is even: the top row's centres then lie on half units.
    bool IsOdd() const { return numColl_ % 2 == 0; }
    int CellsInRow(int row) const { return (row & 1) ? numColl_ - 1 : numColl_; }
    bool IsValid(RowCol rc) const { return rc.Row >= 0 && rc.Col >= 0 && rc.Col < CellsInRow(rc.Row); }

    // Centre of a cell in the board container's space.
    engine::Vec2 LocalPosition(RowCol rc) const;
    // The valid cell whose centre is nearest to a local point (rows below 0 clamp to row 0).
    RowCol NearestCell(engine::Vec2 local) const;
    // The smallest and largest centre x of a row.
    float RowMinX(int row) const { return LocalPosition({row, 0}).x; }
    float RowMaxX(int row) const { return LocalPosition({row, CellsInRow(row) - 1}).x; }

    // Neighbour k of a cell by index (may be off the grid: check IsValid).
    static RowCol Neighbour(RowCol rc, int k);
    // Unit vector of direction k (k x 60 degrees, counter-clockwise from +x).
    static engine::Vec2 Direction(int k);

    // (dRow, dCol) of each direction for even rows ([0]) and odd rows ([1]); the level tools
    // share the table.
    static constexpr const auto& kOffsets = levelgrid::kOffsets;

private:
    int numColl_;
    float offsetX_;
};

}  // namespace game
