// The board: what a landed shot does — match, clear, drop, score — and what follows a clear.

#include "state/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "framework/sound/SoundController.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/boosters/BoosterSearch.h"

#include <algorithm>

namespace game {
namespace {

using BS = game::BoardState;

// The laser booster's button, charged by every clearing shot.
constexpr int kLaserButton = 3;

bool Has(const std::vector<Ball*>& list, const Ball* b) { return std::find(list.begin(), list.end(), b) != list.end(); }

}  // namespace

// Collects the neighbours that pop whatever the shot's colour. CheckClear asks for them apart from
// the colour group, because even one is enough to start a clear.
std::vector<Ball*> LevelManager::GetCloudNeighbors(const Ball* ball) const {
    std::vector<Ball*> out;
    for (Ball* n : map_.Neighbours(ball))
        if (n->Config.IsShootCanDestroy) out.push_back(n);
    return out;
}

// BallsWillBeClear doubles as the visited set, so the caller must empty it first. The starting
// ball is not added up front: it joins when a matching neighbour's own walk comes back to it. A
// red shot touching one red that touches another gives neighbour, shot, second red (in neighbour
// order), so the size test sees 3; with a single red neighbour it sees 2.
void LevelManager::GetAllNeighbors(Ball* ball, int colour) {
    // Depth first, in neighbour order: the order of the list is the order of the pops.
    for (Ball* n : map_.Neighbours(ball)) {
        // Hidden ghosts neither join the group nor carry the walk on to balls behind them.
        if (!n->IsShow || !n->IsMatchedColor(colour) || !n->Config.IsMatchedBall) continue;
        if (Has(BallsWillBeClear, n)) continue;
        BallsWillBeClear.push_back(n);
        GetAllNeighbors(n, colour);
    }
}

// Resolves a landed shot. Boosters branch off at once; a plain ball either starts ClearBalls,
// which brings the next ball when it ends, or misses, and then the next ball is spawned right
// here.
void LevelManager::CheckClear(Ball* shot) {
    if (!shot) return;
    if (shot->BoosterType != game::BoosterType::None) {
        CheckClearForBooster(shot);
        return;
    }
    const int c = shot->Config.C;
    BallsWillBeClear.clear();
    std::vector<Ball*> touched = GetCloudNeighbors(shot);
    GetAllNeighbors(shot, c);
    engine::Vec2 at = shot->transform().Position();
    // Neighbours of another colour are pushed away from the shot, whether or not anything clears.
    for (Ball* n : map_.Neighbours(shot))
        if (n->Config.C != c) n->ShakeBall((n->transform().Position() - at).Normalized());
    bool group = BallsWillBeClear.size() >= 3;
    if (group)
        for (Ball* b : BallsWillBeClear) map_.RemoveGhost(b);
    // Ghosts change between shown and hidden after every shot, cleared or not.
    for (Ball* g : std::vector<Ball*>(map_.GhostBalls())) {
        g->IsShow = !g->IsShow;
        g->UpdateGhost(true);
    }

    if (!touched.empty() || group) {
        if (!touched.empty()) {
            // Without a group the list may hold one or two same-coloured balls that must stay.
            // They are thrown out and only the shot pops together with the balls it touched.
            if (!group) BallsWillBeClear.assign(1, shot);
            for (Ball* t : touched)
                if (!Has(BallsWillBeClear, t)) BallsWillBeClear.push_back(t);
        }
        if (SoundController::IsVibration()) Remote().UseVibration(1);
        BoardState = BS::BoardClear;
        // Colour counts drop now, before the pops are played, so listeners of OnClearStarted
        // already read the new totals. A double ball gives up only the shot's colour here, since
        // its other colour remains on the board.
        for (Ball* b : BallsWillBeClear) {
            if (!b->Config.IsMatchedBall) continue;
            if (b->isDouble) {
                if (b->IsMatchedColor(c)) map_.Uncount(b, c);
            } else {
                map_.Uncount(b, b->Config.C);
            }
        }
        OnClearStarted.Invoke(BallsWillBeClear);
        StartCoroutine(ClearBalls(shot, at, 1.0f));
        // The banner needs at least two clears in a row: the first has previous 0 and shows
        // nothing, the second shows 2, and the last one shown is 7 (previous 6).
        int previous = CountMatchCombo;
        CountMatchCombo = previous + 1;
        if (previous >= 1 && previous <= 6 && Hud().IsBoosterUnlocked(kLaserButton) && !Hud().IsBoosterFree(kLaserButton))
            Hud().ShowComboBanner(CountMatchCombo);
        Hud().AddBoosterCharge(kLaserButton, 1);
        return;
    }

    // A miss ends the run of clears and also empties the laser meter, unless that booster is
    // locked or free.
    CountMatchCombo = 0;
    if (Hud().IsBoosterUnlocked(kLaserButton) && !Hud().IsBoosterFree(kLaserButton)) Hud().ResetBoosterMeter(kLaserButton);
    if (SoundController::IsVibration()) Remote().UseVibration(3);
    // Of several black holes next to the shot, the nearest takes it; at equal distance the first
    // in neighbour order wins.
    Ball* hole = nullptr;
    float best = 0;
    for (Ball* n : map_.Neighbours(shot)) {
        if (!n->IsBlackHold()) continue;
        float d = engine::Vec2::Distance(n->transform().Position(), at);
        if (!hole || d < best) {
            hole = n;
            best = d;
        }
    }
    // A hidden ghost the shot settled on gives its cell up.
    RowCol cell = shot->Cell();
    for (Ball* under : {map_.At(cell), map_.Under(cell)}) {
        if (!under || under == shot || !under->IsGhost) continue;
        RemoveFromBoard(under);
        under->Despawn();
    }
    if (hole)
        StartCoroutine(Swallow(shot, hole));
    else
        CheckMoveBoard();
    SpawnNewBall();
    RandomColor();
}

void LevelManager::CheckClearForBooster(Ball* booster) {
    // Paid on landing: a booster that flew out through the top costs nothing.
    PayForBooster(booster->BoosterType);
    // Collider positions are brought up to date before the searches, since the bomb finds its
    // balls by their colliders.
    SyncColliders();
    engine::Vec2 at = booster->transform().Position();
    std::vector<Ball*> found;
    switch (booster->BoosterType) {
        case game::BoosterType::Thunder:
            PlaySound(int(SoundSlot::bubble_lightning));
            found = BoosterSearch::Thunder(at);
            break;
        case game::BoosterType::Rainbow:
            PlaySound(int(SoundSlot::item_rainbow_paint));
            found = BoosterSearch::Rainbow(map_, at);
            break;
        case game::BoosterType::Bomb:
            PlaySound(int(SoundSlot::item_firecracker));
            found = BoosterSearch::Bomb(at);
            break;
        // An unexpected type finds nothing, but the booster itself is still cleared below, so the
        // turn goes on and the launcher is served.
        default:
            engine::Log::Warning("board: booster {} cannot land", int(booster->BoosterType));
            break;
    }
    // The booster heads the list. It lies at distance 0 from the start point, so its own delay is
    // 0.
    BallsWillBeClear.assign(1, booster);
    for (Ball* b : found)
        if (!Has(BallsWillBeClear, b)) BallsWillBeClear.push_back(b);
    // The whole ball goes: every colour it adds leaves the book now.
    for (Ball* b : BallsWillBeClear)
        if (b->Config.IsMatchedBall) map_.UncountAll(b);
    BoardState = BS::BoardClear;
    OnClearStarted.Invoke(BallsWillBeClear);
    // The factor 0.1 makes the pop wave ten times faster than the 1.0 of a colour match.
    StartCoroutine(ClearBalls(booster, at, 0.1f));
}

engine::Task LevelManager::Swallow(Ball* shot, Ball* hole) {
    // The shot can go away during the wait, so the handle is tested before the pointer is used
    // again.
    engine::Handle<Ball> s(shot);
    if (shot->Render) shot->Render->sortingOrder = 1;
    engine::Tweens::Scale(shot->gameObject(), 0.0f, 0.3f);
    engine::Tweens::Move(shot->gameObject(), hole->transform().Position(), 0.3f);
    co_await engine::WaitSeconds(0.3);
    if (s) {
        RemoveFromBoard(shot);
        shot->Despawn();
    }
    BoardState = BS::None;
}

// Pops the list as a wave, waits for the last pop, then drops what lost its hold and brings the
// next ball. The origin is among the balls being popped, so its type and colour are read before
// the first wait, and the list is copied because the member is rewritten by later shots.
engine::Task LevelManager::ClearBalls(Ball* origin, engine::Vec2 start, float timeScale) {
    engine::Handle<Ball> originHandle(origin);
    bool boosterOrigin = origin->BoosterType != game::BoosterType::None;
    bool thunder = origin->BoosterType == game::BoosterType::Thunder;
    int originColour = origin->Config.C;
    std::vector<Ball*> list = BallsWillBeClear;
    float speed = GameConfig::Values().ClearOnMatchSpeed;
    int moves = 0;
    int started = 0;
    for (size_t idx = 0; idx < list.size(); ++idx) {
        Ball* b = list[idx];
        engine::Vec2 pos = b->transform().Position();
        if (b->Config.T == BallKind::PlusMoves) {
            moves += 2;
            Hud().ShowMoveChange(pos + engine::Vec2{0, ballSize * 0.5f}, 2, false);
        } else if (b->Config.T == BallKind::MinusMoves) {
            moves -= 2;
            Hud().ShowMoveChange(pos + engine::Vec2{0, ballSize * 0.5f}, -2, false);
        }
        // ClearOnMatchSpeed acts as seconds per unit of distance: at 0.1, a ball 3 units away pops
        // after 0.3 s for a match and 0.03 s for a booster.
        float delay = engine::Vec2::Distance(start, pos) * speed * timeScale;
        if (b->countColor < 2 || boosterOrigin) {
            // A ball keeps its hold on the board until it really pops (a chain that only breaks
            // stays an anchor).
            ++CountDestroy;
            StartCoroutine(b->DelayDestroyBall(originHandle, delay, started, started == int(list.size()) - 1));
            ++started;
        } else {
            // A ball with two colours left loses one and stays on the board. It is not added to
            // CountDestroy, so the drop pass does not wait for its change.
            b->countColor -= 1;
            b->StartCoroutine(b->ClearColor(originColour, delay));
        }
    }
    if (moves != 0) {
        // Bonus and penalty balls are netted before the clamp: one +2 and two -2 balls give -2,
        // which turns 1 move left into 0 and not -1.
        MoveLeft = std::max(0, MoveLeft + moves);
        Hud().SetMoves(MoveLeft);
        Hud().ShowMoveChange(StartBalls->transform().Position() + engine::Vec2{0, 2}, moves, true);
    }
    co_await engine::WaitUntil([this] { return CountDestroy <= 0; });

    // The drop pass: whatever no anchor still holds falls.
    BoardState = BS::WaitToCheckMatch;
    for (Ball* b : map_.Balls()) b->needUpdate = false;
    // The snapshot is taken before the isolated clouds pop, so those clouds stay in it and are
    // scored with the dropped balls.
    _tempBalls = map_.Balls();
    for (Ball* cloud : std::vector<Ball*>(map_.CloudBalls()))
        if (!map_.HasNeighbours(cloud)) cloud->DestroyBall();
    RemoveConnected(_tempBalls);
    if (_tempBalls.empty()) {
        CountDropCombo = 0;
    } else {
        CountDropCombo += 1;
        // Points grow with drops in a row: 5 balls on the second such clear give 2 * 5 * 40 = 400.
        // A clear that drops nothing resets the run.
        int points = CountDropCombo * int(_tempBalls.size()) * 40;
        Hud().ShowDropCompliment(StartBalls->transform().Position() + engine::Vec2{0, 2}, CountDropCombo - 1, points);
        AddScore(points);
        std::vector<Ball*> dropped = _tempBalls;
        OnBallsDropped.Invoke(dropped);
        for (Ball* d : dropped) {
            // An isolated cloud already popped: it counts among the dropped balls, once.
            if (!d->IsOnBoard()) continue;
            if (d->isDouble) {
                if (d->DoubleId1 >= 0) d->DoubleId1 = -100;
                if (d->DoubleId2 >= 0) d->DoubleId2 = -100;
            }
            RemoveFromBoard(d);
            d->SetDropWhenLoseConnect(!thunder);
        }
    }
    co_await engine::EndOfFrame{};
    co_await engine::EndOfFrame{};
    // The coroutine first waits for the end of a frame, so the board check and the recolouring
    // below run before it decides how the turn ends.
    StartCoroutine(DelaySpawnNewBall());
    CheckMoveBoard();
    RandomColor();
}

// Leaves in candidates the balls that hang on no root. With root A holding B and B holding C,
// while D touches none of them, only D remains. Balls already off the board remain too.
void LevelManager::RemoveConnected(std::vector<Ball*>& candidates) {
    for (Ball* b : map_.Balls()) b->hasConnect = false;
    for (Ball* root : std::vector<Ball*>(map_.RootBalls())) {
        if (root->hasConnect) continue;
        std::vector<Ball*> connected{root};
        GetAllBallHasConnect(root, connected);
        for (Ball* b : connected) b->hasConnect = true;
    }
    // What no walk reached stays; the order of the candidates is kept.
    std::erase_if(candidates, [](Ball* b) { return b->hasConnect && b->IsOnBoard(); });
}

// Uses its own stack, so a large board cannot exhaust the call stack. Balls are marked when
// pushed, which keeps one from entering twice. Other roots are skipped because each starts a walk
// of its own.
void LevelManager::GetAllBallHasConnect(Ball* root, std::vector<Ball*>& connected) {
    std::vector<Ball*> stack{root};
    std::vector<Ball*> around;
    while (!stack.empty()) {
        Ball* at = stack.back();
        stack.pop_back();
        map_.Neighbours(at, around);
        // Reverse onto the stack, so the walk visits neighbours in their order.
        for (auto it = around.rbegin(); it != around.rend(); ++it) {
            Ball* n = *it;
            if (n->IsRoot || n->hasConnect) continue;
            n->hasConnect = true;
            connected.push_back(n);
            stack.push_back(n);
        }
    }
}

engine::Task LevelManager::DelaySpawnNewBall() {
    co_await engine::EndOfFrame{};
    // Completion is tested before the moves, so a last shot that finishes the level wins. After a
    // booster both launcher balls are still in place and only need checking; after a normal shot
    // Ball1 is empty and must be refilled.
    if (!CheckLevelComplete()) {
        if (IsUseBooster) {
            IsUseBooster = false;
            // A booster clear can take the last moves away (a -2 ball): the level ends here too.
            if (MoveLeft <= 0)
                SpawnNewBall();  // hands the level to the flow, as after any last move
            else
                CheckSpawnBallAfterUseBooster();
        } else {
            SpawnNewBall();
        }
        co_return;
    }
    if (!isActiveIngameUI) co_await engine::WaitSeconds(1.5);
    Flow().OnLevelComplete(*this);
}

// Balls that add to no plain colour do not hold the level open: it is complete once the plain
// counts are gone, even with such balls still on the board.
bool LevelManager::CheckLevelComplete() const {
    if (map_.Balls().empty()) return true;
    for (int id = 0; id < kPlainColourCount; ++id)
        if (map_.CountOf(id) > 0) return false;
    return true;
}

int LevelManager::GetTargetBallRemain() const {
    int sum = 0;
    for (int id = 0; id < kPlainColourCount; ++id) sum += map_.CountOf(id);
    return sum;
}

// The same delay ClearBalls works out for a match, where the time scale is 1.
float LevelManager::GetDelayTime(engine::Vec2 a, engine::Vec2 b) const {
    return engine::Vec2::Distance(a, b) * GameConfig::Values().ClearOnMatchSpeed;
}

void LevelManager::CheatComplete() {
    // With the counts at zero CheckLevelComplete returns true while balls are still there, so the
    // level ends by its normal route.
    map_.ZeroAllCounts();
    StartCoroutine(DelaySpawnNewBall());
}

}  // namespace game
