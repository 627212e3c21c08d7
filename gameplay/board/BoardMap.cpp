/*
 * Keeps a hex board's occupancy, membership lists and colour totals in step with the state stored
 * in each ball. Join fills a cell and the lists; Leave undoes both, takes the ball's colours out
 * of the totals and flags its neighbours. Neighbour queries read the cells afresh, so their answer
 * depends on when in a change they run. Colour counting is a separate step from Join, and the ids
 * are recorded in the ball so that Leave can reverse them.
 */
#include "gameplay/board/BoardMap.h"

#include "engine/core/Log.h"
#include "gameplay/board/Ball.h"
#include "gameplay/level/LevelConfig.h"

#include <algorithm>

namespace game {

std::vector<int> BoardMap::SeedColourKeys() {
    std::vector<int> keys;
    for (int i = 0; i <= 16; ++i) keys.push_back(i);
    keys.push_back(100);
    return keys;
}

// The balls keep their onBoard_ flag and counted ids here. Let them leave before a reset: one
// still flagged would be refused by Join, and a late Leave would push its fresh zero counts to -1.
void BoardMap::Reset(int numColl) {
    grid_ = HexGrid(numColl);
    cells_.clear();
    balls_.clear();
    roots_.clear();
    clouds_.clear();
    ghosts_.clear();
    colorCount_.clear();
    for (int key : SeedColourKeys()) colorCount_[key] = 0;
}

// Grows the storage by whole rows: with 10 columns, row 2, column 3 is index 23 and resizes to 30
// slots. Growing can move the slots, so a pointer from an earlier call must not be kept across
// another.
BoardMap::CellSlot* BoardMap::Slot(RowCol rc) {
    if (!grid_.IsValid(rc)) return nullptr;
    size_t index = size_t(rc.Row) * size_t(grid_.NumColl()) + size_t(rc.Col);
    if (index >= cells_.size()) cells_.resize((size_t(rc.Row) + 1) * size_t(grid_.NumColl()));
    return &cells_[index];
}

// Null means either off the grid or a row not stored yet; callers that care must check the grid
// themselves, as IsTaken does.
const BoardMap::CellSlot* BoardMap::Slot(RowCol rc) const {
    if (!grid_.IsValid(rc)) return nullptr;
    size_t index = size_t(rc.Row) * size_t(grid_.NumColl()) + size_t(rc.Col);
    return index < cells_.size() ? &cells_[index] : nullptr;
}

Ball* BoardMap::At(RowCol rc) const {
    const CellSlot* s = Slot(rc);
    return s ? s->ball : nullptr;
}

Ball* BoardMap::Under(RowCol rc) const {
    const CellSlot* s = Slot(rc);
    return s ? s->under : nullptr;
}

bool BoardMap::IsTaken(RowCol rc) const {
    if (!grid_.IsValid(rc)) return true;
    const CellSlot* s = Slot(rc);
    if (!s) return false;
    for (Ball* b : {s->ball, s->under})
        if (b && b->PhysicsLayer() == BallLayers::OnBoard) return true;
    return false;
}

// The flag alone would also hold for a ball left over from before a Reset, hence the list search.
bool BoardMap::Contains(const Ball* ball) const { return ball && ball->onBoard_ && Has(balls_, ball); }

int BoardMap::RowsInUse() const {
    int rows = 0;
    for (const Ball* b : balls_) rows = std::max(rows, b->cell_.Row + 1);
    return rows;
}

bool BoardMap::Join(Ball* ball, RowCol rc) {
    if (!ball) return false;
    if (ball->onBoard_) {
        engine::Log::Error("board: ball already on the board at ({}, {})", ball->cell_.Row, ball->cell_.Col);
        return false;
    }
    CellSlot* s = Slot(rc);
    if (!s) {
        engine::Log::Error("board: cell ({}, {}) is off the grid", rc.Row, rc.Col);
        return false;
    }
    if (s->ball) {
        // Only a hidden ghost lets a shot settle in its cell; it waits there until the shot's
        // resolution takes it away.
        if (s->under)
            engine::Log::Error("board: cell ({}, {}) already holds two balls", rc.Row, rc.Col);
        else if (s->ball->PhysicsLayer() == BallLayers::OnBoard)
            engine::Log::Warning("board: a ball settled on the taken cell ({}, {})", rc.Row, rc.Col);
        // The earlier ball stays in the lists and keeps its flag; just its place in the cell
        // changes, and Leave moves it back up when the newcomer goes.
        s->under = s->ball;
    }
    s->ball = ball;
    ball->onBoard_ = true;
    ball->cell_ = rc;
    balls_.push_back(ball);
    bool cloud = ball->Config.T == BallKind::Cloud;
    // Must precede the root test below, which is what puts a cloud among the anchors.
    if (cloud) ball->IsRoot = true;
    if (ball->IsRoot && !Has(roots_, ball)) roots_.push_back(ball);
    if (cloud && !Has(clouds_, ball)) clouds_.push_back(ball);
    if (ball->IsGhost && !Has(ghosts_, ball)) ghosts_.push_back(ball);
    return true;
}

bool BoardMap::Leave(Ball* ball) {
    if (!ball || !ball->onBoard_) return false;
    if (CellSlot* s = Slot(ball->cell_)) {
        if (s->ball == ball) {
            // With nothing underneath, this simply empties the cell.
            s->ball = s->under;
            s->under = nullptr;
        } else if (s->under == ball) {
            s->under = nullptr;
        }
    }
    Erase(balls_, ball);
    Erase(roots_, ball);
    Erase(clouds_, ball);
    Erase(ghosts_, ball);
    UncountAll(ball);
    // The balls around lose a neighbour; kinds that cache neighbour lists rebuild on this flag.
    for (Ball* n : Neighbours(ball)) n->needUpdate = true;
    // Cleared last because Neighbours finds nothing for a ball that is off the board. By then the
    // ball is out of its slot, so a ghost promoted from under it gets the flag too.
    ball->onBoard_ = false;  // cell_ keeps the cell it last held
    return true;
}

void BoardMap::RemoveRoot(Ball* ball) { Erase(roots_, ball); }

void BoardMap::AddRoot(Ball* ball) {
    if (ball && ball->onBoard_ && !Has(roots_, ball)) roots_.push_back(ball);
}

void BoardMap::RemoveGhost(Ball* ball) { Erase(ghosts_, ball); }
void BoardMap::RemoveCloud(Ball* ball) { Erase(clouds_, ball); }

void BoardMap::Neighbours(const Ball* ball, std::vector<Ball*>& out) const {
    out.clear();
    if (!ball) return;
    // A ball that already left still has a place to look from while its pop plays out.
    RowCol at = ball->onBoard_ ? ball->cell_ : RowCol{};
    if (at.IsNone()) return;
    for (int k = 0; k < HexGrid::kDirections; ++k) {
        const CellSlot* s = Slot(HexGrid::Neighbour(at, k));
        if (!s) continue;
        if (s->ball && s->ball != ball) out.push_back(s->ball);
        if (s->under && s->under != ball) out.push_back(s->under);
    }
    // The hidden ghost under the ball itself touches it too.
    if (const CellSlot* own = Slot(at)) {
        // During Leave the slot no longer holds this ball, so the promoted ghost is picked here.
        Ball* other = own->ball == ball ? own->under : own->ball;
        if (other) out.push_back(other);
    }
}

std::vector<Ball*> BoardMap::Neighbours(const Ball* ball) const {
    std::vector<Ball*> out;
    Neighbours(ball, out);
    return out;
}

bool BoardMap::HasNeighbours(const Ball* ball) const {
    std::vector<Ball*> out;
    Neighbours(ball, out);
    return !out.empty();
}

// With balls at (4, 6), (4, 2) and (3, 0), the one at (4, 2) is returned.
Ball* BoardMap::Lowest() const {
    Ball* best = nullptr;
    for (Ball* b : balls_) {
        if (!best || b->cell_.Row > best->cell_.Row ||
            (b->cell_.Row == best->cell_.Row && b->cell_.Col < best->cell_.Col))
            best = b;
    }
    return best;
}

int BoardMap::CountOf(int id) const {
    auto it = colorCount_.find(id);
    return it == colorCount_.end() ? 0 : it->second;
}

// Negative ids, such as the -100 default of DoubleId1, are ignored and add no key.
void BoardMap::Count(Ball* ball, int id) {
    if (!ball || id < 0) return;
    ball->counted_.push_back(id);
    ++colorCount_[id];
}

// Removes a single entry: a ball holding {2, 2} keeps {2}, and the total for 2 drops by one.
bool BoardMap::Uncount(Ball* ball, int id) {
    if (!ball) return false;
    auto it = std::find(ball->counted_.begin(), ball->counted_.end(), id);
    if (it == ball->counted_.end()) return false;
    ball->counted_.erase(it);
    --colorCount_[id];
    return true;
}

void BoardMap::UncountAll(Ball* ball) {
    if (!ball) return;
    for (int id : ball->counted_) --colorCount_[id];
    ball->counted_.clear();
}

// The balls' ids go as well, otherwise a later Leave would take the totals below zero.
void BoardMap::ZeroAllCounts() {
    for (Ball* b : balls_) b->counted_.clear();
    for (auto& [key, value] : colorCount_) value = 0;
}

void BoardMap::Erase(std::vector<Ball*>& list, Ball* ball) {
    auto it = std::find(list.begin(), list.end(), ball);
    if (it != list.end()) list.erase(it);
}

bool BoardMap::Has(const std::vector<Ball*>& list, const Ball* ball) {
    return std::find(list.begin(), list.end(), ball) != list.end();
}

}  // namespace game
