#pragma once
// 2D colliders, shape casts and overlap queries, and ballistic bodies.
//
// The board needs geometry, not a physics solver: casts along the aim line, overlaps for the
// boosters, and balls that fall under gravity once they lose their hold. Nothing here resolves
// contacts; bodies only move.
//
// Coordinates are world units, y up. Box sizes are always half sizes.
//
// Colliders and bodies are named by generation-checked ids: a removed collider's id reads as
// invalid for ever (setters ignore it, getters return defaults), so scene components can hold
// one safely whatever order things are torn down in.
//
// Query rules, shared by every cast:
// - Disabled colliders and colliders whose layer bit is not in the mask are skipped.
// - Shapes closer than kContactSlop count as touching. A cast that merely grazes a shape (comes
//   within the slop without penetrating) hits it at the point of closest approach; a cast that
//   misses by more than the slop does not hit.
// - A cast that starts touching a shape hits it at distance 0 only when it moves into it; moving
//   away or along its surface it does not hit it (so an aim line can be recast from where it
//   touched a wall).
// - A cast that starts overlapping a shape (deeper than the slop) hits it at distance 0 with the
//   normal opposite to the direction, whichever way it moves, as common 2D engines do. A short
//   ray that starts inside a ball must find that ball.
// - A cast of zero length (distance 0, or a zero direction) is an overlap test: it reports every
//   shape it touches or overlaps at distance 0. Its normal is the touched surface's normal, or
//   the reverse direction for an overlap (the surface normal when the direction is zero).
// - All-hit queries are sorted by distance; equal distances keep the colliders' creation order.
//   First-hit queries return the first entry of that order. Overlap queries list colliders in
//   creation order.
// - Distances may be +infinity (unbounded casts); negative distances count as 0. Non-finite
//   origins, directions or sizes make a query return nothing, with a warning; a negative probe
//   size counts as 0, also with a warning.

#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

namespace geometry {
struct DVec;
}

using LayerMask = uint32_t;
constexpr int kPhysicsLayerCount = 32;
constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
constexpr LayerMask LayerBit(int layer) {
    return layer >= 0 && layer < kPhysicsLayerCount ? LayerMask(1u) << layer : 0u;
}

// Gap in world units within which shapes count as touching (see the query rules above).
constexpr float kContactSlop = 1e-4f;

struct ColliderId {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0 never names a collider

    constexpr bool Valid() const { return generation != 0; }
    constexpr explicit operator bool() const { return Valid(); }
    constexpr bool operator==(const ColliderId&) const = default;
};

struct BodyId {
    uint32_t slot = 0;
    uint32_t generation = 0;

    constexpr bool Valid() const { return generation != 0; }
    constexpr explicit operator bool() const { return Valid(); }
    constexpr bool operator==(const BodyId&) const = default;
};

enum class ShapeType : uint8_t { Circle, Box, Segment };

// Everything a collider is made of. Segment end points are relative to position, so moving a
// segment moves both ends.
struct ColliderDef {
    ShapeType type = ShapeType::Circle;
    Vec2 position;            // centre of a circle or box; reference point of a segment
    float radius = 0.5f;      // circle
    Vec2 halfSize{0.5f, 0.5f};  // box
    Vec2 a, b;                // segment, relative to position
    int layer = 0;            // 0..31
    bool enabled = true;
    std::string tag;
    void* userData = nullptr;
    uint64_t userId = 0;

    static ColliderDef Circle(Vec2 centre, float radius, int layer = 0);
    static ColliderDef Box(Vec2 centre, Vec2 halfSize, int layer = 0);
    // From world end points; position becomes the midpoint.
    static ColliderDef Segment(Vec2 a, Vec2 b, int layer = 0);
};

struct RaycastHit {
    ColliderId collider;     // invalid when nothing was hit
    float distance = 0;      // travelled along the direction to the contact
    float fraction = 0;      // distance / the cast's distance; 0 for zero-length and unbounded casts
    Vec2 point;              // contact point on the collider (the origin when it starts inside)
    Vec2 normal;             // unit surface normal at the contact, out of the collider
    Vec2 centroid;           // the cast shape's centre at the contact
    void* userData = nullptr;  // copied from the collider
    uint64_t userId = 0;

    explicit operator bool() const { return collider.Valid(); }
};

enum class BodyType : uint8_t {
    Kinematic,  // moves by its velocity only
    Dynamic,    // also accelerated by gravity times its gravity scale
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- Colliders ---
    ColliderId AddCollider(const ColliderDef& def);
    ColliderId AddCircle(Vec2 centre, float radius, int layer = 0);
    ColliderId AddBox(Vec2 centre, Vec2 halfSize, int layer = 0);
    ColliderId AddSegment(Vec2 a, Vec2 b, int layer = 0);
    // Detaches it from its body. Returns false for an id that is already gone.
    bool RemoveCollider(ColliderId id);
    bool IsValid(ColliderId id) const;
    size_t ColliderCount() const { return liveColliders_; }
    // Removes every collider and body; their ids stay invalid.
    void Clear();

    // Setters ignore an invalid id; getters return the default value for it.
    // Moving a collider that belongs to a body changes its offset from the body.
    void SetPosition(ColliderId id, Vec2 position);
    Vec2 GetPosition(ColliderId id) const;
    void SetEnabled(ColliderId id, bool enabled);
    bool IsEnabled(ColliderId id) const;
    void SetLayer(ColliderId id, int layer);
    int GetLayer(ColliderId id) const;
    void SetTag(ColliderId id, std::string tag);
    const std::string& GetTag(ColliderId id) const;
    bool CompareTag(ColliderId id, std::string_view tag) const;
    void SetUserData(ColliderId id, void* userData);
    void* GetUserData(ColliderId id) const;
    void SetUserId(ColliderId id, uint64_t userId);
    uint64_t GetUserId(ColliderId id) const;
    ShapeType GetShapeType(ColliderId id) const;
    void SetCircleRadius(ColliderId id, float radius);   // circles only
    void SetBoxHalfSize(ColliderId id, Vec2 halfSize);   // boxes only
    // Segments only; world end points, the position becomes their midpoint.
    void SetSegmentPoints(ColliderId id, Vec2 a, Vec2 b);
    std::pair<Vec2, Vec2> GetSegmentPoints(ColliderId id) const;  // world end points
    // World-space bounds (x, y is the lower-left corner).
    Rect GetBounds(ColliderId id) const;
    // A copy of everything the collider is made of (a default def for an invalid id).
    ColliderDef Describe(ColliderId id) const;

    // --- Casts ---
    RaycastHit CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                          LayerMask mask = kAllLayers) const;
    std::vector<RaycastHit> CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                          LayerMask mask = kAllLayers) const;
    // A zero-length ray is a point probe: it reports the colliders containing the origin.
    RaycastHit Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask = kAllLayers) const;
    std::vector<RaycastHit> RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                       LayerMask mask = kAllLayers) const;
    // An axis-aligned box (centre, half size) swept along direction.
    RaycastHit BoxCast(Vec2 centre, Vec2 halfSize, Vec2 direction, float distance,
                       LayerMask mask = kAllLayers) const;
    std::vector<RaycastHit> BoxCastAll(Vec2 centre, Vec2 halfSize, Vec2 direction, float distance,
                                       LayerMask mask = kAllLayers) const;

    // --- Overlaps (touching counts); "first" is the earliest created; invalid id when none ---
    ColliderId OverlapCircle(Vec2 centre, float radius, LayerMask mask = kAllLayers) const;
    std::vector<ColliderId> OverlapCircleAll(Vec2 centre, float radius, LayerMask mask = kAllLayers) const;
    ColliderId OverlapPoint(Vec2 point, LayerMask mask = kAllLayers) const;
    std::vector<ColliderId> OverlapPointAll(Vec2 point, LayerMask mask = kAllLayers) const;
    ColliderId OverlapBox(Vec2 centre, Vec2 halfSize, LayerMask mask = kAllLayers) const;
    std::vector<ColliderId> OverlapBoxAll(Vec2 centre, Vec2 halfSize, LayerMask mask = kAllLayers) const;

    // --- Bodies ---
    void SetGravity(Vec2 gravity);
    Vec2 Gravity() const { return gravity_; }

    BodyId CreateBody(BodyType type, Vec2 position);
    // Creates a body at the collider's position and attaches the collider to it.
    BodyId CreateBody(BodyType type, ColliderId collider);
    // Its colliders stay where they are, detached. Returns false for an id that is already gone.
    bool DestroyBody(BodyId id);
    bool IsValid(BodyId id) const;
    size_t BodyCount() const { return liveBodies_; }

    // The collider follows the body from now on, keeping its current offset from it. A collider
    // follows one body at most: attaching moves it from its previous one.
    void AttachCollider(BodyId body, ColliderId collider);
    void DetachCollider(ColliderId collider);
    BodyId GetBody(ColliderId collider) const;

    // Switching type keeps position and velocity.
    void SetBodyType(BodyId id, BodyType type);
    BodyType GetBodyType(BodyId id) const;
    // Moves the body's colliders with it at once.
    void SetBodyPosition(BodyId id, Vec2 position);
    Vec2 GetBodyPosition(BodyId id) const;
    void SetVelocity(BodyId id, Vec2 velocity);
    Vec2 GetVelocity(BodyId id) const;
    void SetGravityScale(BodyId id, float scale);
    float GetGravityScale(BodyId id) const;  // 1 by default

    // Advances every body by dt seconds (semi-implicit Euler: velocity first, then position) and
    // moves their colliders. dt of 0 or less does nothing.
    void Step(float dt);

private:
    struct Collider;
    struct Hot;
    struct Body;
    struct Probe;
    struct Window;

    Collider* Find(ColliderId id);
    const Collider* Find(ColliderId id) const;
    Body* Find(BodyId id);
    const Body* Find(BodyId id) const;
    void UpdateBounds(Collider& c);
    void SyncHot(const Collider& c);
    static Window SweptWindow(geometry::DVec from, geometry::DVec to, geometry::DVec ext);
    void Detach(Collider& c, ColliderId id);

    // Collects hits of the probe; firstOnly keeps just the best one.
    void Query(const Probe& probe, Vec2 origin, Vec2 direction, float distance, LayerMask mask,
               bool firstOnly, std::vector<RaycastHit>& out) const;
    void Overlap(const Probe& probe, Vec2 centre, LayerMask mask, bool firstOnly,
                 std::vector<ColliderId>& out) const;

    std::vector<Collider> colliders_;
    std::vector<Hot> hot_;  // what the query loops read, packed: bounds and the live layer bit
    std::vector<uint32_t> freeColliders_;
    size_t liveColliders_ = 0;
    uint64_t nextSerial_ = 1;
    std::vector<Body> bodies_;
    std::vector<uint32_t> freeBodies_;
    size_t liveBodies_ = 0;
    Vec2 gravity_{0.0f, -9.81f};
};

// The game-wide world. The app steps it once per frame with the frame's scaled delta.
class Physics2D {
public:
    static PhysicsWorld& World();
    // Makes another world the game-wide one (a test harness's own); nullptr restores the
    // built-in world. The caller keeps ownership and must restore before destroying it.
    static void SetWorld(PhysicsWorld* world);
};

}  // namespace engine
