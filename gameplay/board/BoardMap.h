#pragma once
// The board's book-keeping, in one place: which ball sits in which cell, the board's lists
// (every ball, the anchors, the clouds, the ghosts) and the colour book (colour id -> matchable
// balls of that colour on the board).
//
// Every way a ball leaves the board — pop, drop, swallow by a black hole, ghost under a shot,
// isolated cloud, lost shot, end-of-level fall, teardown — goes through Leave(), which updates all
// of it exactly once and is a no-op for a ball that is no longer on the board. Neighbours are
// read from the cells at the moment they are needed, so no list of neighbours can go stale and
// no pooled ball can be reached through one.
//
// The colour book counts per ball: Count/Uncount record which ids a ball adds, so a ball can
// never be counted twice or taken off twice, and Leave takes off whatever it still adds.

#include "gameplay/board/HexGrid.h"

#include <map>
#include <vector>

namespace game {

class Ball;

class BoardMap {
public:
    // Colour ids pre-seeded in the book at every load.
    static std::vector<int> SeedColourKeys();

    // Forgets everything (without touching the balls) and starts a grid of numColl columns.
    void Reset(int numColl);
    const HexGrid& Grid() const { return grid_; }

    // ---- occupancy ----------------------------------------------------------------------------
    // The ball of a cell (the one that came last when a shot settled on a hidden ghost).
    Ball* At(RowCol rc) const;
    // The hidden ghost a shot settled on, if any.
    Ball* Under(RowCol rc) const;
    // True when a cell cannot take a ball: off the grid, or held by a ball on the board layer
    // (a hidden ghost does not block a landing; shots pass through it).
    bool IsTaken(RowCol rc) const;
    bool Contains(const Ball* ball) const;
    int RowsInUse() const;  // one past the lowest row holding a ball

    // ---- membership ---------------------------------------------------------------------------
    // Puts a ball into a cell and into the lists its flags ask for (IsRoot -> anchors, cloud kind
    // -> clouds and anchors, IsGhost -> ghosts). Returns false (logged) for a ball already on the
    // board or a cell off the grid.
    bool Join(Ball* ball, RowCol rc);
    // The one way off the board. False when the ball was not on it.
    bool Leave(Ball* ball);
    // Takes a ball out of the anchors without it leaving the board.
    void RemoveRoot(Ball* ball);
    void AddRoot(Ball* ball);
    void RemoveGhost(Ball* ball);
    void RemoveCloud(Ball* ball);

    const std::vector<Ball*>& Balls() const { return balls_; }
    const std::vector<Ball*>& RootBalls() const { return roots_; }
    const std::vector<Ball*>& CloudBalls() const { return clouds_; }
    const std::vector<Ball*>& GhostBalls() const { return ghosts_; }

    // Neighbours of a ball on the board in the order E, NE, NW, W, SW, SE (a hidden ghost under
    // a ball follows that ball).
    void Neighbours(const Ball* ball, std::vector<Ball*>& out) const;
    std::vector<Ball*> Neighbours(const Ball* ball) const;
    bool HasNeighbours(const Ball* ball) const;
    // The ball with the lowest centre (largest row; the first column wins), or null.
    Ball* Lowest() const;

    // ---- colour book ---------------------------------------------------------------------------
    const std::map<int, int>& ColorCount() const { return colorCount_; }
    int CountOf(int id) const;
    void Count(Ball* ball, int id);
    // Takes one id of the ball out of the book when the ball adds it; false otherwise.
    bool Uncount(Ball* ball, int id);
    void UncountAll(Ball* ball);
    // Sets every key to 0 (the tester's "complete the level"); balls keep no counted ids.
    void ZeroAllCounts();
    // Makes sure the key exists (the level loader adds every C it reads).
    void EnsureKey(int id) { colorCount_.try_emplace(id, 0); }

private:
    struct CellSlot {
        Ball* ball = nullptr;
        Ball* under = nullptr;
    };
    CellSlot* Slot(RowCol rc);
    const CellSlot* Slot(RowCol rc) const;
    static void Erase(std::vector<Ball*>& list, Ball* ball);
    static bool Has(const std::vector<Ball*>& list, const Ball* ball);

    HexGrid grid_;
    std::vector<CellSlot> cells_;  // row-major, NumColl slots per row
    std::vector<Ball*> balls_, roots_, clouds_, ghosts_;
    std::map<int, int> colorCount_;
};

}  // namespace game
