#pragma once
// The benchmarks' full board: 14 rows of 11 (10 on odd rows) in five colours, so most shots join
// a group.

#include "gameplay/level/LevelConfig.h"

namespace bench {

inline game::LevelConfig FullBoard() {
    game::LevelConfig level;
    level.NumColl = 11;
    level.NumRow = 14;
    level.MoveLeft = 1000;
    level.Colors = {0, 1, 2, 3, 4};
    for (int r = 0; r < level.NumRow; ++r) {
        game::LevelRowInfo row;
        for (int c = 0; c < level.CellsInRow(r); ++c) row.Cells.push_back({(r / 2 + c / 2) % 5, 0});
        level.LevelRowInfo.push_back(row);
    }
    return level;
}

}  // namespace bench
