// The aim line's casts on a full board: 300 balls of radius 0.5 in an 11-column hex layout
// between walls at x = +-5.5. Both should stay well under a hundredth of a 60 fps frame.

#include "engine/physics/Physics2D.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kBallLayer = 8;
constexpr int kWallLayer = 9;
constexpr engine::LayerMask kAimMask = engine::LayerBit(kBallLayer) | engine::LayerBit(kWallLayer);

// The launcher sits at the origin; the board's lowest row is 25 units above it.
void BuildBoard(engine::PhysicsWorld& world) {
    const float rowPitch = 0.8660254f;
    const int rows = 29;  // 14 pairs of 11 + 10 balls, and 6 more
    const float top = 25.0f + 0.5f + rowPitch * float(rows - 1);
    int placed = 0;
    for (int r = 0; r < rows && placed < 300; ++r) {
        const int cols = r % 2 == 0 ? 11 : 10;
        for (int c = 0; c < cols && placed < 300; ++c, ++placed) {
            const float x = float(c) + (r % 2 ? 0.5f : 0.0f) - 5.0f;
            const float y = top - 0.5f - rowPitch * float(r);
            engine::ColliderId id = world.AddCircle({x, y}, 0.5f, kBallLayer);
            world.SetTag(id, "Ball");
        }
    }
    world.AddSegment({-5.5f, -20}, {-5.5f, 80}, kWallLayer);
    world.AddSegment({5.5f, -20}, {5.5f, 80}, kWallLayer);
}

void BM_AimCircleCast(benchmark::State& state) {
    engine::PhysicsWorld world;
    BuildBoard(world);
    const engine::Vec2 dir = engine::Vec2{0.12f, 1}.Normalized();
    for (auto _ : state) {
        engine::RaycastHit hit = world.CircleCast({0, 0}, 0.3f, dir, 60, kAimMask);
        benchmark::DoNotOptimize(hit);
    }
    engine::RaycastHit hit = world.CircleCast({0, 0}, 0.3f, dir, 60, kAimMask);
    if (!hit || !world.CompareTag(hit.collider, "Ball")) state.SkipWithError("the cast missed the board");
    state.counters["colliders"] = double(world.ColliderCount());
}
BENCHMARK(BM_AimCircleCast)->Unit(benchmark::kMicrosecond);

// Twenty wall bounces under the board: cast, reflect about the normal, recast from the contact.
void BM_AimPath20Bounces(benchmark::State& state) {
    engine::PhysicsWorld world;
    BuildBoard(world);
    const engine::Vec2 start{0, 0};
    const engine::Vec2 dir0 = engine::Vec2::Rotate({1, 0}, 5.0f);
    int walls = 0;
    for (auto _ : state) {
        engine::Vec2 s = start, v = dir0;
        walls = 0;
        for (int n = 0; n < 20; ++n) {
            engine::RaycastHit hit = world.CircleCast(s, 0.3f, v, 60, kAimMask);
            if (!hit) break;
            benchmark::DoNotOptimize(hit);
            if (world.CompareTag(hit.collider, "Ball")) break;
            ++walls;
            v = engine::Vec2::Reflect(hit.centroid - s, hit.normal).Normalized();
            s = hit.point + hit.normal * 0.3f;
        }
    }
    if (walls != 20) state.SkipWithError("the path did not bounce 20 times");
    state.counters["bounces"] = walls;
}
BENCHMARK(BM_AimPath20Bounces)->Unit(benchmark::kMicrosecond);

}  // namespace
