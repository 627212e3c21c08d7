#pragma once
// What the subscription showcase hands the level it starts: the index of the special level
// chosen (the level loader reads its moves from the special-level table).

namespace game {

struct SubScriptionPlayAwake {
    static inline int LevelIndex = 0;
    static void ResetStatics() { LevelIndex = 0; }
};

}  // namespace game
