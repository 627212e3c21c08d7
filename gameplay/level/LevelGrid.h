#pragma once
// Cell arithmetic of a level layout, for the tools that reason about level data without a board:
// rows from 0 at the top, even rows NumColl cells, odd rows NumColl - 1 shifted half a cell right.
// Neighbours come in the board's order E, NE, NW, W, SW, SE.

#include <array>

namespace game::levelgrid {

inline constexpr int kDirections = 6;

// (dRow, dCol) per direction, for even rows ([0]) and odd rows ([1]).
inline constexpr std::array<std::array<std::array<int, 2>, kDirections>, 2> kOffsets{{
    {{{0, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}}},
    {{{0, 1}, {-1, 1}, {-1, 0}, {0, -1}, {1, 0}, {1, 1}}},
}};

struct Cell {
    int row = -1;
    int col = -1;
    friend bool operator==(const Cell&, const Cell&) = default;
};

inline int CellsInRow(int numColl, int row) { return (row & 1) ? numColl - 1 : numColl; }

inline bool IsValid(int numColl, int rows, Cell c) {
    return c.row >= 0 && c.row < rows && c.col >= 0 && c.col < CellsInRow(numColl, c.row);
}

inline Cell Neighbour(Cell c, int k) {
    const auto& o = kOffsets[static_cast<std::size_t>(c.row & 1)][static_cast<std::size_t>(k)];
    return {c.row + o[0], c.col + o[1]};
}

// The mirror image of a cell across the board's vertical centre line.
inline Cell Mirror(int numColl, Cell c) { return {c.row, CellsInRow(numColl, c.row) - 1 - c.col}; }

}  // namespace game::levelgrid
