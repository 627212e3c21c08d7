/*
 * Converts between cell indices and points in the board container's space: LocalPosition holds the
 * formula for a cell's centre, and NearestCell measures its candidate cells with it.
 */
#include "gameplay/board/HexGrid.h"

#include <algorithm>
#include <cmath>

namespace game {

// At least two columns, so that an odd row still has a cell. With 11 columns the offset is 5, and
// row 0 runs from x = -5 to 5.
HexGrid::HexGrid(int numColl) : numColl_(std::max(2, numColl)), offsetX_(kCellWidth * float(numColl_ - 1) * 0.5f) {}

engine::Vec2 HexGrid::LocalPosition(RowCol rc) const {
    float x = kCellWidth * float(rc.Col) + ((rc.Row & 1) ? kCellWidth * 0.5f : 0.0f) - offsetX_;
    float y = -kCellWidth * 0.5f - kRowHeight * float(rc.Row);
    return {x, y};
}

RowCol HexGrid::NearestCell(engine::Vec2 local) const {
    float rowF = (-kCellWidth * 0.5f - local.y) / kRowHeight;
    int base = std::max(0, int(std::floor(rowF)));
    RowCol best;
    float bestD = 1e30f;
    // The nearest centre lies in one of the two rows around the point.
    for (int row = std::max(0, base - 1); row <= base + 1; ++row) {
        float shift = (row & 1) ? kCellWidth * 0.5f : 0.0f;
        int col = int(std::lround((local.x + offsetX_ - shift) / kCellWidth));
        // A point beside the board takes the end cell of the row.
        col = std::clamp(col, 0, CellsInRow(row) - 1);
        float d = (LocalPosition({row, col}) - local).SqrLength();
        // Only a strictly smaller distance replaces the best, so a tie goes to the upper row.
        if (d < bestD) {
            bestD = d;
            best = {row, col};
        }
    }
    return best;
}

RowCol HexGrid::Neighbour(RowCol rc, int k) {
    const auto& o = kOffsets[rc.Row & 1][size_t(k)];
    return {rc.Row + o[0], rc.Col + o[1]};
}

engine::Vec2 HexGrid::Direction(int k) {
    // Exact values, so that "centre + direction" lands on a neighbouring centre without drift.
    static constexpr float h = 1.7320508f * 0.5f;
    static constexpr std::array<engine::Vec2, kDirections> dirs{
        engine::Vec2{1, 0}, engine::Vec2{0.5f, h}, engine::Vec2{-0.5f, h},
        engine::Vec2{-1, 0}, engine::Vec2{-0.5f, -h}, engine::Vec2{0.5f, -h}};
    // The double remainder wraps negative k too: -1 gives 5 (SE).
    return dirs[size_t(((k % kDirections) + kDirections) % kDirections)];
}

}  // namespace game
