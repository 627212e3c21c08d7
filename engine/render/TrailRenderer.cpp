/*
 * Records positions in a queue ordered by time, oldest at the front, and turns them into a strip
 * of triangles. LateUpdate adds at the back while DropOld trims the front, and Draw works on a
 * copy, so drawing never changes what was recorded.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

#include <vector>

namespace engine {

void TrailRenderer::OnEnable() {
    // A trail that comes back after a while starts afresh rather than joining its old end.
    DropOld(Time::TimeSinceStart());
}

void TrailRenderer::DropOld(double now) {
    while (!points_.empty() && now - points_.front().time >= double(time)) points_.pop_front();
    while (points_.size() > kMaxPoints) points_.pop_front();
}

void TrailRenderer::LateUpdate() {
    double now = Time::TimeSinceStart();
    DropOld(now);
    if (!emitting) return;
    Vec2 p = transform().Position();
    if (points_.empty() || Vec2::Distance(points_.back().position, p) >= minVertexDistance)
        points_.push_back({p, now});
    // Trims again after the push: this keeps the count within kMaxPoints, and with `time` at zero
    // or below the point just added goes at once.
    DropOld(now);
}

void TrailRenderer::Draw(DrawList& out, const Camera& camera) {
    if (time <= 0) return;
    double now = Time::TimeSinceStart();
    // The strip runs from the oldest point to the object itself.
    std::vector<Point> pts(points_.begin(), points_.end());
    if (emitting && gameObject()) {
        Vec2 head = transform().Position();
        if (pts.empty() || Vec2::Distance(pts.back().position, head) > 1e-5f) pts.push_back({head, now});
    }
    if (pts.size() < 2) return;

    std::vector<DrawVertex> verts;
    std::vector<int> idx;
    verts.reserve(pts.size() * 2);
    idx.reserve((pts.size() - 1) * 6);
    for (size_t i = 0; i < pts.size(); ++i) {
        // An end point stands in for its missing neighbour, so each end of the strip takes the
        // direction of its single segment.
        Vec2 prev = pts[i > 0 ? i - 1 : i].position, next = pts[i + 1 < pts.size() ? i + 1 : i].position;
        Vec2 dir = (next - prev).Normalized();
        Vec2 normal{-dir.y, dir.x};
        // With `time` at 0.5, a point 0.25 s old gets f = 0.5, and the default widths then give
        // half = 0.05.
        float f = Clamp01(float((now - pts[i].time) / double(time)));
        float half = Lerp(startWidth, endWidth, f) * 0.5f;
        Color c = Color::Lerp(startColor, endColor, f);
        verts.push_back({camera.WorldToScreen(pts[i].position + normal * half), {0, 0}, c});
        verts.push_back({camera.WorldToScreen(pts[i].position - normal * half), {0, 1}, c});
        if (i + 1 < pts.size()) {
            // Point i owns vertices 2i and 2i + 1; for i = 1 the triangles are (2, 3, 4) and (3,
            // 5, 4).
            int b = int(i * 2);
            for (int k : {0, 1, 2, 1, 3, 2}) idx.push_back(b + k);
        }
    }
    out.AddTriangles(nullptr, verts, idx);
}

}  // namespace engine
