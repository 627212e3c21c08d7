#pragma once
// A ribbon behind a moving object: it records the object's world position as it moves (after
// the frame's movement, in LateUpdate) and draws a strip through those points, from startWidth
// and startColor at the object to endWidth and endColor where points are `time` seconds old.
// Points older than that fall off the end. Time is the game's scaled time.

#include "engine/render/Texture.h"
#include "engine/render/WorldRenderer.h"

#include <deque>

namespace engine {

class TrailRenderer : public WorldRenderer {
public:
    float time = 0.5f;  // seconds a point stays
    float startWidth = 0.2f;
    float endWidth = 0.0f;
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0.0f);
    bool emitting = true;
    float minVertexDistance = 0.05f;  // world units between recorded points

    static constexpr size_t kMaxPoints = 2000;

    void Clear() { points_.clear(); }

    struct Point {
        Vec2 position;
        double time = 0;
    };
    const std::deque<Point>& Points() const { return points_; }
    size_t PointCount() const { return points_.size(); }

    void OnEnable() override;
    void LateUpdate() override;
    void Draw(DrawList& out, const Camera& camera) override;

private:
    void DropOld(double now);
    std::deque<Point> points_;
};

}  // namespace engine
