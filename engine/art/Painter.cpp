/*
 * Builds pictures out of functions: a shape pairs a signed distance function with a rectangle that
 * encloses it, and a paint maps a point to a colour. The combining functions move the functions
 * they receive into a new closure and work out a matching rectangle, so nothing is rasterised
 * until Canvas::Fill runs. Fill looks only inside the rectangle plus a small pad, so bounds that
 * are too tight would clip the drawing. Pixels build up as premultiplied floats in call order,
 * later fills landing on earlier ones. At divides the alpha back out, and CopyTo goes through At
 * to write 8-bit pixels.
 */
#include "engine/art/Painter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::art {

namespace {

// Distance reported when there is nothing to draw, as for an empty union or a polygon with fewer
// than three points. It loses every std::min and makes Fill skip the tile.
constexpr float kFar = 1e9f;

Rect Expand(Rect r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

// Smallest rectangle covering both. (0,0,4,4) and (6,2,4,4) give (0,0,10,6), gap included.
Rect Join(Rect a, Rect b) {
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.XMax(), b.XMax()), y1 = std::max(a.YMax(), b.YMax());
    return {x0, y0, x1 - x0, y1 - y0};
}

// Overlap of two rectangles. Spans 0..4 and 6..10 give x0 = 6 and x1 = 4, so the width is held at
// 0 instead of turning negative.
Rect Meet(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The pad widens the box on all sides, which strokes need for their half width: points (0,0) and
// (10,4) with a pad of 2 give (-2,-2,14,8).
Rect BoundsOf(const std::vector<Vec2>& pts, float pad) {
    if (pts.empty()) return {};
    float x0 = pts[0].x, y0 = pts[0].y, x1 = x0, y1 = y0;
    for (auto p : pts) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0 - pad, y0 - pad, x1 - x0 + 2 * pad, y1 - y0 + 2 * pad};
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 pa = p - a, ba = b - a;
    float len2 = Vec2::Dot(ba, ba);
    // h is how far along the segment the nearest point lies. Clamping it makes the ends round:
    // from (0,0) to (10,0), the point (13,4) gives 1.3, clamped to 1, and so a distance of 5 to
    // the end. A segment of zero length falls back to the distance from a.
    float h = len2 > 0 ? std::clamp(Vec2::Dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return (pa - ba * h).Length();
}

// Keeps the smallest squared distance to an edge and takes one square root at the end. The sign
// starts positive (outside) and flips for each edge that a horizontal ray from p crosses, so the
// winding of the points doesn't matter. j trails i, starting at the last point, which closes the
// outline.
float PolygonDistance(Vec2 p, const std::vector<Vec2>& v) {
    size_t n = v.size();
    if (n < 3) return kFar;
    float d = Vec2::Dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        Vec2 e = v[j] - v[i];
        Vec2 w = p - v[i];
        float ee = Vec2::Dot(e, e);
        Vec2 b = w - e * (ee > 0 ? std::clamp(Vec2::Dot(w, e) / ee, 0.0f, 1.0f) : 0.0f);
        d = std::min(d, Vec2::Dot(b, b));
        // The comparisons are >= on one end and < on the other, so a corner exactly level with p
        // isn't counted for both of its edges. c3 tells on which side of the edge p lies.
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Moves every corner of a polygon inwards along its bisector so that growing the result by r
// rounds the corners while the straight edges stay where they were.
std::vector<Vec2> InsetPolygon(const std::vector<Vec2>& v, float r) {
    size_t n = v.size();
    if (n < 3 || r <= 0) return v;
    // Orientation decides which side is inside.
    float area = 0;
    // The sum is twice the signed area; only its sign is used, so it isn't halved.
    for (size_t i = 0; i < n; ++i) area += Vec2::Cross(v[i], v[(i + 1) % n]);
    float sign = area > 0 ? 1.0f : -1.0f;
    std::vector<Vec2> out(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 prev = v[(i + n - 1) % n], cur = v[i], next = v[(i + 1) % n];
        Vec2 d0 = (cur - prev).Normalized(), d1 = (next - cur).Normalized();
        // Inward normals (y down: rotate by +90 for a positive-area winding).
        Vec2 n0{-d0.y * sign, d0.x * sign}, n1{-d1.y * sign, d1.x * sign};
        Vec2 bis = (n0 + n1).Normalized();
        float cosHalf = Vec2::Dot(bis, n0);
        // Moving a corner by r along the bisector would shift its edges by less than r, hence the
        // division: a right angle has cosHalf of about 0.707 and moves about 1.41 r. Very sharp
        // corners are capped at 5 r so that they don't shoot across the shape.
        float dist = cosHalf > 0.2f ? r / cosHalf : r / 0.2f;
        out[i] = cur + bis * dist;
    }
    return out;
}

// Eases 0..1 with flat ends: 0.25 becomes about 0.16 and 0.5 stays 0.5.
float Smooth(float t) { return t * t * (3 - 2 * t); }

}  // namespace

// ---- colours -------------------------------------------------------------------------------

Color Rgb(uint32_t hex, float alpha) { return Color::Hex(hex).WithAlpha(alpha); }
// Clamped because a factor above 1 brightens: 0.8 * 1.5 would be 1.2. Alpha is left alone.
Color Shade(Color c, float f) { return {Clamp01(c.r * f), Clamp01(c.g * f), Clamp01(c.b * f), c.a}; }
Color Lighten(Color c, float t) { return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a}; }
Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, Clamp01(t)); }

// ---- shapes --------------------------------------------------------------------------------

Shape Circle(Vec2 c, float r) {
    return {[c, r](Vec2 p) { return (p - c).Length() - r; }, {c.x - r, c.y - r, 2 * r, 2 * r}};
}

// The distance is an estimate: k0 is 1 on the rim, and dividing by k1 scales the error back to
// pixels. It is exact on the axes: with radii 4 and 2, a point 6 to the right has k0 = 1.5 and k1
// = 0.375, which gives 2. The radii have a floor because they are divisors.
Shape Ellipse(Vec2 c, float rx, float ry) {
    rx = std::max(rx, 0.01f);
    ry = std::max(ry, 0.01f);
    return {[c, rx, ry](Vec2 p) {
                Vec2 q = p - c;
                float k0 = std::sqrt((q.x / rx) * (q.x / rx) + (q.y / ry) * (q.y / ry));
                float k1 = std::sqrt((q.x / (rx * rx)) * (q.x / (rx * rx)) + (q.y / (ry * ry)) * (q.y / (ry * ry)));
                // At the centre k0 and k1 are both 0 and the quotient would be NaN. The smaller
                // radius is the true depth there.
                if (k1 < 1e-6f) return -std::min(rx, ry);
                return k0 * (k0 - 1.0f) / k1;
            },
            {c.x - rx, c.y - ry, 2 * rx, 2 * ry}};
}

Shape RoundRect(Rect r, float radius) {
    // A radius beyond half the shorter side can't fit. A 40 by 20 box asked for 15 gets 10 and
    // becomes a pill.
    radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
    Vec2 c = r.Center();
    Vec2 half{r.w * 0.5f, r.h * 0.5f};
    return {[c, half, radius](Vec2 p) {
                // fabs folds the four corners into one, and q is then measured from the centre of
                // that corner's arc. Outside, the length of its positive part gives the distance;
                // inside, the larger component does. For a 40 by 20 box with radius 4, the centre
                // has q = (-16,-6), and -6 - 4 gives -10, the distance to the nearest side.
                Vec2 q{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
                Vec2 m{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
                return m.Length() + std::min(std::max(q.x, q.y), 0.0f) - radius;
            },
            r};
}

// The width straddles the radius: r = 10 and w = 4 cover 8 to 12 from the centre.
Shape Ring(Vec2 c, float r, float w) {
    float hw = w * 0.5f;
    return {[c, r, hw](Vec2 p) { return std::fabs((p - c).Length() - r) - hw; },
            {c.x - r - hw, c.y - r - hw, 2 * (r + hw), 2 * (r + hw)}};
}

Shape Segment(Vec2 a, Vec2 b, float w) {
    float hw = w * 0.5f;
    return {[a, b, hw](Vec2 p) { return SegmentDistance(p, a, b) - hw; }, BoundsOf({a, b}, hw)};
}

Shape Polyline(std::vector<Vec2> pts, float w) {
    float hw = w * 0.5f;
    // Has to be taken before the closure below moves the points away.
    Rect bounds = BoundsOf(pts, hw);
    return {[pts = std::move(pts), hw](Vec2 p) {
                float d = kFar;
                // Written as i + 1 < size() because size() - 1 would wrap round for an empty list.
                // With no points d stays at kFar and nothing is drawn.
                for (size_t i = 0; i + 1 < pts.size(); ++i) d = std::min(d, SegmentDistance(p, pts[i], pts[i + 1]));
                // A single point has no segment, so it is drawn as a dot of diameter w.
                if (pts.size() == 1) d = (p - pts[0]).Length();
                return d - hw;
            },
            bounds};
}

Shape Polygon(std::vector<Vec2> pts, float cornerRadius) {
    // Measured on the points as given: the polygon is inset first and grown back by the same
    // radius, so its straight edges return to where the points put them.
    Rect bounds = BoundsOf(pts, 0);
    auto inner = InsetPolygon(pts, cornerRadius);
    return {[v = std::move(inner), cornerRadius](Vec2 p) { return PolygonDistance(p, v) - cornerRadius; }, bounds};
}

Shape Arc(Vec2 c, float r, float w, float fromDeg, float toDeg) {
    // Angles in the wrong order are swapped, not wrapped past 360. An arc across the right-hand
    // side must be written as 330 to 390 or -30 to 30; 330 to 30 would draw the long way, from 30
    // to 330.
    if (toDeg < fromDeg) std::swap(fromDeg, toDeg);
    float span = std::min(toDeg - fromDeg, 360.0f);
    float hw = w * 0.5f;
    Vec2 e0 = c + Vec2{std::cos(fromDeg * kDeg2Rad), std::sin(fromDeg * kDeg2Rad)} * r;
    Vec2 e1 = c + Vec2{std::cos((fromDeg + span) * kDeg2Rad), std::sin((fromDeg + span) * kDeg2Rad)} * r;
    return {[c, r, hw, fromDeg, span, e0, e1](Vec2 p) {
                Vec2 q = p - c;
                float ang = std::atan2(q.y, q.x) * kRad2Deg;
                // Angle of p measured from the start of the arc. fmod keeps the sign of its input,
                // so negative results are lifted by a full turn: for an arc from 330 to 390, a
                // point at 10 degrees gives -320, then 40, which is within the span of 60.
                float t = std::fmod(ang - fromDeg, 360.0f);
                if (t < 0) t += 360.0f;
                if (t <= span) return std::fabs(q.Length() - r) - hw;
                // Past either end the nearest end point takes over, which makes the round caps.
                return std::min((p - e0).Length(), (p - e1).Length()) - hw;
            },
            {c.x - r - hw, c.y - r - hw, 2 * (r + hw), 2 * (r + hw)}};
}

Shape Wedge(Vec2 c, float r, float fromDeg, float toDeg) {
    if (toDeg < fromDeg) std::swap(fromDeg, toDeg);
    float span = std::min(toDeg - fromDeg, 360.0f);
    Vec2 d0{std::cos(fromDeg * kDeg2Rad), std::sin(fromDeg * kDeg2Rad)};
    Vec2 d1{std::cos((fromDeg + span) * kDeg2Rad), std::sin((fromDeg + span) * kDeg2Rad)};
    return {[c, r, fromDeg, span, d0, d1](Vec2 p) {
                Vec2 q = p - c;
                float len = q.Length();
                float ang = std::atan2(q.y, q.x) * kRad2Deg;
                float t = std::fmod(ang - fromDeg, 360.0f);
                if (t < 0) t += 360.0f;
                // The straight sides are measured as segments that end at the rim. These distances
                // have no sign, so the angle test below decides it.
                float edge0 = SegmentDistance(p, c, c + d0 * r), edge1 = SegmentDistance(p, c, c + d1 * r);
                float toEdges = std::min(edge0, edge1);
                // Inside the span the nearer of rim and sides wins. For r = 10 and 0 to 90
                // degrees, the point (3,5) is about 4.2 from the rim but 3 from a side, so the
                // result is -3.
                if (t <= span) return std::max(len - r, -toEdges);
                return std::max(len - r, toEdges);
            },
            {c.x - r, c.y - r, 2 * r, 2 * r}};
}

std::vector<Vec2> StarPoints(Vec2 c, int points, float outer, float inner, float rotationDeg) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        // Starts at the top, since -90 degrees points up when y runs down, and alternates outer
        // and inner corners. Five points give ten corners 36 degrees apart. A count of zero or
        // less gives no corners, and a polygon of those draws nothing.
        float ang = (-90.0f + rotationDeg + 180.0f * float(i) / float(points)) * kDeg2Rad;
        float r = (i % 2 == 0) ? outer : inner;
        v.push_back(c + Vec2{std::cos(ang), std::sin(ang)} * r);
    }
    return v;
}

Shape Star(Vec2 c, int points, float outer, float inner, float roundness, float rotationDeg) {
    return Polygon(StarPoints(c, points, outer, inner, rotationDeg), roundness);
}

Shape Heart(Vec2 c, float size) {
    // Two lobes and a rotated square meeting at the point.
    float s = size;
    float lobe = s * 0.29f;
    Vec2 l{c.x - s * 0.205f, c.y - s * 0.14f}, r{c.x + s * 0.205f, c.y - s * 0.14f};
    float sq = s * 0.41f;  // side of the square
    Vec2 tip{c.x, c.y + s * 0.47f};
    // Half the diagonal of the square. For size 100 it is about 29, so the diamond runs from 47
    // below the centre to about 11 above it, while the lobes sit 20.5 to either side and 14 up.
    float h = sq / std::sqrt(2.0f);
    std::vector<Vec2> diamond{{tip.x, tip.y}, {tip.x - h, tip.y - h}, {tip.x, tip.y - 2 * h}, {tip.x + h, tip.y - h}};
    Shape body = Polygon(diamond, s * 0.02f);
    return Union({Circle(l, lobe), Circle(r, lobe), body});
}

Shape Rosette(Vec2 c, float r, float amp, int lobes, float rotationDeg) {
    float n = float(std::max(lobes, 1)), phase = rotationDeg * kDeg2Rad;
    return {[c, r, amp, n, phase](Vec2 p) {
                Vec2 q = p - c;
                float len = q.Length();
                // The quarter turn puts a crest at the top when the rotation is 0. n is a whole
                // number, so the cosine matches on both sides of the jump in atan2.
                float t = n * (std::atan2(q.y, q.x) + kPi * 0.5f - phase);
                float f = len - (r + amp * std::cos(t));
                // Divided by the gradient, so the distance stays true where the rim slants.
                float slope = amp * n * std::sin(t) / std::max(len, 1.0f);
                return f / std::sqrt(1.0f + slope * slope);
            },
            {c.x - r - amp, c.y - r - amp, 2 * (r + amp), 2 * (r + amp)}};
}

// The nearer shape wins. In an overlap this understates the depth, which only costs Fill some
// per-pixel work.
Shape Union(Shape a, Shape b) {
    Rect bounds = Join(a.bounds, b.bounds);
    return {[a = std::move(a.sdf), b = std::move(b.sdf)](Vec2 p) { return std::min(a(p), b(p)); }, bounds};
}

Shape Union(std::vector<Shape> shapes) {
    if (shapes.empty()) return {[](Vec2) { return kFar; }, {}};
    // Starts from the first shape, because joining with an empty rectangle would stretch the
    // bounds to the origin.
    Rect bounds = shapes[0].bounds;
    for (auto& s : shapes) bounds = Join(bounds, s.bounds);
    return {[shapes = std::move(shapes)](Vec2 p) {
                float d = kFar;
                for (auto& s : shapes) d = std::min(d, s.sdf(p));
                return d;
            },
            bounds};
}

// A point is inside only if both distances are negative, hence the larger one.
Shape Intersect(Shape a, Shape b) {
    Rect bounds = Meet(a.bounds, b.bounds);
    return {[a = std::move(a.sdf), b = std::move(b.sdf)](Vec2 p) { return std::max(a(p), b(p)); }, bounds};
}

// Negating b turns its outside into an inside. Cutting can't extend a shape, so the bounds of a
// still hold.
Shape Subtract(Shape a, Shape b) {
    Rect bounds = a.bounds;
    return {[a = std::move(a.sdf), b = std::move(b.sdf)](Vec2 p) { return std::max(a(p), -b(p)); }, bounds};
}

Shape Grow(Shape s, float amount) {
    // Shrinking keeps the old rectangle: larger than needed, but it can't clip.
    Rect bounds = Expand(s.bounds, std::max(amount, 0.0f));
    return {[f = std::move(s.sdf), amount](Vec2 p) { return f(p) - amount; }, bounds};
}

Shape Translate(Shape s, Vec2 o) {
    Rect bounds{s.bounds.x + o.x, s.bounds.y + o.y, s.bounds.w, s.bounds.h};
    // The shape moves by o because the sample point moves the opposite way.
    return {[f = std::move(s.sdf), o](Vec2 p) { return f(p - o); }, bounds};
}

Shape Rotate(Shape s, Vec2 pivot, float degrees) {
    Rect b = s.bounds;
    std::vector<Vec2> corners{{b.x, b.y}, {b.XMax(), b.y}, {b.XMax(), b.YMax()}, {b.x, b.YMax()}};
    for (auto& c : corners) c = pivot + Vec2::Rotate(c - pivot, degrees);
    // The point is turned back before sampling, and the new bounds enclose the turned corners: a
    // 10 by 10 box at 45 degrees needs about 14.1 each way.
    return {[f = std::move(s.sdf), pivot, degrees](Vec2 p) { return f(pivot + Vec2::Rotate(p - pivot, -degrees)); },
            BoundsOf(corners, 0)};
}

Shape Scale(Shape s, Vec2 pivot, float k) {
    k = std::max(k, 1e-3f);
    Rect b = s.bounds;
    Rect bounds{pivot.x + (b.x - pivot.x) * k, pivot.y + (b.y - pivot.y) * k, b.w * k, b.h * k};
    // Multiplying by k brings the distance back to canvas pixels, which edge widths depend on. A
    // circle of radius 5 scaled by 2, sampled 14 from the pivot at its centre, is read at 7,
    // giving 2 and then 4, which is 14 - 10.
    return {[f = std::move(s.sdf), pivot, k](Vec2 p) { return f(pivot + (p - pivot) / k) * k; }, bounds};
}

Shape Outline(Shape s, float width) {
    Rect bounds = s.bounds;
    return {[f = std::move(s.sdf), width](Vec2 p) {
                float d = f(p);
                // With width 3, a depth of -1 stays -1 and is painted, while -5 becomes 2 and is
                // left hollow.
                return std::max(d, -d - width);
            },
            bounds};
}

// ---- paints --------------------------------------------------------------------------------

Color SampleStops(const Stops& stops, float t) {
    // Stops must be in ascending order, because the first one at or past t ends the search. With
    // stops at 0, 0.5 and 1, t = 0.75 lies halfway between the last two. Two stops at the same
    // position make a hard edge, and values beyond the ends take the end colours.
    if (stops.empty()) return Color::White();
    if (t <= stops.front().first) return stops.front().second;
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].first) {
            float span = stops[i].first - stops[i - 1].first;
            float k = span > 0 ? (t - stops[i - 1].first) / span : 1.0f;
            return Color::Lerp(stops[i - 1].second, stops[i].second, k);
        }
    }
    return stops.back().second;
}

Paint Solid(Color c) {
    return [c](Vec2) { return c; };
}

Paint Linear(Vec2 from, Vec2 to, Stops stops) {
    Vec2 d = to - from;
    // Dividing the projection by the squared length gives 0 at from and 1 at to: from y = 10 to y
    // = 30, y = 15 gives 5 * 20 / 400 = 0.25. The floor covers from equal to to.
    float len2 = std::max(Vec2::Dot(d, d), 1e-6f);
    return [from, d, len2, stops = std::move(stops)](Vec2 p) {
        return SampleStops(stops, Vec2::Dot(p - from, d) / len2);
    };
}

Paint Radial(Vec2 c, float r, Stops stops) {
    r = std::max(r, 1e-3f);
    return [c, r, stops = std::move(stops)](Vec2 p) { return SampleStops(stops, (p - c).Length() / r); };
}

Paint Vertical(const Rect& r, Color top, Color bottom) {
    return Linear({r.x, r.y}, {r.x, r.YMax()}, {{0.0f, top}, {1.0f, bottom}});
}

// ---- canvas --------------------------------------------------------------------------------

Canvas::Canvas(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), px_(size_t(width_) * size_t(height_)) {}

void Canvas::Fill(const Shape& shape, const Paint& paint, float softness, Blend blend, float opacity) {
    // Calling an empty std::function would throw.
    if (!shape.sdf || !paint) return;
    softness = std::max(softness, 0.25f);
    float pad = softness + 1.0f;
    // Clipping the range to the canvas here is what lets the pixel index below go unchecked. A
    // shape entirely off the canvas leaves an empty range.
    int x0 = std::max(0, int(std::floor(shape.bounds.x - pad)));
    int y0 = std::max(0, int(std::floor(shape.bounds.y - pad)));
    int x1 = std::min(width_, int(std::ceil(shape.bounds.XMax() + pad)));
    int y1 = std::min(height_, int(std::ceil(shape.bounds.YMax() + pad)));
    float half = softness * 0.5f;
    // Work in tiles: one distance at a tile's centre tells whether the whole tile is outside the
    // shape or deep inside it. The margin is generous because some distances are estimates.
    constexpr int kTile = 8;
    // 12 pixels plus half the edge width. The centre of a tile is at most about 5.7 from its
    // corners, so more than half of the margin is left for inexact distances.
    const float margin = kTile * 1.5f + half;
    for (int ty = y0; ty < y1; ty += kTile) {
        for (int tx = x0; tx < x1; tx += kTile) {
            int ex = std::min(tx + kTile, x1), ey = std::min(ty + kTile, y1);
            float dc = shape.sdf({(tx + ex) * 0.5f, (ty + ey) * 0.5f});
            if (dc > margin) continue;
            // Deep inside, the distance function isn't called again for each pixel and coverage is
            // 1.
            bool solid = dc < -margin;
            for (int y = ty; y < ey; ++y) {
                for (int x = tx; x < ex; ++x) {
                    Vec2 p{x + 0.5f, y + 0.5f};
                    float cov = 1.0f;
                    if (!solid) {
                        float d = shape.sdf(p);
                        if (d >= half) continue;
                        // The edge band is centred on the outline: with softness 1, a distance of
                        // 0 gives 0.5, -0.25 gives 0.75, and -0.5 or deeper gives 1.
                        cov = Clamp01(0.5f - d / softness);
                        // Wide bands are eased so that shadows and glows have no visible crease
                        // where they begin and end.
                        if (softness > 1.5f) cov = Smooth(cov);
                    }
                    Color c = paint(p);
                    float a = Clamp01(c.a) * cov * opacity;
                    if (a <= 0) continue;
                    Px& dst = px_[size_t(y) * size_t(width_) + size_t(x)];
                    switch (blend) {
                        case Blend::Over:
                            // The paint's colour is straight, so it is multiplied by a here. Red
                            // at a = 0.5 painted twice on an empty pixel gives r = 0.5, then r = a
                            // = 0.75, which At still reads as full red.
                            dst.r = c.r * a + dst.r * (1 - a);
                            dst.g = c.g * a + dst.g * (1 - a);
                            dst.b = c.b * a + dst.b * (1 - a);
                            dst.a = a + dst.a * (1 - a);
                            break;
                        case Blend::Atop:
                            // Scaling by the alpha already present leaves empty pixels empty, and
                            // dst.a must not change.
                            dst.r = c.r * a * dst.a + dst.r * (1 - a);
                            dst.g = c.g * a * dst.a + dst.g * (1 - a);
                            dst.b = c.b * a * dst.a + dst.b * (1 - a);
                            break;
                        case Blend::Erase:
                            // All four channels shrink together, so what remains keeps its hue.
                            // The paint counts only through its alpha.
                            dst.r *= 1 - a;
                            dst.g *= 1 - a;
                            dst.b *= 1 - a;
                            dst.a *= 1 - a;
                            break;
                    }
                }
            }
        }
    }
}

void Canvas::Shadow(const Shape& shape, Vec2 offset, float blur, Color color) {
    // Goes onto whatever is already there, so call it before painting the shape that casts it.
    Fill(Translate(shape, offset), color, std::max(blur, 1.0f));
}

void Canvas::FillOutlined(const Shape& shape, const Paint& fill, Color outline, float outlineWidth) {
    // This paints the whole grown shape, not just a band, so it has to come first, and a
    // translucent fill lets the outline colour show through.
    Fill(Grow(shape, outlineWidth), outline);
    Fill(shape, fill);
}

Color Canvas::At(int x, int y) const {
    // CopyTo relies on this when it asks for neighbours beyond the border.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    const Px& p = px_[size_t(y) * size_t(width_) + size_t(x)];
    // Avoids dividing by an alpha of zero or close to it.
    if (p.a <= 1e-6f) return Color::Clear();
    return {Clamp01(p.r / p.a), Clamp01(p.g / p.a), Clamp01(p.b / p.a), Clamp01(p.a)};
}

void Canvas::CopyTo(Texture& texture, int dx, int dy) const {
    auto to8 = [](float v) { return uint8_t(std::lround(Clamp01(v) * 255.0f)); };
    for (int y = 0; y < height_; ++y) {
        int ty = dy + y;
        if (ty < 0 || ty >= texture.Height()) continue;
        for (int x = 0; x < width_; ++x) {
            int tx = dx + x;
            if (tx < 0 || tx >= texture.Width()) continue;
            Color c = At(x, y);
            uint8_t a = to8(c.a);
            if (a == 0) {
                // Borrow the colour of painted neighbours (alpha stays 0).
                float r = 0, g = 0, b = 0, n = 0;
                for (int oy = -1; oy <= 1; ++oy) {
                    for (int ox = -1; ox <= 1; ++ox) {
                        Color q = At(x + ox, y + oy);
                        // Same threshold as the rounding in to8, so only neighbours that are
                        // written with a visible alpha lend their colour. They are read from the
                        // canvas, not the texture, so borrowed colour spreads by one pixel at
                        // most.
                        if (q.a * 255.0f >= 0.5f) {
                            r += q.r;
                            g += q.g;
                            b += q.b;
                            n += 1;
                        }
                    }
                }
                texture.At(tx, ty) = n > 0 ? Pixel{to8(r / n), to8(g / n), to8(b / n), 0} : Pixel{};
            } else {
                texture.At(tx, ty) = {to8(c.r), to8(c.g), to8(c.b), a};
            }
        }
    }
}

}  // namespace engine::art
