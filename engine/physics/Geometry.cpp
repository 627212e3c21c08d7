#include "engine/physics/Geometry.h"

#include <algorithm>
#include <limits>

namespace engine::geometry {

namespace {

constexpr double kTiny = 1e-12;

struct Edge {
    DVec a;
    DVec tangent;  // unit
    DVec normal;   // unit, outward
    double length;
};

// Edge i of the core: v[i] -> v[i + 1]. A two-point core has both sides of its segment as edges.
bool GetEdge(const RoundedPolygon& s, int i, Edge& e) {
    DVec a = s.v[i], b = s.v[(i + 1) % s.count];
    DVec d = b - a;
    double len = d.Length();
    if (len < kTiny) return false;
    e.a = a;
    e.tangent = d * (1.0 / len);
    e.normal = {e.tangent.y, -e.tangent.x};
    e.length = len;
    return true;
}

DVec ClosestOnSegment(DVec p, DVec a, DVec b) {
    DVec ab = b - a;
    double l2 = ab.SqrLength();
    if (l2 < kTiny * kTiny) return a;
    double t = std::clamp(Dot(p - a, ab) / l2, 0.0, 1.0);
    return a + ab * t;
}

}  // namespace

void RoundedPolygon::Push(DVec p) {
    if (count > 0 && (p - v[count - 1]).SqrLength() < kTiny * kTiny) return;
    if (count < kMaxVertices) v[count++] = p;
}

void RoundedPolygon::Close() {
    while (count > 1 && (v[count - 1] - v[0]).SqrLength() < kTiny * kTiny) --count;
}

RoundedPolygon MakeDisc(DVec centre, double radius) {
    RoundedPolygon s;
    s.Push(centre);
    s.radius = radius;
    return s;
}

RoundedPolygon MakeCapsule(DVec a, DVec b, double radius) {
    RoundedPolygon s;
    s.Push(a);
    s.Push(b);
    s.Close();
    s.radius = radius;
    return s;
}

RoundedPolygon MakeBox(DVec c, DVec h, double radius) {
    RoundedPolygon s;
    s.Push({c.x - h.x, c.y - h.y});
    s.Push({c.x + h.x, c.y - h.y});
    s.Push({c.x + h.x, c.y + h.y});
    s.Push({c.x - h.x, c.y + h.y});
    s.Close();
    s.radius = radius;
    return s;
}

RoundedPolygon MakeHull(const DVec* points, int n, double radius) {
    // Andrew's monotone chain.
    DVec p[16];
    n = std::min(n, 16);
    std::copy(points, points + n, p);
    std::sort(p, p + n, [](DVec a, DVec b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    DVec h[33];
    int k = 0;
    for (int i = 0; i < n; ++i) {
        while (k >= 2 && Cross(h[k - 1] - h[k - 2], p[i] - h[k - 2]) <= kTiny) --k;
        h[k++] = p[i];
    }
    for (int i = n - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && Cross(h[k - 1] - h[k - 2], p[i] - h[k - 2]) <= kTiny) --k;
        h[k++] = p[i];
    }
    RoundedPolygon s;
    for (int i = 0; i < k - 1 || (k == 1 && i == 0); ++i) s.Push(h[i]);
    s.Close();
    s.radius = radius;
    return s;
}

Separation SignedDistance(DVec p, const RoundedPolygon& s) {
    Separation out;
    if (s.count <= 0) {
        out.distance = std::numeric_limits<double>::infinity();
        return out;
    }
    if (s.count >= 3) {
        bool inside = true;
        double maxS = -std::numeric_limits<double>::infinity();
        DVec maxN;
        double best = std::numeric_limits<double>::infinity();
        DVec bestQ;
        for (int i = 0; i < s.count; ++i) {
            Edge e;
            if (!GetEdge(s, i, e)) continue;
            double side = Dot(e.normal, p - e.a);
            if (side > 0) inside = false;
            if (side > maxS) {
                maxS = side;
                maxN = e.normal;
            }
            DVec q = ClosestOnSegment(p, e.a, e.a + e.tangent * e.length);
            double d2 = (p - q).SqrLength();
            if (d2 < best) {
                best = d2;
                bestQ = q;
            }
        }
        if (inside) {
            out.distance = maxS - s.radius;
            out.normal = maxN;
            out.hasNormal = true;
            return out;
        }
        double d = std::sqrt(best);
        out.distance = d - s.radius;
        if (d > kTiny) {
            out.normal = (p - bestQ) * (1.0 / d);
            out.hasNormal = true;
        }
        return out;
    }
    DVec q = s.count == 1 ? s.v[0] : ClosestOnSegment(p, s.v[0], s.v[1]);
    double d = (p - q).Length();
    out.distance = d - s.radius;
    if (d > kTiny) {
        out.normal = (p - q) * (1.0 / d);
        out.hasNormal = true;
    }
    return out;
}

std::optional<SweepHit> SweepDisc(DVec o, DVec dir, double maxT, DVec centre, double rho) {
    const DVec m = o - centre;
    const double b = Dot(m, dir);
    if (b >= 0) return std::nullopt;  // moving away from it
    // The perpendicular offset, not |m|^2 - b^2, keeps its precision far from the disc.
    const double h2 = (m - dir * b).SqrLength();
    double t;
    if (h2 <= rho * rho) {
        t = -b - std::sqrt(rho * rho - h2);
    } else if (std::sqrt(h2) <= rho + kContactSlop) {
        t = -b;  // a graze: the contact is the point of closest approach
    } else {
        return std::nullopt;
    }
    if (t > maxT) {
        // A cast that stops within the slop of the disc still touches it.
        if (!std::isfinite(maxT) || (m + dir * maxT).Length() > rho + kContactSlop) return std::nullopt;
        t = maxT;
    }
    const DVec n = m + dir * t;
    const double len = n.Length();
    return SweepHit{std::max(0.0, t), len > kTiny ? n * (1.0 / len) : -dir};
}

std::optional<SweepHit> Sweep(DVec o, DVec dir, double maxT, const RoundedPolygon& s) {
    const bool finite = std::isfinite(maxT);
    double bestT = std::numeric_limits<double>::infinity();
    DVec bestN;
    bool found = false;

    // Flat faces first: on a tie with a vertex their normal is the exact one.
    if (s.count >= 2) {
        for (int i = 0; i < s.count; ++i) {
            Edge e;
            if (!GetEdge(s, i, e)) continue;
            double approach = Dot(dir, e.normal);
            if (approach > -kTiny) continue;  // parallel or leaving this face
            double height = Dot(e.normal, o - e.a) - s.radius;
            if (height < 0) continue;  // behind this face's plane: it cannot be the way in
            double t = height / -approach;
            double tHit = t;
            if (t > maxT) {
                // A cast that stops within the slop of the face still touches it.
                if (!finite || height + approach * maxT > kContactSlop) continue;
                tHit = maxT;
            }
            double along = Dot(o + dir * tHit - e.a, e.tangent);
            if (along < -kContactSlop || along > e.length + kContactSlop) continue;
            if (tHit < bestT) {
                bestT = tHit;
                bestN = e.normal;
                found = true;
            }
        }
    }

    // Rounded corners (for zero radius they still catch grazes past a corner).
    for (int i = 0; i < s.count; ++i) {
        const auto corner = SweepDisc(o, dir, maxT, s.v[i], s.radius);
        if (!corner || corner->t >= bestT - 1e-9) continue;
        bestT = corner->t;
        bestN = corner->normal;
        found = true;
    }

    if (!found) return std::nullopt;
    return SweepHit{std::max(0.0, bestT), bestN};
}

}  // namespace engine::geometry
