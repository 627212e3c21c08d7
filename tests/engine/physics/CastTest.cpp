// Casts: circle, ray and box casts against single shapes and small boards.

#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

constexpr float kTol = 1e-4f;

void ExpectVec(Vec2 actual, Vec2 expected, float tol = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
}

void ExpectUnit(Vec2 n) { EXPECT_NEAR(n.Length(), 1.0f, 1e-5f); }

// A shot of radius 0.3 against one board ball of radius 0.5 at the origin.
struct BallCase {
    const char* name;
    Vec2 origin;
    Vec2 direction;
    float distance;
    bool hit;
    float hitDistance = 0;
    Vec2 normal{};
    Vec2 centroid{};
    Vec2 point{};
};

class PhysicsCircleCastTest : public ::testing::TestWithParam<BallCase> {};

TEST_P(PhysicsCircleCastTest, MatchesGeometry) {
    const BallCase& c = GetParam();
    PhysicsWorld world;
    ColliderId ball = world.AddCircle({0, 0}, 0.5f);
    RaycastHit hit = world.CircleCast(c.origin, 0.3f, c.direction, c.distance);
    auto all = world.CircleCastAll(c.origin, 0.3f, c.direction, c.distance);
    ASSERT_EQ(bool(hit), c.hit);
    ASSERT_EQ(all.size(), c.hit ? 1u : 0u);
    if (!c.hit) return;
    EXPECT_EQ(all[0].distance, hit.distance);
    EXPECT_EQ(hit.collider, ball);
    EXPECT_NEAR(hit.distance, c.hitDistance, kTol);
    EXPECT_NEAR(hit.fraction, c.hitDistance / c.distance, kTol);
    ExpectUnit(hit.normal);
    ExpectVec(hit.normal, c.normal);
    ExpectVec(hit.centroid, c.centroid);
    ExpectVec(hit.point, c.point);
}

const float kOffX = -std::sqrt(0.8f * 0.8f - 0.4f * 0.4f);  // contact centre for an offset of 0.4

INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsCircleCastTest,
    ::testing::Values(
        BallCase{"HeadOn", {-5, 0}, {1, 0}, 10, true, 4.2f, {-1, 0}, {-0.8f, 0}, {-0.5f, 0}},
        BallCase{"UnnormalisedDirection", {-5, 0}, {7, 0}, 10, true, 4.2f, {-1, 0}, {-0.8f, 0}, {-0.5f, 0}},
        BallCase{"OffCentre", {-5, 0.4f}, {1, 0}, 10, true, 5 + kOffX, Vec2{kOffX, 0.4f} / 0.8f, {kOffX, 0.4f},
                 Vec2{kOffX, 0.4f} / 0.8f * 0.5f},
        BallCase{"ExactlyTangent", {-5, 0.8f}, {1, 0}, 10, true, 5, {0, 1}, {0, 0.8f}, {0, 0.5f}},
        BallCase{"GrazeWithinSlop", {-5, 0.8f + 0.5f * kContactSlop}, {1, 0}, 10, true, 5, {0, 1},
                 {0, 0.8f + 0.5f * kContactSlop}, {0, 0.5f}},
        BallCase{"NearMiss", {-5, 0.801f}, {1, 0}, 10, false},
        BallCase{"StopsShort", {-5, 0}, {1, 0}, 4.19f, false},
        BallCase{"EndsExactlyAtContact", {-5, 0}, {1, 0}, 4.2f, true, 4.2f, {-1, 0}, {-0.8f, 0}, {-0.5f, 0}},
        BallCase{"BallBehind", {2, 0}, {1, 0}, 10, false},
        BallCase{"StartTouchingMovingAway", {-0.8f, 0}, {-1, 0}, 10, false},
        BallCase{"StartTouchingMovingAlong", {-0.8f, 0}, {0, 1}, 10, false},
        BallCase{"StartTouchingMovingInto", {-0.8f, 0}, {1, 0}, 10, true, 0, {-1, 0}, {-0.8f, 0}, {-0.5f, 0}},
        BallCase{"StartTouchingMovingObliquelyInto", {-0.8f, 0}, {1, 1}, 10, true, 0, {-1, 0}, {-0.8f, 0},
                 {-0.5f, 0}},
        BallCase{"StartOverlappingMovingAway", {-0.5f, 0}, {-1, 0}, 10, true, 0, {1, 0}, {-0.5f, 0}, {-0.5f, 0}},
        BallCase{"StartOverlappingMovingInto", {-0.5f, 0}, {0, 1}, 10, true, 0, {0, -1}, {-0.5f, 0}, {-0.5f, 0}}),
    [](const ::testing::TestParamInfo<BallCase>& info) { return std::string(info.param.name); });

class PhysicsBoardTest : public ::testing::Test {
protected:
    PhysicsWorld world;
    ColliderId left = world.AddSegment({-5.5f, -500}, {-5.5f, 500});
    ColliderId right = world.AddSegment({5.5f, -500}, {5.5f, 500});
};

TEST_F(PhysicsBoardTest, AimPathReflectsOffWallsAndRecastsFromTheContact) {
    // The aim line: cast, reflect about the normal, recast from the contact centre.
    Vec2 s{0, 0};
    Vec2 v = Vec2{1, 1}.Normalized();
    for (int n = 0; n < 20; ++n) {
        RaycastHit hit = world.CircleCast(s, 0.3f, v, 60);
        ASSERT_TRUE(hit) << "segment " << n;
        const bool toRight = n % 2 == 0;
        EXPECT_EQ(hit.collider, toRight ? right : left) << "segment " << n;
        ExpectUnit(hit.normal);
        ExpectVec(hit.normal, {toRight ? -1.0f : 1.0f, 0});
        const float x = toRight ? 5.2f : -5.2f;
        const float y = 5.2f + 10.4f * float(n);
        ExpectVec(hit.centroid, {x, y}, 1e-3f);
        ExpectVec(hit.point, {toRight ? 5.5f : -5.5f, y}, 1e-3f);
        EXPECT_NEAR(hit.distance, n == 0 ? 5.2f * std::sqrt(2.0f) : 10.4f * std::sqrt(2.0f), 1e-3f);
        // The contact centre the aim line uses is point + normal * radius.
        ExpectVec(hit.point + hit.normal * 0.3f, hit.centroid);
        Vec2 r = Vec2::Reflect(hit.centroid - s, hit.normal).Normalized();
        ExpectVec(r, Vec2{toRight ? -1.0f : 1.0f, 1}.Normalized());
        s = hit.centroid;
        v = r;
    }
}

TEST_F(PhysicsBoardTest, RecastFromAWallNeverFindsThatWall) {
    // Whatever the angle, the first hit after a bounce is the far wall, never the near one.
    for (float deg = 10; deg < 171; deg += 7.3f) {
        if (std::fabs(deg - 90) < 15) continue;  // too steep to reach a wall within 60 units
        Vec2 v = Vec2::Rotate({1, 0}, deg);
        RaycastHit first = world.CircleCast({0.37f, -1}, 0.3f, v, 60);
        ASSERT_TRUE(first);
        Vec2 r = Vec2::Reflect(first.centroid - Vec2{0.37f, -1}, first.normal).Normalized();
        RaycastHit second = world.CircleCast(first.centroid, 0.3f, r, 60);
        ASSERT_TRUE(second) << deg;
        EXPECT_NE(second.collider, first.collider) << deg;
        EXPECT_GT(second.distance, 1.0f) << deg;
    }
}

TEST(PhysicsBoxFaceTest, ReflectsOffFacesAndCorners) {
    PhysicsWorld world;
    ColliderId box = world.AddBox({0, 5}, {3, 0.5f});
    // A ray onto the bottom face.
    RaycastHit ray = world.Raycast({-2, 0}, {1, 1}, 20);
    ASSERT_TRUE(ray);
    EXPECT_EQ(ray.collider, box);
    ExpectVec(ray.point, {2.5f, 4.5f});
    ExpectVec(ray.centroid, {2.5f, 4.5f});
    ExpectVec(ray.normal, {0, -1});
    ExpectVec(Vec2::Reflect(Vec2{1, 1}.Normalized(), ray.normal), Vec2{1, -1}.Normalized());
    // A circle onto the same face.
    RaycastHit circle = world.CircleCast({-2, 0}, 0.3f, {1, 1}, 20);
    ASSERT_TRUE(circle);
    ExpectVec(circle.centroid, {2.2f, 4.2f});
    ExpectVec(circle.point, {2.2f, 4.5f});
    ExpectVec(circle.normal, {0, -1});
    // A circle straight at the lower right corner bounces straight back.
    const float k = 0.3f / std::sqrt(2.0f);
    RaycastHit corner = world.CircleCast({5, 2.5f}, 0.3f, {-1, 1}, 20);
    ASSERT_TRUE(corner);
    ExpectVec(corner.point, {3, 4.5f});
    ExpectVec(corner.centroid, {3 + k, 4.5f - k});
    ExpectUnit(corner.normal);
    ExpectVec(corner.normal, Vec2{1, -1}.Normalized());
    ExpectVec(Vec2::Reflect(Vec2{-1, 1}.Normalized(), corner.normal), Vec2{1, -1}.Normalized());
    // Passing a corner at exactly the radius is a graze and hits; a little wider misses.
    EXPECT_TRUE(world.CircleCast({3.3f, 0}, 0.3f, {0, 1}, 20));
    // (3.3f - 3 is a hair under 0.3f, and near tangency that hair moves the contact by ~1e-4.)
    EXPECT_NEAR(world.CircleCast({3.3f, 0}, 0.3f, {0, 1}, 20).distance, 4.5f, 1e-3f);
    EXPECT_FALSE(world.CircleCast({3.302f, 0}, 0.3f, {0, 1}, 20));
}

// Balls on a line, hit in distance order; mirrored balls tie and keep creation order.
TEST(PhysicsCastAllTest, SortedByDistanceWithCreationOrderBreakingTies) {
    PhysicsWorld world;
    // Make slot order differ from creation order: "upper" is created first but sits in a
    // later slot than "lower".
    ColliderId filler = world.AddCircle({100, 100}, 0.5f);
    ColliderId upper = world.AddCircle({5, 0.3f}, 0.5f);
    world.RemoveCollider(filler);
    ColliderId lower = world.AddCircle({5, -0.3f}, 0.5f);
    ASSERT_EQ(lower.slot, filler.slot);
    ColliderId far = world.AddCircle({9, 0}, 0.5f);
    ColliderId near = world.AddCircle({2, 0}, 0.5f);

    auto hits = world.RaycastAll({0, 0}, {1, 0}, 30);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].collider, near);
    EXPECT_EQ(hits[1].collider, upper);
    EXPECT_EQ(hits[2].collider, lower);
    EXPECT_EQ(hits[3].collider, far);
    EXPECT_EQ(hits[1].distance, hits[2].distance);
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance);
    ExpectVec(hits[0].point, {1.5f, 0});
    EXPECT_NEAR(hits[3].fraction, 8.5f / 30, kTol);

    // The first-hit form agrees with the head of the list on a tie.
    world.SetEnabled(near, false);
    EXPECT_EQ(world.Raycast({0, 0}, {1, 0}, 30).collider, upper);
    auto laser = world.CircleCastAll({0, 0}, 0.3f, {1, 0}, 20);
    ASSERT_EQ(laser.size(), 3u);
    EXPECT_EQ(laser[0].collider, upper);
    EXPECT_EQ(laser[1].collider, lower);
    EXPECT_EQ(laser[2].collider, far);
}

TEST(PhysicsCastAllTest, ThunderRayAcrossARowListsItsBallsLeftToRight) {
    PhysicsWorld world;
    std::vector<ColliderId> row;
    for (int c = 10; c >= 0; --c) row.insert(row.begin(), world.AddCircle({float(c) - 5, 3}, 0.5f, 8));
    world.AddCircle({0, 3.866f}, 0.5f, 8);  // the row above: the ray passes it by 0.366
    auto hits = world.RaycastAll({-10, 3}, {1, 0}, 30, LayerBit(8));
    ASSERT_EQ(hits.size(), row.size());
    for (size_t i = 0; i < row.size(); ++i) EXPECT_EQ(hits[i].collider, row[i]) << i;
}

struct MaskCase {
    LayerMask mask;
    std::vector<int> expected;  // indexes into the layers {0, 8, 31}
};

class PhysicsLayerMaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(PhysicsLayerMaskTest, OnlyLayersInTheMaskAreSeen) {
    PhysicsWorld world;
    const int layers[] = {0, 8, 31};
    std::vector<ColliderId> ids;
    for (int i = 0; i < 3; ++i) ids.push_back(world.AddCircle({2.0f + 2 * i, 0}, 0.5f, layers[i]));
    auto hits = world.CircleCastAll({0, 0}, 0.3f, {1, 0}, 20, GetParam().mask);
    std::vector<ColliderId> want;
    for (int i : GetParam().expected) want.push_back(ids[i]);
    std::vector<ColliderId> got;
    for (auto& h : hits) got.push_back(h.collider);
    EXPECT_EQ(got, want);
    ColliderId first = world.CircleCast({0, 0}, 0.3f, {1, 0}, 20, GetParam().mask).collider;
    EXPECT_EQ(first, want.empty() ? ColliderId{} : want.front());
    auto overlapping = world.OverlapBoxAll({4, 0}, {5, 1}, GetParam().mask);
    EXPECT_EQ(overlapping, want);
}

INSTANTIATE_TEST_SUITE_P(Masks, PhysicsLayerMaskTest,
                         ::testing::Values(MaskCase{kAllLayers, {0, 1, 2}}, MaskCase{0, {}},
                                           MaskCase{LayerBit(8), {1}}, MaskCase{LayerBit(0) | LayerBit(31), {0, 2}},
                                           MaskCase{~LayerBit(0), {1, 2}}, MaskCase{LayerBit(5), {}}));

TEST(PhysicsLayerTest, ChangingLayerAndBadLayers) {
    PhysicsWorld world;
    ColliderId ball = world.AddCircle({2, 0}, 0.5f, 3);
    EXPECT_FALSE(world.Raycast({0, 0}, {1, 0}, 5, LayerBit(12)));
    world.SetLayer(ball, 12);
    EXPECT_TRUE(world.Raycast({0, 0}, {1, 0}, 5, LayerBit(12)));
    LogCapture log;
    world.SetLayer(ball, 32);
    EXPECT_EQ(world.GetLayer(ball), 12);
    EXPECT_EQ(world.GetLayer(world.AddCircle({0, 0}, 1, -1)), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_EQ(LayerBit(32), 0u);
}

TEST(PhysicsDisabledTest, DisabledCollidersAreInvisibleToEveryQuery) {
    PhysicsWorld world;
    ColliderId front = world.AddCircle({2, 0}, 0.5f);
    ColliderId back = world.AddCircle({4, 0}, 0.5f);
    world.SetEnabled(front, false);
    EXPECT_FALSE(world.IsEnabled(front));
    EXPECT_EQ(world.CircleCast({0, 0}, 0.3f, {1, 0}, 10).collider, back);
    EXPECT_EQ(world.Raycast({0, 0}, {1, 0}, 10).collider, back);
    EXPECT_EQ(world.BoxCast({0, 0}, {0.2f, 0.2f}, {1, 0}, 10).collider, back);
    EXPECT_EQ(world.RaycastAll({0, 0}, {1, 0}, 10).size(), 1u);
    EXPECT_FALSE(world.OverlapPoint({2, 0}));
    EXPECT_TRUE(world.OverlapCircleAll({2, 0}, 0.2f).empty());
    EXPECT_FALSE(world.OverlapBox({2, 0}, {0.1f, 0.1f}));
    world.SetEnabled(front, true);
    EXPECT_EQ(world.CircleCast({0, 0}, 0.3f, {1, 0}, 10).collider, front);
}

TEST(PhysicsBoxCastTest, UpFromTheBottomFindsTheLowestBall) {
    PhysicsWorld world;
    world.AddCircle({0, 2}, 0.5f, 8);
    ColliderId lowest = world.AddCircle({3, -1}, 0.5f, 8);
    world.AddCircle({-4, 0.5f}, 0.5f, 8);
    world.AddSegment({5.5f, -20}, {5.5f, 20}, 9);
    RaycastHit hit = world.BoxCast({0, -10}, {5.5f, 0.5f}, {0, 1}, 30, LayerBit(8));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, lowest);
    EXPECT_NEAR(hit.distance, 8.0f, kTol);
    ExpectVec(hit.centroid, {0, -2});
    ExpectVec(hit.normal, {0, -1});
    ExpectVec(hit.point, {3, -1.5f});
    auto all = world.BoxCastAll({0, -10}, {5.5f, 0.5f}, {0, 1}, 30, LayerBit(8));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider, lowest);
    EXPECT_NEAR(all[1].distance, 9.5f, kTol);
    EXPECT_NEAR(all[2].distance, 11.0f, kTol);
    // The wall touches the box's right side at the start and runs parallel to the motion.
    EXPECT_FALSE(world.BoxCast({0, -10}, {5.5f, 0.5f}, {0, 1}, 30, LayerBit(9)));
}

TEST(PhysicsBoxCastTest, AgainstBoxesAndSegments) {
    PhysicsWorld world;
    ColliderId box = world.AddBox({5, 1}, {1, 1});
    ColliderId wall = world.AddSegment({3, -3}, {3, -1});
    ColliderId slanted = world.AddSegment({2, -12}, {4, -8});
    // Box onto box: the touching span is the left face from y = 0.5 to 1.5.
    RaycastHit onBox = world.BoxCast({0, 1}, {0.5f, 0.5f}, {1, 0}, 10);
    ASSERT_TRUE(onBox);
    EXPECT_EQ(onBox.collider, box);
    EXPECT_NEAR(onBox.distance, 3.5f, kTol);
    ExpectVec(onBox.normal, {-1, 0});
    ExpectVec(onBox.point, {4, 1});
    // Box onto an upright wall.
    RaycastHit onWall = world.BoxCast({0, -2}, {0.5f, 0.5f}, {1, 0}, 10);
    ASSERT_TRUE(onWall);
    EXPECT_EQ(onWall.collider, wall);
    EXPECT_NEAR(onWall.distance, 2.5f, kTol);
    ExpectVec(onWall.normal, {-1, 0});
    ExpectVec(onWall.point, {3, -2});
    // Box onto a slanted wall: its lower right corner touches first.
    RaycastHit onSlant = world.BoxCast({0, -10}, {0.5f, 0.5f}, {1, 0}, 10);
    ASSERT_TRUE(onSlant);
    EXPECT_EQ(onSlant.collider, slanted);
    EXPECT_NEAR(onSlant.distance, 2.25f, kTol);
    ExpectUnit(onSlant.normal);
    ExpectVec(onSlant.normal, Vec2{-2, 1}.Normalized());
    ExpectVec(onSlant.point, {2.75f, -10.5f}, 1e-3f);
    // A zero-distance box cast is an overlap of the box.
    auto inView = world.BoxCastAll({5, 0}, {0.5f, 0.1f}, {0, 0}, 0);
    ASSERT_EQ(inView.size(), 1u);
    EXPECT_EQ(inView[0].collider, box);
    EXPECT_EQ(inView[0].distance, 0.0f);
}

TEST(PhysicsRaycastTest, FirstAllAndPointProbes) {
    PhysicsWorld world;
    ColliderId a = world.AddCircle({0, 0}, 0.5f, 11);
    ColliderId b = world.AddCircle({1, 0}, 0.5f, 11);
    ColliderId launcher = world.AddCircle({0, 0}, 0.5f, 14);  // overlaps a, created later
    // Zero-length rays probe a point: every collider containing it, in creation order.
    auto under = world.RaycastAll({0.2f, 0}, {0, 0}, 0);
    ASSERT_EQ(under.size(), 2u);
    EXPECT_EQ(under[0].collider, a);
    EXPECT_EQ(under[1].collider, launcher);
    EXPECT_EQ(world.Raycast({0.2f, 0}, {1, 0}, 0).collider, a);
    EXPECT_EQ(world.Raycast({0.2f, 0}, {1, 0}, 0, LayerBit(14)).collider, launcher);
    EXPECT_FALSE(world.Raycast({0, 2}, {0, 0}, 0));
    // The point where two balls touch belongs to both.
    EXPECT_EQ(world.RaycastAll({0.5f, 0}, {0, 0}, 0, LayerBit(11)).size(), 2u);
    // A ray that starts inside a ball finds it at once, whichever way it points.
    for (Vec2 dir : {Vec2{0, 1}, Vec2{-1, 0}, Vec2{0.3f, -1}}) {
        RaycastHit inside = world.Raycast({1.01f, 0.02f}, dir, 1, LayerBit(11));
        ASSERT_TRUE(inside);
        EXPECT_EQ(inside.collider, b);
        EXPECT_EQ(inside.distance, 0.0f);
        ExpectVec(inside.normal, -dir.Normalized());
    }
    // A ray from outside: entry point and normal.
    RaycastHit fromLeft = world.Raycast({-3, 0.3f}, {1, 0}, 10, LayerBit(11));
    ASSERT_TRUE(fromLeft);
    EXPECT_EQ(fromLeft.collider, a);
    ExpectVec(fromLeft.point, {-0.4f, 0.3f});
    ExpectVec(fromLeft.normal, {-0.8f, 0.6f});
    EXPECT_NEAR(fromLeft.distance, 2.6f, kTol);
    auto through = world.RaycastAll({-3, 0.3f}, {1, 0}, 10, LayerBit(11));
    ASSERT_EQ(through.size(), 2u);
    EXPECT_EQ(through[1].collider, b);
    EXPECT_NEAR(through[1].distance, 3.6f, kTol);
    // Too short to reach.
    EXPECT_FALSE(world.Raycast({-3, 0.3f}, {1, 0}, 2.5f));
}

TEST(PhysicsRaycastTest, RayAcrossAWallSegment) {
    PhysicsWorld world;
    ColliderId wall = world.AddSegment({-1, 2}, {1, 2});
    RaycastHit up = world.Raycast({0.5f, 0}, {0, 1}, 5);
    ASSERT_TRUE(up);
    EXPECT_EQ(up.collider, wall);
    ExpectVec(up.point, {0.5f, 2});
    ExpectVec(up.normal, {0, -1});
    RaycastHit down = world.Raycast({0.5f, 4}, {0, -1}, 5);
    ASSERT_TRUE(down);
    ExpectVec(down.normal, {0, 1});
    // Starting on the wall and leaving it, a circle cast does not hit it.
    EXPECT_FALSE(world.CircleCast({0, 2.3f}, 0.3f, {0, 1}, 5));
    EXPECT_TRUE(world.CircleCast({0, 2.3f}, 0.3f, {0, -1}, 5));
    // Past its end by more than the slop.
    EXPECT_FALSE(world.Raycast({1.001f, 0}, {0, 1}, 5));
}

TEST(PhysicsCastInputTest, NonFiniteInputsFindNothingAndWarn) {
    PhysicsWorld world;
    world.AddCircle({0, 0}, 0.5f);
    LogCapture log;
    const float nan = std::nanf("");
    EXPECT_FALSE(world.CircleCast({nan, 0}, 0.3f, {1, 0}, 10));
    EXPECT_FALSE(world.Raycast({-2, 0}, {nan, 1}, 10));
    EXPECT_FALSE(world.CircleCast({-2, 0}, nan, {1, 0}, 10));
    EXPECT_TRUE(world.RaycastAll({-2, 0}, {1, 0}, nan).empty());
    EXPECT_FALSE(world.BoxCast({-2, 0}, {INFINITY, 1}, {1, 0}, 10));
    EXPECT_FALSE(world.OverlapPoint({nan, nan}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 6);
    log.Clear();
    // A negative probe size is a mistake too, but a harmless one: the probe shrinks to a point.
    EXPECT_TRUE(world.CircleCast({-2, 0}, -1, {1, 0}, 10));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    log.Clear();
    // An unbounded cast works; a negative distance is a probe at the origin.
    RaycastHit unbounded = world.Raycast({-1000, 0}, {1, 0}, INFINITY);
    ASSERT_TRUE(unbounded);
    EXPECT_NEAR(unbounded.distance, 999.5f, 1e-2f);
    EXPECT_EQ(unbounded.fraction, 0.0f);
    EXPECT_FALSE(world.Raycast({-2, 0}, {1, 0}, -5));
    EXPECT_TRUE(world.Raycast({0, 0}, {1, 0}, -5));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

}  // namespace
