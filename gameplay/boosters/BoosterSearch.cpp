/*
 * Finds the balls a booster reaches by querying the physics world and mapping each collider back
 * to its Ball. BallOf drops balls that are no longer on the board, and AddOnce keeps results free
 * of duplicates in the order found. Rainbow goes further and spreads from the balls it finds
 * through the neighbours in the board map.
 */
#include "gameplay/boosters/BoosterSearch.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "gameplay/board/Ball.h"

#include <algorithm>

namespace game::BoosterSearch {
namespace {

engine::LayerMask BoardMask() { return engine::LayerBit(BallLayers::OnBoard); }

Ball* BallOf(engine::ColliderId id) {
    if (!id) return nullptr;
    // The stored pointer is untyped, so this cast requires board-layer colliders to keep their
    // engine::Collider2D as user data.
    auto* collider = static_cast<engine::Collider2D*>(engine::Physics2D::World().GetUserData(id));
    if (!collider) return nullptr;
    Ball* ball = collider->gameObject()->GetComponent<Ball>();
    // A ball on its way to the pool may still carry the layer for the rest of the frame.
    return ball && ball->IsOnBoard() ? ball : nullptr;
}

bool Listed(const std::vector<Ball*>& list, const Ball* b) { return std::find(list.begin(), list.end(), b) != list.end(); }

void AddOnce(std::vector<Ball*>& list, Ball* b) {
    if (b && !Listed(list, b)) list.push_back(b);
}

std::vector<Ball*> InCircle(engine::Vec2 at, float radius) {
    std::vector<Ball*> out;
    for (engine::ColliderId id : engine::Physics2D::World().OverlapCircleAll(at, radius, BoardMask())) AddOnce(out, BallOf(id));
    return out;
}

}  // namespace

std::vector<Ball*> Bomb(engine::Vec2 at) { return InCircle(at, kBombRadius); }

std::vector<Ball*> Thunder(engine::Vec2 at) {
    std::vector<Ball*> out;
    // The ray covers x from -10 to 20 at the landing height.
    auto hits = engine::Physics2D::World().RaycastAll({kThunderStartX, at.y}, {1, 0}, kThunderLength, BoardMask());
    for (const engine::RaycastHit& hit : hits) {
        Ball* b = BallOf(hit.collider);
        if (b && b->Config.CanDestroyByBooster) AddOnce(out, b);
    }
    return out;
}

std::vector<Ball*> Laser(engine::Vec2 origin, engine::Vec2 direction, float length, float topY) {
    std::vector<Ball*> out;
    engine::Vec2 dir = direction.Normalized();
    // A normalised direction has length 1, so anything below one half means there is no direction
    // to follow.
    if (length <= 0 || dir.Length() < 0.5f) return out;
    auto hits = engine::Physics2D::World().CircleCastAll(origin, kLaserRadius, dir, length, BoardMask());
    for (const engine::RaycastHit& hit : hits) {
        Ball* b = BallOf(hit.collider);
        // A ball centred exactly on topY is left out.
        if (b && b->Config.CanDestroyByBooster && b->transform().Position().y < topY) AddOnce(out, b);
    }
    return out;
}

// The list doubles as the visited set, which is what ends the recursion. The starting ball is not
// added up front, but a matching neighbour can add it on the way back.
void RainbowWalk(const BoardMap& map, const Ball* ball, int colour, bool isDouble, int colour1, int colour2, int t,
                 std::vector<Ball*>& list) {
    if (t == kMorphKind) return;
    // Depth first in neighbour order, like the colour match: the list's order is the pop order.
    for (Ball* n : map.Neighbours(ball)) {
        bool matches = isDouble ? n->IsMatchedColor(colour1, colour2) : n->IsMatchedColor(colour);
        if (!matches || n->Config.T != t || Listed(list, n)) continue;
        list.push_back(n);
        RainbowWalk(map, n, colour, isDouble, colour1, colour2, t, list);
    }
}

std::vector<Ball*> Rainbow(const BoardMap& map, engine::Vec2 at) {
    std::vector<Ball*> seeds;
    for (Ball* b : InCircle(at, kRainbowSeedRadius))
        if (b->Config.IsMatchedBall || b->Config.T == kMorphKind) seeds.push_back(b);
    std::vector<Ball*> out = seeds;
    for (Ball* s : seeds) {
        // Each seed walks with a fresh list. Sharing out would make the seeds already in it block
        // the walk, cutting off balls behind them. With two touching seeds A and B of one colour,
        // A's walk lists B and then A, and AddOnce drops both as already present.
        std::vector<Ball*> walked;
        RainbowWalk(map, s, s->Config.C, s->isDouble, s->DoubleId1, s->DoubleId2, s->Config.T, walked);
        for (Ball* b : walked) AddOnce(out, b);
    }
    return out;
}

}  // namespace game::BoosterSearch
