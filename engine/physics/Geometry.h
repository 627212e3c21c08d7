#pragma once
// The exact geometry behind the physics queries.
//
// Every query pairs a moving probe (a point, a circle or an axis-aligned box) with a collider
// (a circle, a box or a segment). The pair is reduced to one shape, the Minkowski sum of the
// collider and the mirrored probe: a convex polygon inflated by a radius. The probe's centre
// touches the collider exactly when it lies on that shape's surface, so a cast becomes a ray
// against it and an overlap becomes a point-in-shape test.
//
// The work is done in double precision: a float discriminant loses whole millimetres over a
// 60-unit cast, which decides whether a shot grazes a ball or not.

#include "engine/core/Math.h"

#include <cmath>
#include <optional>

namespace engine::geometry {

struct DVec {
    double x = 0, y = 0;

    constexpr DVec() = default;
    constexpr DVec(double x_, double y_) : x(x_), y(y_) {}
    explicit constexpr DVec(Vec2 v) : x(v.x), y(v.y) {}

    constexpr DVec operator+(DVec o) const { return {x + o.x, y + o.y}; }
    constexpr DVec operator-(DVec o) const { return {x - o.x, y - o.y}; }
    constexpr DVec operator-() const { return {-x, -y}; }
    constexpr DVec operator*(double s) const { return {x * s, y * s}; }
    double Length() const { return std::sqrt(x * x + y * y); }
    constexpr double SqrLength() const { return x * x + y * y; }
    constexpr Vec2 ToFloat() const { return {float(x), float(y)}; }
};
constexpr double Dot(DVec a, DVec b) { return a.x * b.x + a.y * b.y; }
constexpr double Cross(DVec a, DVec b) { return a.x * b.y - a.y * b.x; }

// Gap in world units within which two shapes count as touching. A cast that passes this close
// to a shape hits it (a graze); a cast that starts this close and moves away does not.
constexpr double kContactSlop = 1e-4;

// A convex shape: the core points inflated by radius. One point is a disc, two a capsule,
// three or more a convex polygon in counter-clockwise order.
struct RoundedPolygon {
    static constexpr int kMaxVertices = 8;
    DVec v[kMaxVertices];
    int count = 0;
    double radius = 0;

    // Appends a point, dropping it when it repeats the previous one (degenerate boxes).
    void Push(DVec p);
    // Drops a last point that repeats the first.
    void Close();
};

RoundedPolygon MakeDisc(DVec centre, double radius);
RoundedPolygon MakeCapsule(DVec a, DVec b, double radius);
RoundedPolygon MakeBox(DVec centre, DVec halfSize, double radius);
// Convex hull of up to 16 points, counter-clockwise, collinear points removed.
RoundedPolygon MakeHull(const DVec* points, int n, double radius);

struct Separation {
    double distance = 0;  // from the point to the surface; negative inside
    DVec normal;          // unit, pointing out of the shape towards the point (when hasNormal)
    bool hasNormal = false;
};
Separation SignedDistance(DVec p, const RoundedPolygon& shape);

struct SweepHit {
    double t = 0;  // distance travelled along the unit direction
    DVec normal;   // unit surface normal of the shape at the contact
};
// First contact of the ray origin + t * dir, t in [0, maxT], with the shape, grazes within
// kContactSlop included (at the point of closest approach). dir must be unit length, maxT may be
// infinite, and the origin must lie outside the shape by more than kContactSlop.
std::optional<SweepHit> Sweep(DVec origin, DVec dir, double maxT, const RoundedPolygon& shape);
// The same for a single disc, without building a polygon (the common case: balls).
std::optional<SweepHit> SweepDisc(DVec origin, DVec dir, double maxT, DVec centre, double radius);

}  // namespace engine::geometry
