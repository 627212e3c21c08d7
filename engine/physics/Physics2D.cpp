/*
 * Keeps colliders and bodies in slot arrays and answers casts and overlaps against them. An id is
 * a slot and a generation; removing an object changes the generation, so old ids stop resolving. A
 * query scans a compact array that runs parallel to the colliders, drops those outside its swept
 * bounds or layer mask, and runs the exact geometry on the rest. A change to a collider must
 * therefore also reach its entry there, through UpdateBounds for shape and position and SyncHot
 * for layer, enabled and alive. Stepping moves bodies, which carry their attached colliders; it
 * does not resolve collisions.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/Log.h"
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace engine {

using geometry::DVec;
using geometry::RoundedPolygon;

namespace {

static_assert(float(geometry::kContactSlop) == kContactSlop);

// How far into a touching shape a cast must point to count as moving into it (a cosine).
constexpr double kIntoThreshold = 1e-6;

enum class ProbeKind : uint8_t { Point, Circle, Box };

// Size and outline of a collider of any type; the geometry reads only the fields that belong to
// its type. The segment ends are stored relative to position, so moving a collider means changing
// position alone.
struct Shape {
    ShapeType type = ShapeType::Circle;
    Vec2 position;
    float radius = 0.5f;
    Vec2 halfSize{0.5f, 0.5f};
    Vec2 a, b;  // relative to position
};

bool Finite(float v) { return std::isfinite(v); }
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// A size that must be finite and not negative; anything else becomes 0 with a warning.
float CheckedSize(float v, const char* what) {
    if (Finite(v) && v >= 0) return v;
    Log::Warning("Physics2D: {} {} is not a size; using 0", what, v);
    return 0;
}

Vec2 CheckedHalfSize(Vec2 v, const char* what) {
    return {CheckedSize(v.x, what), CheckedSize(v.y, what)};
}

int CheckedLayer(int layer) {
    if (layer >= 0 && layer < kPhysicsLayerCount) return layer;
    Log::Warning("Physics2D: layer {} is outside 0..31; using 0", layer);
    return 0;
}

}  // namespace

// One slot of the collider array. The slot outlives the collider: removal only marks it dead and
// queues it for reuse, so whatever the last owner left behind must be reset by AddCollider.
struct PhysicsWorld::Collider {
    uint32_t generation = 0;
    bool alive = false;
    uint64_t serial = 0;  // creation order, never reused
    Shape shape;
    int layer = 0;
    bool enabled = true;
    std::string tag;
    void* userData = nullptr;
    uint64_t userId = 0;
    BodyId body;
    // Collider position minus body position, which keeps the two together as the body moves.
    Vec2 bodyOffset;
};

// A copy of what the query loops read, packed so that a full board stays in the first-level cache.
struct PhysicsWorld::Hot {
    // Index i here is index i in the collider array, so the two must grow together.
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    LayerMask bit = 0;  // the layer's bit while alive and enabled, else 0
    Shape shape;
};

struct PhysicsWorld::Body {
    uint32_t generation = 0;
    bool alive = false;
    BodyType type = BodyType::Kinematic;
    Vec2 position;
    Vec2 velocity;
    float gravityScale = 1;
    std::vector<ColliderId> colliders;
};

// What a query moves or places. The kind decides which field counts; the defaults give a point of
// no size, which is what the ray and point queries pass.
struct PhysicsWorld::Probe {
    ProbeKind kind = ProbeKind::Point;
    double radius = 0;  // circle
    DVec half;          // box
};

// Geometry of one probe against one collider; kept out of the class so that the world's
// bookkeeping and the maths stay apart.
namespace {

// The shape the probe's centre must reach to touch the collider.
template <typename ProbeT>
RoundedPolygon MinkowskiOf(const Shape& s, const ProbeT& p) {
    const DVec pos(s.position);
    const double probeRadius = p.kind == ProbeKind::Circle ? p.radius : 0.0;
    // A symmetric probe is its own mirror image, so adding the two shapes is enough. Box against
    // box adds the half sizes: (1, 1) and (0.5, 0.5) give (1.5, 1.5), and the probe is then a
    // point against that larger box. Box against circle gives the box with its corners rounded by
    // the circle's radius.
    switch (s.type) {
    case ShapeType::Circle:
        if (p.kind == ProbeKind::Box) return geometry::MakeBox(pos, p.half, s.radius);
        return geometry::MakeDisc(pos, s.radius + probeRadius);
    case ShapeType::Box:
        if (p.kind == ProbeKind::Box) {
            return geometry::MakeBox(pos, DVec(s.halfSize) + p.half, 0);
        }
        return geometry::MakeBox(pos, DVec(s.halfSize), probeRadius);
    case ShapeType::Segment: {
        const DVec a = pos + DVec(s.a), b = pos + DVec(s.b);
        if (p.kind != ProbeKind::Box) return geometry::MakeCapsule(a, b, probeRadius);
        // A box slid along a slanted segment covers neither a box nor a capsule, so its four
        // corners are placed at both ends and the convex hull of the eight is taken.
        DVec pts[8];
        int n = 0;
        for (DVec end : {a, b}) {
            for (double sx : {-1.0, 1.0}) {
                for (double sy : {-1.0, 1.0}) pts[n++] = end + DVec{sx * p.half.x, sy * p.half.y};
            }
        }
        return geometry::MakeHull(pts, n, 0);
    }
    }
    return {};
}

// Where the probe, centred at c, touches the collider; n points from the collider to the probe.
template <typename ProbeT>
DVec ContactPoint(const Shape& s, const ProbeT& p, DVec c, DVec n) {
    if (p.kind == ProbeKind::Point) return c;
    if (p.kind == ProbeKind::Circle) return c - n * p.radius;
    const DVec pos(s.position);
    const DVec lo = c - p.half, hi = c + p.half;
    switch (s.type) {
    case ShapeType::Circle:
        return pos + n * double(s.radius);
    case ShapeType::Box: {
        // The middle of the touching span of the two boxes.
        const DVec h(s.halfSize);
        // On the touching axis the span has next to no width, so its middle lies on the shared
        // face. On the other axis a probe over x 0 to 2 against a box over x 1 to 5 shares 1 to 2,
        // and the point gets x 1.5.
        double x0 = std::max(lo.x, pos.x - h.x), x1 = std::min(hi.x, pos.x + h.x);
        double y0 = std::max(lo.y, pos.y - h.y), y1 = std::min(hi.y, pos.y + h.y);
        return {(x0 + x1) * 0.5, (y0 + y1) * 0.5};
    }
    case ShapeType::Segment: {
        // The middle of the part of the segment inside the (slightly grown) probe box.
        const DVec a = pos + DVec(s.a), d = DVec(s.b) - DVec(s.a);
        // Clips the segment, as a parameter from 0 to 1, against the box one axis at a time. A
        // segment from (0, 0) to (4, 0) under a box over x 1 to 3 keeps about 0.25 to 0.75, whose
        // middle gives (2, 0).
        double t0 = 0, t1 = 1;
        const double slop = geometry::kContactSlop;
        const double starts[2] = {a.x, a.y}, deltas[2] = {d.x, d.y};
        const double mins[2] = {lo.x - slop, lo.y - slop}, maxs[2] = {hi.x + slop, hi.y + slop};
        for (int axis = 0; axis < 2 && t0 <= t1; ++axis) {
            if (std::fabs(deltas[axis]) < 1e-12) {
                // The segment does not move along this axis, so it is inside for its whole length
                // or not at all; -1 empties the range.
                if (starts[axis] < mins[axis] || starts[axis] > maxs[axis]) t1 = -1;
                continue;
            }
            double ta = (mins[axis] - starts[axis]) / deltas[axis];
            double tb = (maxs[axis] - starts[axis]) / deltas[axis];
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
        }
        if (t0 <= t1) return a + d * ((t0 + t1) * 0.5);
        // The clip came out empty, so fall back to the point of the segment nearest the box
        // centre. A segment of no length has l2 of 0 and takes its first end, which avoids
        // dividing by zero.
        double l2 = d.SqrLength();
        double t = l2 > 0 ? std::clamp(geometry::Dot(c - a, d) / l2, 0.0, 1.0) : 0.0;
        return a + d * t;
    }
    }
    return c;
}

struct HitGeometry {
    double distance = 0;
    DVec point, normal, centroid;
};

// A probe that starts touching or overlapping the collider (sep within the slop).
template <typename ProbeT>
bool StartContact(const Shape& s, const ProbeT& p, DVec o, DVec dir, bool zeroLength,
                  const geometry::Separation& sep, HitGeometry& hit) {
    // The caller has already checked the upper side, so this leaves gaps from -slop to slop. A
    // deeper start is an overlap, which counts as a hit whatever the direction.
    const double slop = geometry::kContactSlop;
    const bool touching = sep.distance >= -slop && sep.hasNormal;
    // dir is either unit length or zero, so 0.5 tells the two apart whatever the rounding.
    const bool hasDir = dir.SqrLength() > 0.5;
    // Lets a probe that rests on a surface be cast off it again. With normal (0, 1), moving along
    // (1, 0) gives 0 and is no hit; moving along (0, -1) gives -1 and is a hit at distance 0. A
    // zero-length query reports the touch regardless.
    if (!zeroLength && touching && geometry::Dot(dir, sep.normal) > -kIntoThreshold) {
        return false;  // starts on its surface and leaves it (or slides along it)
    }
    hit.distance = 0;
    hit.centroid = o;
    if (touching) {
        hit.normal = sep.normal;
        hit.point = ContactPoint(s, p, o, sep.normal);
    } else {
        // Inside the shape there is no entry face, so the normal points back against the cast, or
        // out of the nearest surface when there is no direction. Up is the last resort, for
        // example for a circle tested at the exact centre of another.
        hit.normal = hasDir ? -dir : (sep.hasNormal ? sep.normal : DVec{0, 1});
        hit.point = o;
    }
    return true;
}

// One probe against one collider. dir is unit length unless zeroLength.
template <typename ProbeT>
bool TestShape(const Shape& s, const ProbeT& p, DVec o, DVec dir, double maxT, bool zeroLength,
               HitGeometry& hit) {
    const double slop = geometry::kContactSlop;
    std::optional<geometry::SweepHit> swept;
    if (s.type == ShapeType::Circle && p.kind != ProbeKind::Box) {
        // Balls, the bulk of every board, are a disc of the two radii: no polygon needed.
        const DVec centre(s.position);
        const DVec rel = o - centre;
        const double rho = double(s.radius) + p.radius;
        const double d2 = rel.SqrLength();
        // Starts within the slop must go to StartContact, since the sweep requires an origin
        // outside the shape by more than that. Comparing squares puts off the square root until it
        // is needed.
        if (d2 <= (rho + slop) * (rho + slop)) {
            geometry::Separation sep;
            const double d = std::sqrt(d2);
            sep.distance = d - rho;
            if (d > 1e-12) {
                sep.normal = rel * (1.0 / d);
                sep.hasNormal = true;
            }
            return StartContact(s, p, o, dir, zeroLength, sep, hit);
        }
        if (zeroLength) return false;
        swept = geometry::SweepDisc(o, dir, maxT, centre, rho);
    } else {
        const RoundedPolygon m = MinkowskiOf(s, p);
        const geometry::Separation sep = geometry::SignedDistance(o, m);
        if (sep.distance <= slop) return StartContact(s, p, o, dir, zeroLength, sep, hit);
        if (zeroLength) return false;
        swept = geometry::Sweep(o, dir, maxT, m);
    }
    if (!swept) return false;
    hit.distance = swept->t;
    hit.centroid = o + dir * swept->t;
    hit.normal = swept->normal;
    hit.point = ContactPoint(s, p, hit.centroid, hit.normal);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

ColliderDef ColliderDef::Circle(Vec2 centre, float radius, int layer) {
    ColliderDef d;
    d.type = ShapeType::Circle;
    d.position = centre;
    d.radius = radius;
    d.layer = layer;
    return d;
}

ColliderDef ColliderDef::Box(Vec2 centre, Vec2 halfSize, int layer) {
    ColliderDef d;
    d.type = ShapeType::Box;
    d.position = centre;
    d.halfSize = halfSize;
    d.layer = layer;
    return d;
}

ColliderDef ColliderDef::Segment(Vec2 a, Vec2 b, int layer) {
    ColliderDef d;
    d.type = ShapeType::Segment;
    // Splits the ends into a midpoint and offsets: (0, 0) to (4, 2) is stored as position (2, 1)
    // with ends (-2, -1) and (2, 1).
    d.position = (a + b) * 0.5f;
    d.a = a - d.position;
    d.b = b - d.position;
    d.layer = layer;
    return d;
}

// Defined here, not inline, because the collider, body and scan records are defined above, and
// creating and destroying the arrays needs them complete.
PhysicsWorld::PhysicsWorld() = default;
PhysicsWorld::~PhysicsWorld() = default;

// Turns an id into its slot, or null. A slot reused since the id was made has another generation,
// so the old id gets null and not the new collider. The pointer goes into the array, so it is good
// only until AddCollider grows it.
PhysicsWorld::Collider* PhysicsWorld::Find(ColliderId id) {
    if (id.slot >= colliders_.size()) return nullptr;
    Collider& c = colliders_[id.slot];
    return c.alive && c.generation == id.generation && id.generation != 0 ? &c : nullptr;
}

const PhysicsWorld::Collider* PhysicsWorld::Find(ColliderId id) const {
    return const_cast<PhysicsWorld*>(this)->Find(id);
}

PhysicsWorld::Body* PhysicsWorld::Find(BodyId id) {
    if (id.slot >= bodies_.size()) return nullptr;
    Body& b = bodies_[id.slot];
    return b.alive && b.generation == id.generation && id.generation != 0 ? &b : nullptr;
}

const PhysicsWorld::Body* PhysicsWorld::Find(BodyId id) const {
    return const_cast<PhysicsWorld*>(this)->Find(id);
}

void PhysicsWorld::UpdateBounds(Collider& c) {
    const Shape& s = c.shape;
    Vec2 lo, hi;
    switch (s.type) {
    case ShapeType::Circle:
        lo = s.position - Vec2{s.radius, s.radius};
        hi = s.position + Vec2{s.radius, s.radius};
        break;
    case ShapeType::Box:
        lo = s.position - s.halfSize;
        hi = s.position + s.halfSize;
        break;
    case ShapeType::Segment: {
        Vec2 a = s.position + s.a, b = s.position + s.b;
        lo = {std::min(a.x, b.x), std::min(a.y, b.y)};
        hi = {std::max(a.x, b.x), std::max(a.y, b.y)};
        break;
    }
    }
    // The index comes from the address, so c must be an element of colliders_, not a copy. The
    // shape is copied whole, so the query loops do not need the collider record until they have a
    // hit.
    Hot& h = hot_[size_t(&c - colliders_.data())];
    h.shape = s;
    h.minX = lo.x;
    h.minY = lo.y;
    h.maxX = hi.x;
    h.maxY = hi.y;
}

void PhysicsWorld::SyncHot(const Collider& c) {
    // A bit of 0 matches no mask, so dead and disabled colliders drop out of queries without a
    // test of their own.
    hot_[size_t(&c - colliders_.data())].bit = c.alive && c.enabled ? LayerBit(c.layer) : 0;
}

ColliderId PhysicsWorld::AddCollider(const ColliderDef& def) {
    uint32_t slot;
    // Reuses the last slot freed before growing the arrays. Scan order therefore follows slots and
    // not age, which is why queries settle ties by serial.
    if (!freeColliders_.empty()) {
        slot = freeColliders_.back();
        freeColliders_.pop_back();
    } else {
        slot = uint32_t(colliders_.size());
        colliders_.emplace_back();
        hot_.emplace_back();
        colliders_.back().generation = 1;
    }
    Collider& c = colliders_[slot];
    c.alive = true;
    c.serial = nextSerial_++;
    c.shape = {};
    c.shape.type = def.type;
    if (Finite(def.position)) {
        c.shape.position = def.position;
    } else {
        Log::Warning("Physics2D: collider position ({}, {}) is not finite; using 0", def.position.x,
                     def.position.y);
    }
    c.shape.radius = CheckedSize(def.radius, "circle radius");
    c.shape.halfSize = CheckedHalfSize(def.halfSize, "box half size");
    if (Finite(def.a) && Finite(def.b)) {
        c.shape.a = def.a;
        c.shape.b = def.b;
    } else {
        Log::Warning("Physics2D: segment end points are not finite; using a point");
    }
    c.layer = CheckedLayer(def.layer);
    c.enabled = def.enabled;
    c.tag = def.tag;
    c.userData = def.userData;
    c.userId = def.userId;
    c.body = {};
    c.bodyOffset = {};
    UpdateBounds(c);
    SyncHot(c);
    ++liveColliders_;
    return {slot, c.generation};
}

ColliderId PhysicsWorld::AddCircle(Vec2 centre, float radius, int layer) {
    return AddCollider(ColliderDef::Circle(centre, radius, layer));
}

ColliderId PhysicsWorld::AddBox(Vec2 centre, Vec2 halfSize, int layer) {
    return AddCollider(ColliderDef::Box(centre, halfSize, layer));
}

ColliderId PhysicsWorld::AddSegment(Vec2 a, Vec2 b, int layer) {
    return AddCollider(ColliderDef::Segment(a, b, layer));
}

void PhysicsWorld::Detach(Collider& c, ColliderId id) {
    if (Body* b = Find(c.body)) {
        auto& list = b->colliders;
        list.erase(std::remove(list.begin(), list.end(), id), list.end());
    }
    c.body = {};
    c.bodyOffset = {};
}

bool PhysicsWorld::RemoveCollider(ColliderId id) {
    Collider* c = Find(id);
    if (!c) return false;
    Detach(*c, id);
    c->alive = false;
    SyncHot(*c);
    c->tag.clear();
    c->userData = nullptr;
    // Every id given out for this slot stops matching at this point. If the counter wraps round, 0
    // is skipped because Find treats it as no id.
    if (++c->generation == 0) c->generation = 1;
    freeColliders_.push_back(id.slot);
    --liveColliders_;
    return true;
}

bool PhysicsWorld::IsValid(ColliderId id) const { return Find(id) != nullptr; }

void PhysicsWorld::Clear() {
    for (uint32_t i = 0; i < colliders_.size(); ++i) {
        // Goes through the normal removal so that slots stay and generations change; ids from
        // before the clear do not match colliders added after it.
        if (colliders_[i].alive) RemoveCollider({i, colliders_[i].generation});
    }
    for (uint32_t i = 0; i < bodies_.size(); ++i) {
        if (bodies_[i].alive) DestroyBody({i, bodies_[i].generation});
    }
}

void PhysicsWorld::SetPosition(ColliderId id, Vec2 position) {
    Collider* c = Find(id);
    if (!c) return;
    if (!Finite(position)) {
        Log::Warning("Physics2D: collider position ({}, {}) is not finite; ignored", position.x, position.y);
        return;
    }
    c->shape.position = position;
    // Moving an attached collider by hand changes its place relative to the body; without the new
    // offset the next body move would pull it back.
    if (const Body* b = Find(c->body)) c->bodyOffset = position - b->position;
    UpdateBounds(*c);
}

Vec2 PhysicsWorld::GetPosition(ColliderId id) const {
    const Collider* c = Find(id);
    // A stale id reads as the origin here, and the other getters likewise return a plain default
    // such as layer 0, so IsValid is the way to tell a default from a real value.
    return c ? c->shape.position : Vec2{};
}

void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
    if (Collider* c = Find(id)) {
        c->enabled = enabled;
        SyncHot(*c);
    }
}

bool PhysicsWorld::IsEnabled(ColliderId id) const {
    const Collider* c = Find(id);
    return c && c->enabled;
}

void PhysicsWorld::SetLayer(ColliderId id, int layer) {
    Collider* c = Find(id);
    if (!c) return;
    if (layer < 0 || layer >= kPhysicsLayerCount) {
        Log::Warning("Physics2D: layer {} is outside 0..31; ignored", layer);
        return;
    }
    c->layer = layer;
    SyncHot(*c);
}

int PhysicsWorld::GetLayer(ColliderId id) const {
    const Collider* c = Find(id);
    return c ? c->layer : 0;
}

void PhysicsWorld::SetTag(ColliderId id, std::string tag) {
    if (Collider* c = Find(id)) c->tag = std::move(tag);
}

const std::string& PhysicsWorld::GetTag(ColliderId id) const {
    // A static string, so that the reference outlives the call. The one for a live id points into
    // the collider array and must not be kept across a call that adds or removes colliders.
    static const std::string empty;
    const Collider* c = Find(id);
    return c ? c->tag : empty;
}

bool PhysicsWorld::CompareTag(ColliderId id, std::string_view tag) const {
    const Collider* c = Find(id);
    return c && c->tag == tag;
}

void PhysicsWorld::SetUserData(ColliderId id, void* userData) {
    if (Collider* c = Find(id)) c->userData = userData;
}

void* PhysicsWorld::GetUserData(ColliderId id) const {
    const Collider* c = Find(id);
    return c ? c->userData : nullptr;
}

void PhysicsWorld::SetUserId(ColliderId id, uint64_t userId) {
    if (Collider* c = Find(id)) c->userId = userId;
}

uint64_t PhysicsWorld::GetUserId(ColliderId id) const {
    const Collider* c = Find(id);
    return c ? c->userId : 0;
}

ShapeType PhysicsWorld::GetShapeType(ColliderId id) const {
    const Collider* c = Find(id);
    return c ? c->shape.type : ShapeType::Circle;
}

void PhysicsWorld::SetCircleRadius(ColliderId id, float radius) {
    Collider* c = Find(id);
    if (!c || c->shape.type != ShapeType::Circle) return;
    c->shape.radius = CheckedSize(radius, "circle radius");
    UpdateBounds(*c);
}

void PhysicsWorld::SetBoxHalfSize(ColliderId id, Vec2 halfSize) {
    Collider* c = Find(id);
    if (!c || c->shape.type != ShapeType::Box) return;
    c->shape.halfSize = CheckedHalfSize(halfSize, "box half size");
    UpdateBounds(*c);
}

void PhysicsWorld::SetSegmentPoints(ColliderId id, Vec2 a, Vec2 b) {
    Collider* c = Find(id);
    if (!c || c->shape.type != ShapeType::Segment) return;
    if (!Finite(a) || !Finite(b)) {
        Log::Warning("Physics2D: segment end points are not finite; ignored");
        return;
    }
    // a and b are world points here, stored as offsets from their midpoint. SetPosition has to
    // come last: it stores the midpoint, updates the body offset and refreshes the bounds from the
    // ends just written.
    Vec2 mid = (a + b) * 0.5f;
    c->shape.a = a - mid;
    c->shape.b = b - mid;
    SetPosition(id, mid);
}

std::pair<Vec2, Vec2> PhysicsWorld::GetSegmentPoints(ColliderId id) const {
    const Collider* c = Find(id);
    if (!c) return {};
    return {c->shape.position + c->shape.a, c->shape.position + c->shape.b};
}

Rect PhysicsWorld::GetBounds(ColliderId id) const {
    const Collider* c = Find(id);
    if (!c) return {};
    const Hot& h = hot_[id.slot];
    return {h.minX, h.minY, h.maxX - h.minX, h.maxY - h.minY};
}

ColliderDef PhysicsWorld::Describe(ColliderId id) const {
    ColliderDef d;
    const Collider* c = Find(id);
    if (!c) return d;
    d.type = c->shape.type;
    d.position = c->shape.position;
    d.radius = c->shape.radius;
    d.halfSize = c->shape.halfSize;
    d.a = c->shape.a;
    d.b = c->shape.b;
    d.layer = c->layer;
    d.enabled = c->enabled;
    d.tag = c->tag;
    d.userData = c->userData;
    d.userId = c->userId;
    return d;
}

// --- Queries ----------------------------------------------------------------------------------

// The part of the world a query can reach, in float bounds rounded outwards.
struct PhysicsWorld::Window {
    float minX = -INFINITY, minY = -INFINITY, maxX = INFINITY, maxY = INFINITY;

    bool Admits(const Hot& h, LayerMask mask) const {
        // One branch for the whole test: most colliders fail it, in no predictable order.
        return ((h.bit & mask) != 0) & (h.maxX >= minX) & (h.minX <= maxX) & (h.maxY >= minY) & (h.minY <= maxY);
    }
};

namespace {

// Calls fn(index) for every collider the window admits. The scan runs in a tight loop of its
// own, gathering a batch of indexes at a time: on a full board it is most of what a query costs.
// fn may narrow the window; the next batch sees the change.
template <typename HotT, typename WindowT, typename Fn>
void ForEachAdmitted(const std::vector<HotT>& hot, const WindowT& window, LayerMask mask, Fn&& fn) {
    constexpr size_t kBatch = 64;
    uint32_t batch[kBatch];
    const HotT* entries = hot.data();
    const size_t count = hot.size();
    for (size_t i = 0; i < count;) {
        size_t n = 0;
        for (; i < count && n < kBatch; ++i) {
            // Writes the index always and moves on only when it is admitted, so a rejected one is
            // overwritten by the next. This keeps the loop free of a branch on the test.
            batch[n] = uint32_t(i);
            n += window.Admits(entries[i], mask) ? 1 : 0;
        }
        // Indexes already gathered are not tested again when fn narrows the window, so fn must
        // itself turn down results that come too late.
        for (size_t k = 0; k < n; ++k) fn(batch[k]);
    }
}

}  // namespace

PhysicsWorld::Window PhysicsWorld::SweptWindow(geometry::DVec from, geometry::DVec to, geometry::DVec ext) {
    // The cast to float rounds to the nearest value, which may lie just inside the true bound; one
    // more step outwards makes up for it, so no reachable collider is dropped.
    auto down = [](double v) { return std::nextafter(float(v), -INFINITY); };
    auto up = [](double v) { return std::nextafter(float(v), INFINITY); };
    Window w;
    w.minX = down(std::min(from.x, to.x) - ext.x);
    w.minY = down(std::min(from.y, to.y) - ext.y);
    w.maxX = up(std::max(from.x, to.x) + ext.x);
    w.maxY = up(std::max(from.y, to.y) + ext.y);
    return w;
}

void PhysicsWorld::Query(const Probe& probe, Vec2 origin, Vec2 direction, float distance, LayerMask mask,
                         bool firstOnly, std::vector<RaycastHit>& out) const {
    out.clear();
    if (!Finite(origin) || !Finite(direction) || std::isnan(distance) || !std::isfinite(probe.radius) ||
        !std::isfinite(probe.half.x) || !std::isfinite(probe.half.y)) {
        Log::Warning("Physics2D: cast from ({}, {}) along ({}, {}) over {} is not finite; no hits", origin.x,
                     origin.y, direction.x, direction.y, distance);
        return;
    }
    const DVec o(origin);
    // A negative distance counts as 0. Zero length, or a direction too short to normalise, turns
    // the cast into a touch test at the origin.
    double maxT = distance > 0 ? double(distance) : 0.0;
    DVec dir(direction);
    const double dirLength = dir.Length();
    dir = dirLength > 1e-12 ? dir * (1.0 / dirLength) : DVec{};
    const bool zeroLength = maxT == 0 || dirLength <= 1e-12;
    // Needed for an infinite distance with no direction, where infinity times zero would make the
    // bounds NaN.
    if (zeroLength) maxT = 0;

    // Swept bounds of the probe, to skip colliders that cannot be reached.
    DVec ext = probe.kind == ProbeKind::Box ? probe.half : DVec{probe.radius, probe.radius};
    // Grown by the slop, or grazes just outside the probe's own size would be dropped before the
    // exact test.
    ext = ext + DVec{geometry::kContactSlop, geometry::kContactSlop};
    Window window;
    if (std::isfinite(maxT)) window = SweptWindow(o, o + dir * maxT, ext);

    struct Found {
        RaycastHit hit;
        uint64_t serial;
    };
    std::vector<Found> found;
    Found best{};
    bool haveBest = false;
    ForEachAdmitted(hot_, window, mask, [&](uint32_t i) {
        HitGeometry g;
        if (!TestShape(hot_[i].shape, probe, o, dir, maxT, zeroLength, g)) return;
        const Collider& c = colliders_[i];
        const float hitDistance = float(g.distance);
        // Compares the float distance that is reported, so two hits that read as equal are settled
        // by age: the collider created first wins, whatever slot it sits in.
        if (firstOnly && haveBest &&
            (hitDistance > best.hit.distance || (hitDistance == best.hit.distance && c.serial > best.serial))) {
            return;
        }
        Found f;
        f.serial = c.serial;
        f.hit.collider = {i, c.generation};
        f.hit.distance = hitDistance;
        // Share of the cast covered: a hit at 3 on a cast of 12 gives 0.25. It is 0 where the
        // length is 0 or infinite, as the division has no meaning there.
        f.hit.fraction = zeroLength || !std::isfinite(maxT) ? 0.0f : float(g.distance / maxT);
        f.hit.point = g.point.ToFloat();
        f.hit.normal = g.normal.ToFloat();
        f.hit.centroid = g.centroid.ToFloat();
        f.hit.userData = c.userData;
        f.hit.userId = c.userId;
        if (!firstOnly) {
            found.push_back(f);
            return;
        }
        best = f;
        haveBest = true;
        // Nothing beyond this hit can come first: narrow the swept bounds to it.
        window = SweptWindow(o, o + dir * g.distance, ext);
    });
    if (firstOnly) {
        if (haveBest) out.push_back(best.hit);
        return;
    }
    // Nearest first, with the same rule for ties as the single-hit search, so the first entry here
    // is the hit that search returns.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.hit.distance < b.hit.distance || (a.hit.distance == b.hit.distance && a.serial < b.serial);
    });
    out.reserve(found.size());
    for (const Found& f : found) out.push_back(f.hit);
}

void PhysicsWorld::Overlap(const Probe& probe, Vec2 centre, LayerMask mask, bool firstOnly,
                           std::vector<ColliderId>& out) const {
    out.clear();
    if (!Finite(centre) || !std::isfinite(probe.radius) || !std::isfinite(probe.half.x) ||
        !std::isfinite(probe.half.y)) {
        Log::Warning("Physics2D: overlap at ({}, {}) is not finite; no hits", centre.x, centre.y);
        return;
    }
    const DVec o(centre);
    DVec ext = probe.kind == ProbeKind::Box ? probe.half : DVec{probe.radius, probe.radius};
    ext = ext + DVec{geometry::kContactSlop, geometry::kContactSlop};
    // The window cannot shrink here as it does in a cast: there is no distance to go by, and the
    // oldest collider may come last in the scan.
    const Window window = SweptWindow(o, o, ext);
    std::vector<std::pair<uint64_t, ColliderId>> found;
    uint64_t bestSerial = std::numeric_limits<uint64_t>::max();
    ColliderId best;
    ForEachAdmitted(hot_, window, mask, [&](uint32_t i) {
        HitGeometry g;
        // A cast of no length, so a collider counts when it overlaps the probe or lies within the
        // slop of it.
        if (!TestShape(hot_[i].shape, probe, o, DVec{}, 0, true, g)) return;
        const Collider& c = colliders_[i];
        if (!firstOnly) {
            found.push_back({c.serial, {i, c.generation}});
        } else if (c.serial < bestSerial) {
            bestSerial = c.serial;
            best = {i, c.generation};
        }
    });
    if (firstOnly) {
        if (best) out.push_back(best);
        return;
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    out.reserve(found.size());
    for (const auto& f : found) out.push_back(f.second);
}

namespace {

// Probe sizes: a negative one becomes 0 with a warning; a non-finite one is passed on for the
// query to refuse.
double ProbeRadius(float radius) {
    return std::isfinite(radius) ? double(CheckedSize(radius, "probe radius")) : double(radius);
}

DVec ProbeHalf(Vec2 halfSize) {
    if (!Finite(halfSize)) return DVec(halfSize);
    return DVec(CheckedHalfSize(halfSize, "probe half size"));
}

}  // namespace

RaycastHit PhysicsWorld::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                    LayerMask mask) const {
    std::vector<RaycastHit> hits;
    // Asks for one hit and returns a default RaycastHit when there is none; the other
    // single-result calls below follow the same pattern.
    Probe p{ProbeKind::Circle, ProbeRadius(radius), {}};
    Query(p, origin, direction, distance, mask, true, hits);
    return hits.empty() ? RaycastHit{} : hits.front();
}

std::vector<RaycastHit> PhysicsWorld::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                                    LayerMask mask) const {
    std::vector<RaycastHit> hits;
    Probe p{ProbeKind::Circle, ProbeRadius(radius), {}};
    Query(p, origin, direction, distance, mask, false, hits);
    return hits;
}

RaycastHit PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) const {
    std::vector<RaycastHit> hits;
    Query(Probe{}, origin, direction, distance, mask, true, hits);
    return hits.empty() ? RaycastHit{} : hits.front();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                 LayerMask mask) const {
    std::vector<RaycastHit> hits;
    Query(Probe{}, origin, direction, distance, mask, false, hits);
    return hits;
}

RaycastHit PhysicsWorld::BoxCast(Vec2 centre, Vec2 halfSize, Vec2 direction, float distance,
                                 LayerMask mask) const {
    std::vector<RaycastHit> hits;
    Query(Probe{ProbeKind::Box, 0, ProbeHalf(halfSize)}, centre, direction, distance, mask, true, hits);
    return hits.empty() ? RaycastHit{} : hits.front();
}

std::vector<RaycastHit> PhysicsWorld::BoxCastAll(Vec2 centre, Vec2 halfSize, Vec2 direction, float distance,
                                                 LayerMask mask) const {
    std::vector<RaycastHit> hits;
    Query(Probe{ProbeKind::Box, 0, ProbeHalf(halfSize)}, centre, direction, distance, mask, false, hits);
    return hits;
}

ColliderId PhysicsWorld::OverlapCircle(Vec2 centre, float radius, LayerMask mask) const {
    std::vector<ColliderId> ids;
    Probe p{ProbeKind::Circle, ProbeRadius(radius), {}};
    Overlap(p, centre, mask, true, ids);
    return ids.empty() ? ColliderId{} : ids.front();
}

std::vector<ColliderId> PhysicsWorld::OverlapCircleAll(Vec2 centre, float radius, LayerMask mask) const {
    std::vector<ColliderId> ids;
    Probe p{ProbeKind::Circle, ProbeRadius(radius), {}};
    Overlap(p, centre, mask, false, ids);
    return ids;
}

ColliderId PhysicsWorld::OverlapPoint(Vec2 point, LayerMask mask) const {
    std::vector<ColliderId> ids;
    Overlap(Probe{}, point, mask, true, ids);
    return ids.empty() ? ColliderId{} : ids.front();
}

std::vector<ColliderId> PhysicsWorld::OverlapPointAll(Vec2 point, LayerMask mask) const {
    std::vector<ColliderId> ids;
    Overlap(Probe{}, point, mask, false, ids);
    return ids;
}

ColliderId PhysicsWorld::OverlapBox(Vec2 centre, Vec2 halfSize, LayerMask mask) const {
    std::vector<ColliderId> ids;
    Overlap(Probe{ProbeKind::Box, 0, ProbeHalf(halfSize)}, centre, mask, true, ids);
    return ids.empty() ? ColliderId{} : ids.front();
}

std::vector<ColliderId> PhysicsWorld::OverlapBoxAll(Vec2 centre, Vec2 halfSize, LayerMask mask) const {
    std::vector<ColliderId> ids;
    Overlap(Probe{ProbeKind::Box, 0, ProbeHalf(halfSize)}, centre, mask, false, ids);
    return ids;
}

// --- Bodies -----------------------------------------------------------------------------------

void PhysicsWorld::SetGravity(Vec2 gravity) {
    if (!Finite(gravity)) {
        Log::Warning("Physics2D: gravity ({}, {}) is not finite; ignored", gravity.x, gravity.y);
        return;
    }
    gravity_ = gravity;
}

BodyId PhysicsWorld::CreateBody(BodyType type, Vec2 position) {
    uint32_t slot;
    if (!freeBodies_.empty()) {
        slot = freeBodies_.back();
        freeBodies_.pop_back();
    } else {
        slot = uint32_t(bodies_.size());
        bodies_.emplace_back();
        bodies_.back().generation = 1;
    }
    Body& b = bodies_[slot];
    b.alive = true;
    b.type = type;
    b.position = Finite(position) ? position : Vec2{};
    if (!Finite(position)) {
        Log::Warning("Physics2D: body position ({}, {}) is not finite; using 0", position.x, position.y);
    }
    b.velocity = {};
    b.gravityScale = 1;
    b.colliders.clear();
    ++liveBodies_;
    return {slot, b.generation};
}

BodyId PhysicsWorld::CreateBody(BodyType type, ColliderId collider) {
    const Collider* c = Find(collider);
    if (!c) Log::Warning("Physics2D: body made for a collider that no longer exists");
    // Placed at the collider, so the offset recorded on attaching is zero. A stale collider id
    // still gives a usable body, at the origin and with nothing attached.
    BodyId id = CreateBody(type, c ? c->shape.position : Vec2{});
    if (c) AttachCollider(id, collider);
    return id;
}

bool PhysicsWorld::DestroyBody(BodyId id) {
    Body* b = Find(id);
    if (!b) return false;
    // Clears the colliders' side by hand, because Detach would erase from the list this loop is
    // walking. The colliders stay in the world where they are.
    for (ColliderId cid : b->colliders) {
        if (Collider* c = Find(cid)) {
            c->body = {};
            c->bodyOffset = {};
        }
    }
    b->colliders.clear();
    b->alive = false;
    if (++b->generation == 0) b->generation = 1;
    freeBodies_.push_back(id.slot);
    --liveBodies_;
    return true;
}

bool PhysicsWorld::IsValid(BodyId id) const { return Find(id) != nullptr; }

void PhysicsWorld::AttachCollider(BodyId body, ColliderId collider) {
    Body* b = Find(body);
    Collider* c = Find(collider);
    if (!b || !c) return;
    // Already on this body: returning keeps the offset and avoids a second entry in the list.
    if (c->body == body) return;
    Detach(*c, collider);
    c->body = body;
    // With the body at (2, 0) and the collider at (3, 1) the offset is (1, 1), and a body moved to
    // (5, 5) puts the collider at (6, 6).
    c->bodyOffset = c->shape.position - b->position;
    b->colliders.push_back(collider);
}

void PhysicsWorld::DetachCollider(ColliderId collider) {
    if (Collider* c = Find(collider)) Detach(*c, collider);
}

BodyId PhysicsWorld::GetBody(ColliderId collider) const {
    const Collider* c = Find(collider);
    return c && Find(c->body) ? c->body : BodyId{};
}

void PhysicsWorld::SetBodyType(BodyId id, BodyType type) {
    if (Body* b = Find(id)) b->type = type;
}

BodyType PhysicsWorld::GetBodyType(BodyId id) const {
    const Body* b = Find(id);
    return b ? b->type : BodyType::Kinematic;
}

void PhysicsWorld::SetBodyPosition(BodyId id, Vec2 position) {
    Body* b = Find(id);
    if (!b) return;
    if (!Finite(position)) {
        Log::Warning("Physics2D: body position ({}, {}) is not finite; ignored", position.x, position.y);
        return;
    }
    b->position = position;
    for (ColliderId cid : b->colliders) {
        if (Collider* c = Find(cid)) {
            // Written directly and not through SetPosition, which would work the offset out again
            // on each move and let rounding creep in.
            c->shape.position = position + c->bodyOffset;
            UpdateBounds(*c);
        }
    }
}

Vec2 PhysicsWorld::GetBodyPosition(BodyId id) const {
    const Body* b = Find(id);
    return b ? b->position : Vec2{};
}

void PhysicsWorld::SetVelocity(BodyId id, Vec2 velocity) {
    Body* b = Find(id);
    if (!b) return;
    if (!Finite(velocity)) {
        Log::Warning("Physics2D: velocity ({}, {}) is not finite; ignored", velocity.x, velocity.y);
        return;
    }
    b->velocity = velocity;
}

Vec2 PhysicsWorld::GetVelocity(BodyId id) const {
    const Body* b = Find(id);
    return b ? b->velocity : Vec2{};
}

void PhysicsWorld::SetGravityScale(BodyId id, float scale) {
    Body* b = Find(id);
    if (!b) return;
    if (!Finite(scale)) {
        Log::Warning("Physics2D: gravity scale {} is not finite; ignored", scale);
        return;
    }
    b->gravityScale = scale;
}

float PhysicsWorld::GetGravityScale(BodyId id) const {
    const Body* b = Find(id);
    return b ? b->gravityScale : 1.0f;
}

void PhysicsWorld::Step(float dt) {
    if (!Finite(dt)) {
        Log::Warning("Physics2D: step of {} s is not finite; ignored", dt);
        return;
    }
    if (dt <= 0) return;
    for (uint32_t i = 0; i < bodies_.size(); ++i) {
        Body& b = bodies_[i];
        if (!b.alive) continue;
        // Velocity changes before position, so the new speed already counts in this step: from
        // rest with gravity (0, -10), scale 1 and dt 0.1, velocity becomes (0, -1) and the body
        // moves by (0, -0.1). Bodies of another type ignore gravity and keep the velocity they
        // were given.
        if (b.type == BodyType::Dynamic) b.velocity += gravity_ * (b.gravityScale * dt);
        if (b.velocity == Vec2{}) continue;
        b.position += b.velocity * dt;
        for (ColliderId cid : b.colliders) {
            if (Collider* c = Find(cid)) {
                c->shape.position = b.position + c->bodyOffset;
                UpdateBounds(*c);
            }
        }
    }
}

// --- The game-wide world ----------------------------------------------------------------------

namespace {

// Returns a reference to the pointer itself, so that SetWorld can assign through it. Null means
// that no world is installed.
PhysicsWorld*& Installed() {
    static PhysicsWorld* world = nullptr;
    return world;
}

}  // namespace

PhysicsWorld& Physics2D::World() {
    if (PhysicsWorld* w = Installed()) return *w;
    static PhysicsWorld builtIn;
    return builtIn;
}

// Only the pointer is stored, so the caller keeps ownership and must pass null, which brings the
// built-in world back, before destroying its world. Ids belong to the world that made them and
// mean nothing in another.
void Physics2D::SetWorld(PhysicsWorld* world) { Installed() = world; }

}  // namespace engine
