/*
 * Plays one level automatically and reports whether it was won, the shots used, the budget it
 * would have needed and the score. SimulateLevel checks its input and builds a Sim for a single
 * run: the layout is decoded into a grid, then each turn scores the reachable landing cells for
 * both launcher balls, lands one shot, clears and drops balls, and refills the launcher. The steps
 * share the grid and one random stream, so adding, removing or reordering a random draw changes
 * the rest of the game for a given seed.
 */
#include "gameplay/level/LevelSimulator.h"

#include "gameplay/level/LevelGrid.h"

#include <algorithm>
#include <array>
#include <vector>

namespace game {

namespace {

namespace lg = levelgrid;

// State of one grid cell; a default SimBall is an empty cell. The colours are kept apart from item
// because a two-colour ball matches on two colours while item names one catalogue entry.
struct SimBall {
    bool present = false;
    const BallConfigItem* item = nullptr;
    int c1 = -1;  // main colour of a matchable ball
    int c2 = -1;  // second colour while a two-colour ball shows two
    // A wood ball starting at 2 survives two hits (2 to 1, 1 to 0) and breaks on the third.
    int hp = 0;   // wood: hits it still takes without breaking
    // The first pop only takes the chain off; the ball under it needs another.
    bool chain = false;
    bool ghost = false;
    bool shown = true;
    bool question = false;
    // An anchor: top row or cloud. Balls with no path of neighbours to an anchor drop.
    bool root = false;
};

// Ghost holes are set apart from other ghosts because they stay solid to shots even while hidden.
bool IsGhostHole(int t) { return t == BallKind::GhostHoleShown || t == BallKind::GhostHoleHidden; }

// One Sim plays one game: Run uses up the grid, the scripted balls and the counters. It keeps
// references to the level and the catalogue, and its balls point at catalogue items, so both must
// outlive it.
class Sim {
public:
    Sim(const LevelConfig& level, const BallConfig& catalogue, const SimulationOptions& options)
        : level_(level), cat_(catalogue), opt_(options), rng_(options.seed) {
        width_ = std::max(1, level.NumColl);
        // The 48 spare rows are room for shots that stick below the layout. The grid never grows,
        // so Reachable clamps its starting row to the last one.
        rows_ = std::max(0, level.NumRow) + 48;
        // Row-major with the same stride for every row; the last slot of an odd row is outside
        // IsValid and stays empty.
        grid_.assign(static_cast<std::size_t>(rows_ * width_), SimBall{});
        scripted_ = level.StartBalls;
    }

    // A level with nothing to match is complete before the first shot and counts as won with 0
    // shots. The run also ends, unwon, at maxShots or when no cell can take a shot.
    SimulationResult Run() {
        SetUp();
        ball1_ = NextLauncherColour();
        ball2_ = NextLauncherColour();
        int need = 0;
        while (!IsComplete() && result_.shots < opt_.maxShots) {
            // The smallest starting budget that allows this shot, taken before the shot because
            // moves it earns come too late to pay for it. If shot 3 earns 2 moves, shot 4 needs 3
            // + 1 - 2 = 2 and the peak stays 3; if shot 3 costs 2, shot 4 needs 3 + 1 + 2 = 6.
            need = std::max(need, result_.shots + 1 - moveChange_);
            if (!Shoot()) break;
            ++result_.shots;
            // Must come before the launcher refill, which draws from the colours on the board
            // after this change.
            RecolourQuestions();
            // The next ball: the waiting one, unless its colour has left the board.
            ball1_ = (ball2_ >= 0 && ColourCount(ball2_) > 0) ? ball2_ : NextLauncherColour();
            ball2_ = NextLauncherColour();
        }
        result_.won = IsComplete();
        // Leftover balls add only their DropScore, with no combo bonus, and are not counted in
        // result_.dropped.
        if (result_.won)
            for (const auto& b : grid_)
                if (b.present) result_.score += b.item->DropScore;  // the win sequence drops the rest
        result_.movesNeeded = need;
        result_.moveChange = moveChange_;
        return result_;
    }

private:
    // ---- grid ----
    SimBall& At(lg::Cell c) { return grid_[static_cast<std::size_t>(c.row * width_ + c.col)]; }
    bool Valid(lg::Cell c) const { return lg::IsValid(width_, rows_, c); }
    std::size_t Index(lg::Cell c) const { return static_cast<std::size_t>(c.row * width_ + c.col); }

    // A hidden plain ghost lies on another layer: shots fly through it.
    static bool Blocks(const SimBall& b) { return b.present && !(b.ghost && !b.shown && !IsGhostHole(b.item->T)); }
    // Does not look at shown, so a hidden ghost of a matchable kind still has to be cleared before
    // the level is complete.
    static bool Matchable(const SimBall& b) { return b.present && b.item->IsMatchedBall; }
    // c2 is tested for being set because -1 means no second colour.
    static bool MatchesColour(const SimBall& b, int c) { return b.c1 == c || (b.c2 >= 0 && b.c2 == c); }
    static bool IsBlackHole(const SimBall& b) {
        return b.present && (b.item->T == BallKind::BlackHole || (IsGhostHole(b.item->T) && !b.shown));
    }

    const BallConfigItem* Plain(int c) const { return cat_.GetBall(BallKind::Plain, c); }

    // Resets what follows from the kind, and leaves chain, ghost, question and root alone, so a
    // recoloured question ball keeps its chain and its anchor. It also clears c2, so second
    // colours must be written after this call. The item must not be null.
    void SetKind(SimBall& b, const BallConfigItem* item) {
        b.item = item;
        b.c1 = item->IsMatchedBall ? item->C : -1;
        b.c2 = -1;
        b.hp = item->T == BallKind::Wood ? item->C : 0;
    }

    // Fills the grid in two passes, random two-colour cells last, then colours the question balls
    // once the whole board is there to take colours from.
    void SetUp() {
        std::vector<lg::Cell> randomDoubles;
        for (int r = 0; r < level_.NumRow; ++r) {
            for (int c = 0; c < level_.CellsInRow(r); ++c) {
                const BallInfo cell = level_.CellAt(r, c);
                const DecodedCell d = DecodeCell(cell);
                if (d.Shape == CellShape::Empty) continue;
                SimBall b;
                b.present = true;
                switch (d.Shape) {
                    case CellShape::Single: b.item = cat_.GetBall(d.T, d.LookupC); break;
                    case CellShape::Double: b.item = cat_.GetBall(d.T, d.LookupC); break;
                    case CellShape::Random:
                        // A random chained cell draws a plain ball; the chain itself comes from
                        // the flag set below.
                        b.item = d.T == BallKind::Chain ? cat_.GetRandomBall(BallKind::Plain, level_, rng_)
                                                        : cat_.GetRandomBall(d.T, level_, rng_);
                        break;
                    // A placeholder; the second pass gives it its two colours.
                    case CellShape::RandomDouble: b.item = Plain(0); break;
                    case CellShape::Empty: break;
                }
                // SimulateLevel refuses a catalogue without this plain ball, so the fallback
                // leaves item set.
                if (!b.item) b.item = Plain(0);  // the checker reports such cells; keep the model going
                SetKind(b, b.item);
                if (d.Shape == CellShape::Double) {
                    b.c1 = d.Colour1;
                    b.c2 = d.Colour2;
                }
                b.chain = d.HasChain;
                b.ghost = d.IsGhost;
                b.shown = !d.IsGhost || d.GhostShownAtStart;
                b.question = d.IsQuestion;
                // A cloud holds up its neighbours wherever it is, not just in the top row.
                b.root = r == 0 || d.IsCloud;
                At({r, c}) = b;
                if (d.Shape == CellShape::RandomDouble) randomDoubles.push_back({r, c});
            }
        }
        for (lg::Cell at : randomDoubles) {
            SimBall& b = At(at);
            const int first = level_.GetRandomColor(-1, rng_);
            const int second = level_.GetRandomColor(first, rng_);
            if (const BallConfigItem* plain = Plain(first)) SetKind(b, plain);
            b.c1 = first;
            b.c2 = second;
        }
        RecolourQuestions();
    }

    // ---- colours ----
    int ColourCount(int c) const {
        int n = 0;
        for (const auto& b : grid_)
            if (Matchable(b) && MatchesColour(b, c)) ++n;
        return n;
    }

    // Only matchable balls hold up the win; other kinds may still be on the board.
    bool IsComplete() const {
        for (const auto& b : grid_)
            if (Matchable(b)) return false;
        return true;
    }

    // Gives -1 when nothing blocks a shot; the callers' arithmetic then yields an empty view and a
    // flight starting in row 0.
    int LowestRow() const {
        for (int r = rows_ - 1; r >= 0; --r)
            for (int c = 0; c < lg::CellsInRow(width_, r); ++c)
                if (Blocks(grid_[static_cast<std::size_t>(r * width_ + c)])) return r;
        return -1;
    }

    // The launcher's candidate colours: those of the matchable balls in view, else every colour
    // still on the board.
    std::vector<int> CandidateColours() const {
        std::vector<int> out;
        const int lowest = LowestRow();
        // With the lowest ball in row 14 and viewRows 10, the view is rows 5 to 14.
        const int top = std::max(0, lowest - opt_.viewRows + 1);
        auto add = [&](int c) {
            if (c >= 0 && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
        };
        for (int r = top; r <= lowest; ++r)
            for (int c = 0; c < lg::CellsInRow(width_, r); ++c) {
                const SimBall& b = grid_[static_cast<std::size_t>(r * width_ + c)];
                if (!Blocks(b) || !b.item->IsMatchedBall) continue;
                add(b.c1);
                add(b.c2);
            }
        // Reached when, for example, the only matchable balls left are hidden ghosts, which the
        // view skips.
        if (out.empty())
            for (int c = 0; c < kPlainColourCount; ++c)
                if (ColourCount(c) > 0) out.push_back(c);
        return out;
    }

    // Scripted balls go first, each used up even when its colour is rejected and a random one is
    // drawn instead. They do not touch the repeat counter, which follows random draws only.
    int NextLauncherColour() {
        const auto candidates = CandidateColours();
        if (!scripted_.empty()) {
            const BallInfo next = scripted_.front();
            scripted_.erase(scripted_.begin());
            const bool outOfView = next.C >= 7 && !candidates.empty() &&
                                   std::find(candidates.begin(), candidates.end(), next.C) == candidates.end();
            if (!outOfView && next.C >= 0 && next.C < kPlainColourCount) return next.C;
        }
        // Still a valid colour index, so Shoot has a ball to land even with no colours to choose
        // from.
        if (candidates.empty()) return 0;
        int pick = candidates[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(candidates.size())))];
        // No colour is drawn a third time running: after two draws of colour 3, another 3 is drawn
        // again until it differs. With a single candidate the loop could not end, hence the size
        // test.
        if (candidates.size() >= 2)
            while (pick == lastColour_ && lastCount_ >= 2)
                pick = candidates[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(candidates.size())))];
        if (pick == lastColour_)
            ++lastCount_;
        else {
            lastColour_ = pick;
            lastCount_ = 1;
        }
        return pick;
    }

    // The candidates are gathered once, before the first question ball changes, so all of them
    // draw from the same list. A board without question balls skips the scan and makes no draw.
    void RecolourQuestions() {
        std::vector<int> candidates;
        bool computed = false;
        for (auto& b : grid_) {
            if (!b.present || !b.question) continue;
            if (!computed) {
                candidates = CandidateColours();
                computed = true;
            }
            if (candidates.empty()) return;
            const int c = candidates[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(candidates.size())))];
            if (const BallConfigItem* plain = Plain(c)) SetKind(b, plain);
        }
    }

    // ---- aiming ----
    // Free cells a shot can reach: upward paths of free cells from below the board, never squeezing
    // between two balls, with a little sideways travel between rises.
    std::vector<char> Reachable() const {
        // Sideways steps allowed in a row; a rise sets the count back to 0.
        constexpr int kSideSteps = 2;
        const int lowest = LowestRow();
        const int start = std::min(rows_ - 1, lowest + 1);
        // A cell is visited once per side count, because arriving with 0 side steps leaves more
        // ways on than arriving with 2. Cell index 25 with 2 side steps has key 25 * 3 + 2 = 77.
        std::vector<char> seen(grid_.size() * (kSideSteps + 1), 0), reach(grid_.size(), 0);
        std::vector<std::pair<lg::Cell, int>> stack;
        auto freeCell = [&](lg::Cell c) { return Valid(c) && !Blocks(grid_[Index(c)]); };
        for (int c = 0; c < lg::CellsInRow(width_, start); ++c)
            if (freeCell({start, c})) stack.push_back({{start, c}, 0});
        while (!stack.empty()) {
            auto [at, side] = stack.back();
            stack.pop_back();
            const std::size_t key = Index(at) * (kSideSteps + 1) + static_cast<std::size_t>(side);
            if (seen[key]) continue;
            seen[key] = 1;
            reach[Index(at)] = 1;
            for (int k = 0; k < 4; ++k) {  // E, NE, NW, W: the ball always rises
                const lg::Cell n = lg::Neighbour(at, k);
                if (!freeCell(n)) continue;
                const int nextSide = (k == 0 || k == 3) ? side + 1 : 0;
                if (nextSide > kSideSteps) continue;
                // The two cells flanking the step: for NE (1) they are NW (2) and E (0). Only both
                // being filled closes the gap; a flank outside the board does not count as a ball.
                const lg::Cell a = lg::Neighbour(at, (k + 1) % 6), b = lg::Neighbour(at, (k + 5) % 6);
                const bool aBlocks = Valid(a) && Blocks(grid_[Index(a)]);
                const bool bBlocks = Valid(b) && Blocks(grid_[Index(b)]);
                if (aBlocks && bBlocks) continue;  // too narrow to pass between two balls
                stack.push_back({n, nextSide});
            }
        }
        return reach;
    }

    static bool Adjacent(lg::Cell a, lg::Cell b) {
        for (int k = 0; k < lg::kDirections; ++k)
            if (lg::Neighbour(a, k) == b) return true;
        return false;
    }

    // A shot rests in the top row or against a ball that blocks; a hidden plain ghost does not
    // stop it.
    bool Attached(lg::Cell at) const {
        if (at.row == 0) return true;
        for (int k = 0; k < lg::kDirections; ++k) {
            const lg::Cell n = lg::Neighbour(at, k);
            if (Valid(n) && Blocks(grid_[Index(n)])) return true;
        }
        return false;
    }

    // The colour group a shot of colour c at `at` would join, in fill order (the shot included when
    // a neighbour matches).
    std::vector<lg::Cell> Group(lg::Cell at, int c) const {
        std::vector<lg::Cell> list;
        std::vector<char> in(grid_.size(), 0);
        std::vector<lg::Cell> stack{at};
        in[Index(at)] = 1;
        bool any = false;
        while (!stack.empty()) {
            const lg::Cell cur = stack.back();
            stack.pop_back();
            for (int k = 0; k < lg::kDirections; ++k) {
                const lg::Cell n = lg::Neighbour(cur, k);
                if (!Valid(n) || in[Index(n)]) continue;
                const SimBall& b = grid_[Index(n)];
                if (!b.present || !b.shown || !b.item->IsMatchedBall || !MatchesColour(b, c)) continue;
                in[Index(n)] = 1;
                list.push_back(n);
                stack.push_back(n);
                any = true;
            }
        }
        if (any) list.push_back(at);
        return list;
    }

    // These are struck by contact whatever the shot's colour, and one of them is enough to make
    // the shot clear.
    std::vector<lg::Cell> HitNeighbours(lg::Cell at) const {
        std::vector<lg::Cell> out;
        for (int k = 0; k < lg::kDirections; ++k) {
            const lg::Cell n = lg::Neighbour(at, k);
            if (Valid(n) && Blocks(grid_[Index(n)]) && grid_[Index(n)].item->IsShootCanDestroy) out.push_back(n);
        }
        return out;
    }

    // Balls that hang from no anchor when `gone` are taken away (the shot at `shot` included).
    int CountFalling(const std::vector<char>& gone, lg::Cell shot) const {
        std::vector<char> held(grid_.size(), 0);
        std::vector<lg::Cell> stack;
        auto occupied = [&](lg::Cell c) {
            if (!Valid(c)) return false;
            if (c == shot) return !gone[Index(c)];
            return grid_[Index(c)].present && !gone[Index(c)];
        };
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < lg::CellsInRow(width_, r); ++c) {
                const lg::Cell at{r, c};
                if (!occupied(at)) continue;
                const bool anchor = at == shot ? r == 0 : grid_[Index(at)].root;
                if (anchor) {
                    held[Index(at)] = 1;
                    stack.push_back(at);
                }
            }
        while (!stack.empty()) {
            const lg::Cell cur = stack.back();
            stack.pop_back();
            for (int k = 0; k < lg::kDirections; ++k) {
                const lg::Cell n = lg::Neighbour(cur, k);
                if (!occupied(n) || held[Index(n)]) continue;
                held[Index(n)] = 1;
                stack.push_back(n);
            }
        }
        int falling = 0;
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < lg::CellsInRow(width_, r); ++c)
                if (occupied({r, c}) && !held[Index({r, c})]) ++falling;
        return falling;
    }

    // Whether a ball in the clear list leaves the board (a two-colour ball, a chain or a sturdy
    // wood ball stays).
    bool LeavesOnClear(const SimBall& b) const {
        if (b.c2 >= 0) return false;
        if (b.chain) return false;
        if (b.item->T == BallKind::Wood && b.hp > 0) return false;
        return true;
    }

    // Values a landing without touching the board. Popping a group of three and dropping two balls
    // gives 100 * 3 + 150 * 2 = 600; making a mere pair in row 6 gives 40 - 3 * 6 = 22, so a shot
    // that clears nothing prefers higher rows.
    int Evaluate(lg::Cell at, int colour) const {
        const auto group = Group(at, colour);
        const auto hits = HitNeighbours(at);
        const bool clears = group.size() >= 3 || !hits.empty();
        if (!clears) {
            int value = group.empty() ? 0 : 40;  // a pair now is a group later
            for (int k = 0; k < lg::kDirections; ++k) {
                const lg::Cell n = lg::Neighbour(at, k);
                // A shot that clears nothing beside a black hole is swallowed and adds no ball to
                // the board, which is worth a little more than a stray one.
                if (Valid(n) && IsBlackHole(grid_[Index(n)])) value = std::max(value, 15);
            }
            return value - 3 * at.row;
        }
        std::vector<char> gone(grid_.size(), 0);
        gone[Index(at)] = 1;
        // popped starts at 1 for the shot itself, which is why the group loop skips it.
        int popped = 1, value = 0;
        auto take = [&](lg::Cell c) {
            const SimBall& b = grid_[Index(c)];
            if (b.item->T == BallKind::PlusMoves) value += 250;
            if (b.item->T == BallKind::MinusMoves) value -= 300;
            if (LeavesOnClear(b)) {
                gone[Index(c)] = 1;
                ++popped;
            } else {
                value += 40;  // progress on a sturdy ball
            }
        };
        if (group.size() >= 3)
            for (lg::Cell c : group)
                if (!(c == at)) take(c);
        for (lg::Cell c : hits) take(c);
        const int falling = CountFalling(gone, at);
        return value + 100 * popped + 150 * falling;
    }

    // ---- one shot ----
    bool Shoot() {
        const auto reach = Reachable();
        struct Option {
            int value;
            lg::Cell at;
            bool swap;
        };
        std::vector<Option> options;
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < lg::CellsInRow(width_, r); ++c) {
                const lg::Cell at{r, c};
                // Reachable lets shots pass through hidden ghosts, but their cells are filled, so
                // a shot may not land there.
                if (!reach[Index(at)] || grid_[Index(at)].present || !Attached(at)) continue;
                // The noise of 0 to 11 varies the choice between near-equal shots without hiding
                // the gap between a pair and a pop.
                options.push_back({Evaluate(at, ball1_) + rng_.Range(0, 12), at, false});
                if (ball2_ >= 0 && ball2_ != ball1_) options.push_back({Evaluate(at, ball2_) + rng_.Range(0, 12), at, true});
            }
        if (options.empty()) return false;
        // A stable sort keeps equal values in scan order, so a seed gives the same choice on every
        // run.
        std::stable_sort(options.begin(), options.end(), [](const Option& a, const Option& b) { return a.value > b.value; });
        std::size_t pick = 0;
        // A mistake picks among the best five, the best one included: with five or more options,
        // 10 percent gives another shot about 8 times in 100.
        if (rng_.Range(0, 100) < opt_.mistakePercent)
            pick = static_cast<std::size_t>(rng_.Range(0, static_cast<int>(std::min<std::size_t>(5, options.size()))));
        Option chosen = options[pick];
        if (rng_.Range(0, 100) < opt_.aimErrorPercent) {
            // A shot a little off lands in a free cell beside the one aimed at.
            std::vector<lg::Cell> near;
            // Only listed options for the same ball qualify, so the strayed shot still lands where
            // a ball can rest.
            for (const Option& o : options)
                if (!(o.at == chosen.at) && o.swap == chosen.swap && Adjacent(o.at, chosen.at)) near.push_back(o.at);
            if (!near.empty()) chosen.at = near[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(near.size())))];
        }
        int colour = ball1_;
        // After the swap ball1_ is the ball being shot and ball2_ the one kept, which Run moves up
        // next.
        if (chosen.swap) std::swap(ball1_, ball2_), colour = ball1_;
        Resolve(chosen.at, colour);
        return true;
    }

    // Lands the shot and settles it. The group and the hits are found before the ghosts toggle, so
    // the shot meets them as they were when aimed.
    void Resolve(lg::Cell at, int colour) {
        SimBall shot;
        shot.present = true;
        SetKind(shot, Plain(colour));
        shot.root = at.row == 0;
        At(at) = shot;

        auto list = Group(at, colour);
        const auto hits = HitNeighbours(at);
        // Ghosts in a clearing group stop blinking; every other ghost toggles with the shot.
        std::vector<char> inGroup(grid_.size(), 0);
        if (list.size() >= 3)
            for (lg::Cell c : list) inGroup[Index(c)] = 1;
        for (std::size_t i = 0; i < grid_.size(); ++i)
            if (grid_[i].present && grid_[i].ghost) {
                if (inGroup[i])
                    grid_[i].ghost = false;
                else
                    grid_[i].shown = !grid_[i].shown;
            }
        const bool clears = list.size() >= 3 || !hits.empty();
        if (!clears) {
            // A shot that clears nothing ends the match combo but leaves the drop combo, which
            // only DropPass changes.
            matchCombo_ = 0;
            for (int k = 0; k < lg::kDirections; ++k) {
                const lg::Cell n = lg::Neighbour(at, k);
                if (Valid(n) && IsBlackHole(At(n))) {
                    At(at) = SimBall{};  // swallowed
                    break;
                }
            }
            return;
        }
        if (!hits.empty()) {
            // A hit without a full group clears only the shot and what it struck: with one
            // matching neighbour the list has 2 cells and is cut to the shot, so that neighbour
            // stays.
            if (list.size() < 3) list = {at};
            list.insert(list.end(), hits.begin(), hits.end());
        }
        // Raised before Clear because Pop multiplies by it; the first clear in a row counts at 1.
        ++matchCombo_;
        Clear(list, colour);
    }

    // One strike on a ball, in stages: sturdy wood loses a hit without scoring, a chain comes off
    // and scores, and otherwise the ball leaves the board and acts on its neighbours.
    void Pop(lg::Cell c, std::vector<char>& inList) {
        SimBall& b = At(c);
        if (!b.present) return;
        if (b.item->T == BallKind::Wood && b.hp > 0) {
            --b.hp;
            return;
        }
        const long long points = static_cast<long long>(b.item->Score) * matchCombo_;
        if (b.chain) {
            b.chain = false;
            if (points > 0) result_.score += points;
            return;
        }
        if (points > 0) result_.score += points;
        ++result_.popped;
        // b refers to the grid cell, so the ball is copied before the cell is emptied; the effects
        // below need its kind.
        const SimBall popped = b;
        b = SimBall{};
        // Morph balls beside take the popped ball's kind (the shot is always a matched ball).
        const BallConfigItem* kind = popped.item;
        if (popped.c1 >= 0 && kind->IsMatchedBall && kind->C != popped.c1) kind = Plain(popped.c1);
        for (int k = 0; k < lg::kDirections; ++k) {
            const lg::Cell n = lg::Neighbour(c, k);
            if (!Valid(n)) continue;
            SimBall& m = At(n);
            if (!m.present || m.item->T != BallKind::Morph || !kind) continue;
            const BallConfigItem* becomes = kind;
            const int t = becomes->T;
            // A morph ball does not take on these special kinds; it becomes the first catalogue
            // item with the same C, or stays a morph when there is none.
            if (t == BallKind::GhostShown || t == BallKind::GhostHidden || t == BallKind::PlusMoves ||
                t == BallKind::MinusMoves || t == BallKind::RandomNoGrow)
                becomes = cat_.FirstWithC(becomes->C);
            if (becomes) SetKind(m, becomes);
        }
        // Paint gives plain neighbours a random colour among 0 to 4 still on the board. Balls in
        // the clear list are passed over, since they are already due to be cleared.
        if (popped.item->T == BallKind::Paint) {
            std::vector<int> active;
            for (int id = 0; id <= 4; ++id)
                if (ColourCount(id) > 0) active.push_back(id);
            for (int k = 0; k < lg::kDirections && !active.empty(); ++k) {
                const lg::Cell n = lg::Neighbour(c, k);
                if (!Valid(n) || inList[Index(n)]) continue;
                SimBall& m = At(n);
                if (!m.present || m.item->T != BallKind::Plain) continue;
                const int first = active[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(active.size())))];
                if (m.c2 >= 0) {
                    int second = active[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(active.size())))];
                    // With one active colour the two can't differ, and without the size test the
                    // loop would not end.
                    while (active.size() >= 2 && second == first)
                        second = active[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(active.size())))];
                    m.c1 = first;
                    m.c2 = second;
                    // Sets item directly because SetKind would wipe the second colour.
                    if (const BallConfigItem* plain = Plain(first)) m.item = plain;
                } else if (const BallConfigItem* plain = Plain(first)) {
                    SetKind(m, plain);
                }
            }
        }
    }

    // Strikes each listed ball, then lets unsupported ones fall. The move change is read before
    // Pop, which may empty the cell.
    void Clear(const std::vector<lg::Cell>& list, int colour) {
        std::vector<char> inList(grid_.size(), 0);
        for (lg::Cell c : list) inList[Index(c)] = 1;
        int change = 0;
        for (lg::Cell c : list) {
            SimBall& b = At(c);
            // Hits are appended to the group without checking for repeats, so a cell may already
            // be empty when its turn comes.
            if (!b.present) continue;
            if (b.item->T == BallKind::PlusMoves) change += 2;
            if (b.item->T == BallKind::MinusMoves) change -= 2;
            if (b.c2 >= 0) {  // a two-colour ball loses the shot's colour and stays
                // With colours 2 and 5, a shot of 2 leaves a ball of colour 5, and a shot of 5
                // leaves colour 2. The ball scores nothing at this step.
                if (b.c1 == colour) b.c1 = b.c2;
                b.c2 = -1;
                if (const BallConfigItem* plain = Plain(b.c1)) b.item = plain;
                continue;
            }
            Pop(c, inList);
        }
        moveChange_ += change;
        DropPass();
    }

    // Removes what no longer hangs from an anchor. Dropped balls score and count apart from popped
    // ones, but have none of Pop's effects on neighbours and do not change the move budget.
    void DropPass() {
        // Clouds with nothing around them go.
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < lg::CellsInRow(width_, r); ++c) {
                SimBall& b = At({r, c});
                if (!b.present || b.item->T != BallKind::Cloud) continue;
                // Clouds are anchors, so the marking below would keep a lonely one for good. Two
                // touching clouds keep each other.
                bool lonely = true;
                for (int k = 0; k < lg::kDirections && lonely; ++k) {
                    const lg::Cell n = lg::Neighbour({r, c}, k);
                    lonely = !(Valid(n) && At(n).present);
                }
                if (lonely) b = SimBall{};
            }
        // Mark what is held, then drop the rest.
        std::vector<char> held(grid_.size(), 0);
        std::vector<lg::Cell> stack;
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < lg::CellsInRow(width_, r); ++c)
                if (At({r, c}).present && At({r, c}).root) {
                    held[Index({r, c})] = 1;
                    stack.push_back({r, c});
                }
        while (!stack.empty()) {
            const lg::Cell cur = stack.back();
            stack.pop_back();
            for (int k = 0; k < lg::kDirections; ++k) {
                const lg::Cell n = lg::Neighbour(cur, k);
                if (!Valid(n) || !At(n).present || held[Index(n)]) continue;
                held[Index(n)] = 1;
                stack.push_back(n);
            }
        }
        int dropped = 0;
        long long dropScores = 0;
        for (std::size_t i = 0; i < grid_.size(); ++i)
            if (grid_[i].present && !held[i]) ++dropped;
        // A clear that drops nothing ends the drop combo.
        if (dropped == 0) {
            dropCombo_ = 0;
            return;
        }
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < lg::CellsInRow(width_, r); ++c) {
                SimBall& b = At({r, c});
                if (!b.present || held[Index({r, c})]) continue;
                dropScores += b.item->DropScore;
                b = SimBall{};
            }
        ++dropCombo_;
        result_.dropped += dropped;
        // The combo bonus comes on top of each ball's DropScore: three balls in the second
        // dropping clear in a row add 2 * 3 * 40 = 240.
        result_.score += dropScores + static_cast<long long>(dropCombo_) * dropped * 40;
    }

    const LevelConfig& level_;
    const BallConfig& cat_;
    SimulationOptions opt_;
    engine::RandomStream rng_;
    int width_ = 11;
    int rows_ = 0;
    std::vector<SimBall> grid_;
    std::vector<BallInfo> scripted_;
    // ball1_ is the ball ready to shoot, ball2_ the one waiting behind it.
    int ball1_ = -1, ball2_ = -1;
    int lastColour_ = -1, lastCount_ = 0;
    int matchCombo_ = 0, dropCombo_ = 0;
    // Net moves won and lost through special balls; Run subtracts it when working out the budget
    // needed.
    int moveChange_ = 0;
    SimulationResult result_;
};

}  // namespace

// Returns a default result when the level has no columns, a negative row count or a catalogue
// without plain colour 0, which the simulation falls back on. Zero rows are accepted and count as
// won at once.
SimulationResult SimulateLevel(const LevelConfig& level, const BallConfig& catalogue, const SimulationOptions& options) {
    if (level.NumColl < 1 || level.NumRow < 0 || !catalogue.GetBall(BallKind::Plain, 0)) return {};
    Sim sim(level, catalogue, options);
    return sim.Run();
}

}  // namespace game
