// The physics world: overlap queries, collider lifetime and properties, bodies and the step.

#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

// Compares each component on its own, so the tolerance bounds x and y separately, not the length
// of the difference.
void ExpectVec(Vec2 actual, Vec2 expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
}

TEST(PhysicsOverlapTest, CircleTouchingCountsAndListsInCreationOrder) {
    PhysicsWorld world;
    // The nearest point of this ball is 2.5 - 0.5 = 2 from the origin, equal to the probe radius,
    // so it fixes touching as an overlap. The shapes after it alternate between just within and
    // just beyond that limit.
    ColliderId touching = world.AddCircle({0, 2.5f}, 0.5f);         // exactly touching a radius-2 probe
    ColliderId justOut = world.AddCircle({2.502f, 0}, 0.5f);        // 2 mm clear
    ColliderId inside = world.AddCircle({1, 0}, 0.5f);
    ColliderId corner = world.AddBox({-2, -2}, {0.6f, 0.6f});        // corner at 1.98 from the centre
    ColliderId farCorner = world.AddBox({-2.2f, 2.2f}, {0.6f, 0.6f});  // corner at 2.26
    ColliderId wall = world.AddSegment({-3, -1.9f}, {3, -1.9f});
    ColliderId farWall = world.AddSegment({-3, 2.001f}, {3, 2.001f});
    auto ids = world.OverlapCircleAll({0, 0}, 2);
    // The order is that of the Add calls, not of distance: the touching ball comes before the one
    // that lies well inside the probe.
    EXPECT_EQ(ids, (std::vector<ColliderId>{touching, inside, corner, wall}));
    (void)justOut;
    (void)farCorner;
    (void)farWall;
    // The single-result query gives the first entry of the full list, so it too follows creation
    // order and not nearness.
    EXPECT_EQ(world.OverlapCircle({0, 0}, 2), touching);
    EXPECT_EQ(world.OverlapCircle({1, 0}, 0.1f), inside);
    EXPECT_FALSE(world.OverlapCircle({10, 10}, 1));
    // A zero-length circle cast finds the same set, all at distance 0.
    auto cast = world.CircleCastAll({0, 0}, 2, {0, 0}, 0);
    ASSERT_EQ(cast.size(), 4u);
    // The cast has no direction to derive a normal from, yet each hit must still carry one of unit
    // length, and the order must match the overlap list.
    for (size_t i = 0; i < cast.size(); ++i) {
        EXPECT_EQ(cast[i].collider, ids[i]);
        EXPECT_EQ(cast[i].distance, 0.0f);
        EXPECT_NEAR(cast[i].normal.Length(), 1.0f, 1e-5f);
    }
    ExpectVec(cast[0].normal, {0, -1});  // the touching ball's surface faces the probe
}

TEST(PhysicsOverlapTest, PointsInsideOnEdgesAndBesideShapes) {
    PhysicsWorld world;
    ColliderId box = world.AddBox({0, 0}, {1, 1});
    ColliderId ball = world.AddCircle({1, 0}, 0.5f);
    ColliderId wall = world.AddSegment({-2, 3}, {2, 3});
    // The box reaches x = 1 and the ball starts at x = 0.5, so 0.8 lies in both, while 1.2 below
    // lies in the ball alone.
    EXPECT_EQ(world.OverlapPointAll({0.8f, 0}), (std::vector<ColliderId>{box, ball}));
    EXPECT_EQ(world.OverlapPoint({1.2f, 0}), ball);
    EXPECT_EQ(world.OverlapPoint({0, 1}), box);   // on the top edge
    // The ball's centre is 1 away from this corner, twice its radius, so only the box can answer.
    EXPECT_EQ(world.OverlapPoint({1, 1}), box);   // on a corner
    EXPECT_FALSE(world.OverlapPoint({1.001f, 1}));
    EXPECT_EQ(world.OverlapPoint({0.7f, 3}), wall);
    EXPECT_FALSE(world.OverlapPoint({0.7f, 3.001f}));
    EXPECT_TRUE(world.OverlapPointAll({5, 5}).empty());
}

TEST(PhysicsOverlapTest, Boxes) {
    PhysicsWorld world;
    // The distance from (2, 2) to (1.5, 1.5) is 0.7071, exactly this radius. Testing against the
    // ball's bounding box instead would also accept the later ball at 2.01, whose distance to the
    // corner is 0.7212.
    ColliderId ball = world.AddCircle({2, 2}, std::sqrt(2.0f) * 0.5f);  // reaches the probe's corner (1.5, 1.5)
    ColliderId box = world.AddBox({-2.5f, 0}, {1, 1});                  // touches the probe's left face
    // None of the probe's edges cross this segment, so a test for edge crossings alone would miss
    // it.
    ColliderId wall = world.AddSegment({-0.2f, 0}, {0.2f, 0.3f});        // wholly inside the probe
    world.AddCircle({2.01f, 2.01f}, std::sqrt(2.0f) * 0.5f);             // just clear of the corner
    // The top is at -3 + 1.499 = -1.501, a thousandth below the probe's bottom at -1.5.
    world.AddBox({0, -3}, {1, 1.499f});                                   // just clear of the bottom
    EXPECT_EQ(world.OverlapBoxAll({0, 0}, {1.5f, 1.5f}), (std::vector<ColliderId>{ball, box, wall}));
    EXPECT_EQ(world.OverlapBox({0, 0}, {1.5f, 1.5f}), ball);
    // The probe is centred on the segment's midpoint, far from the other shapes.
    EXPECT_EQ(world.OverlapBox({0, 0.15f}, {0.05f, 0.05f}), wall);
    EXPECT_FALSE(world.OverlapBox({5, 5}, {0.1f, 0.1f}));
}

TEST(PhysicsColliderTest, RemovalLeavesNoDanglingIds) {
    PhysicsWorld world;
    ColliderId a = world.AddCircle({2, 0}, 0.5f);
    ColliderId b = world.AddCircle({4, 0}, 0.5f);
    world.SetTag(a, "Ball");
    EXPECT_EQ(world.ColliderCount(), 2u);
    EXPECT_TRUE(world.RemoveCollider(a));
    // A second removal with the same id reports false and must not lower the count again.
    EXPECT_FALSE(world.RemoveCollider(a));
    EXPECT_FALSE(world.IsValid(a));
    EXPECT_EQ(world.ColliderCount(), 1u);
    EXPECT_EQ(world.Raycast({0, 0}, {1, 0}, 10).collider, b);
    // A new collider takes the slot but not the id.
    ColliderId c = world.AddCircle({1, 0}, 0.25f);
    // Slots are reused, so the slot number alone cannot identify a collider. The stale id a still
    // names c's slot, and the calls below must notice that it differs from c rather than write to
    // the new collider.
    EXPECT_EQ(c.slot, a.slot);
    EXPECT_NE(c, a);
    world.SetPosition(a, {-50, 0});
    world.SetEnabled(a, false);
    world.SetTag(a, "Stale");
    EXPECT_EQ(world.GetPosition(c).x, 1.0f);
    EXPECT_TRUE(world.IsEnabled(c));
    EXPECT_EQ(world.GetTag(c), "");
    // Reads through a stale id give neutral values: an empty tag, the zero position and false.
    EXPECT_EQ(world.GetTag(a), "");
    EXPECT_EQ(world.GetPosition(a), Vec2{});
    EXPECT_FALSE(world.IsEnabled(a));
    // c is hit at 0.75, well before b at 3.5, which shows that the reused slot takes part in
    // queries again.
    EXPECT_EQ(world.Raycast({0, 0}, {1, 0}, 10).collider, c);
    // Clearing invalidates everything.
    world.Clear();
    EXPECT_EQ(world.ColliderCount(), 0u);
    EXPECT_FALSE(world.IsValid(b));
    EXPECT_FALSE(world.IsValid(c));
    EXPECT_FALSE(world.Raycast({0, 0}, {1, 0}, 10));
    // A default-constructed id names no collider and serves as the empty value.
    EXPECT_FALSE(world.IsValid(ColliderId{}));
}

TEST(PhysicsColliderTest, PropertiesAndMovingShapes) {
    PhysicsWorld world;
    int owner = 0;
    ColliderDef def = ColliderDef::Circle({0, 0}, 0.5f, 8);
    def.tag = "Ball";
    def.userData = &owner;
    def.userId = 77;
    ColliderId ball = world.AddCollider(def);
    EXPECT_TRUE(world.CompareTag(ball, "Ball"));
    EXPECT_FALSE(world.CompareTag(ball, "Top"));
    EXPECT_EQ(world.GetUserData(ball), &owner);
    EXPECT_EQ(world.GetUserId(ball), 77u);
    EXPECT_EQ(world.Describe(ball).tag, "Ball");
    EXPECT_EQ(world.Describe(ball).layer, 8);
    // Hits carry the owner's pointer and number, so a caller can get from a hit to its own object
    // without a second lookup.
    RaycastHit hit = world.Raycast({-3, 0}, {1, 0}, 10);
    EXPECT_EQ(hit.userData, &owner);
    EXPECT_EQ(hit.userId, 77u);

    // The game moves balls every frame; queries see the new place at once.
    world.SetPosition(ball, {0, 5});
    EXPECT_FALSE(world.Raycast({-3, 0}, {1, 0}, 10));
    EXPECT_TRUE(world.Raycast({-3, 5}, {1, 0}, 10));
    world.SetCircleRadius(ball, 2);
    // The rectangle holds its minimum corner and its size: centre (0, 5) less radius 2 gives (-2,
    // 3), and the diameter gives 4 by 4.
    EXPECT_EQ(world.GetBounds(ball), (Rect{-2, 3, 4, 4}));
    world.SetBoxHalfSize(ball, {9, 9});  // not a box: ignored
    EXPECT_EQ(world.GetShapeType(ball), ShapeType::Circle);

    ColliderId wall = world.AddSegment({5, -1}, {5, 1});
    // A segment's position is the midpoint of its ends. Setting it shifts both ends equally: from
    // (5, 0) to (6, 10) adds (1, 10), so (5, -1) becomes (6, 9).
    EXPECT_EQ(world.GetPosition(wall), (Vec2{5, 0}));
    world.SetPosition(wall, {6, 10});
    auto ends = world.GetSegmentPoints(wall);
    ExpectVec(ends.first, {6, 9});
    ExpectVec(ends.second, {6, 11});
    EXPECT_TRUE(world.Raycast({0, 10.5f}, {1, 0}, 10));
    world.SetSegmentPoints(wall, {0, -5}, {2, -5});
    // Setting the ends moves the position as well, to the new midpoint.
    EXPECT_EQ(world.GetPosition(wall), (Vec2{1, -5}));
    EXPECT_EQ(world.Raycast({1, 0}, {0, -1}, 10).collider, wall);

    ColliderId box = world.AddBox({0, -20}, {1, 2});
    world.SetBoxHalfSize(box, {3, 0.5f});
    EXPECT_EQ(world.GetBounds(box), (Rect{-3, -20.5f, 6, 1}));
}

TEST(PhysicsColliderTest, BadSizesAndPositionsBecomeSafeDefaults) {
    PhysicsWorld world;
    // Must exist before the first bad value, since the count below expects a warning for each of
    // the four: the negative radius, the NaN position, the infinite half height and the infinite
    // position.
    LogCapture log;
    ColliderId ball = world.AddCircle({0, 0}, -1);
    EXPECT_EQ(world.Describe(ball).radius, 0.0f);
    ColliderId box = world.AddCollider(ColliderDef::Box({std::nanf(""), 0}, {1, INFINITY}, 3));
    EXPECT_EQ(world.GetPosition(box), Vec2{});
    // Only the bad component is replaced; the good half width of 1 is kept.
    EXPECT_EQ(world.Describe(box).halfSize, (Vec2{1, 0}));
    world.SetPosition(ball, {INFINITY, 0});
    EXPECT_EQ(world.GetPosition(ball), Vec2{});
    EXPECT_GE(log.Count(LogLevel::Warning), 4);
    // A zero-size ball is still a point that rays and probes find.
    EXPECT_EQ(world.OverlapPoint({0, 0}, LayerBit(0)), ball);
    EXPECT_EQ(world.Raycast({-1, 0}, {1, 0}, 5, LayerBit(0)).collider, ball);
    EXPECT_EQ(world.OverlapPoint({0.5f, 0}), box);  // the flattened box is a segment now
}

TEST(PhysicsBodyTest, DynamicBodyFallsUnderItsGravityScale) {
    PhysicsWorld world;
    EXPECT_EQ(world.Gravity(), (Vec2{0, -9.81f}));
    ColliderId ball = world.AddCircle({1, 2}, 0.5f, 13);
    // Creating a body from a collider attaches it and takes the collider's position as the body's
    // own.
    BodyId body = world.CreateBody(BodyType::Dynamic, ball);
    EXPECT_EQ(world.GetBody(ball), body);
    EXPECT_EQ(world.GetBodyPosition(body), (Vec2{1, 2}));
    world.SetGravityScale(body, 4.5f);
    const Vec2 v0{-2.4f, 5.6f};
    world.SetVelocity(body, v0);
    const float dt = 1.0f / 60;
    const int n = 90;
    for (int i = 0; i < n; ++i) world.Step(dt);
    // Semi-implicit Euler: v_n = v0 + g n dt, p_n = p0 + dt * (v_1 + ... + v_n).
    const float g = -9.81f * 4.5f;
    ExpectVec(world.GetVelocity(body), {v0.x, v0.y + g * n * dt}, 1e-3f);
    // Velocity is updated before position, so the gravity sum is n(n + 1)/2 and not n²/2. With 90
    // steps the fall is 44.145 × 4095 / 3600 = 50.2, ending near y = -39.8.
    const Vec2 expected{1 + v0.x * n * dt, 2 + v0.y * n * dt + g * dt * dt * n * (n + 1) / 2.0f};
    ExpectVec(world.GetBodyPosition(body), expected, 1e-3f);
    // The collider came along.
    ExpectVec(world.GetPosition(ball), expected, 1e-3f);
    EXPECT_EQ(world.OverlapPoint(world.GetBodyPosition(body)), ball);
    EXPECT_FALSE(world.OverlapPoint({1, 2}));

    // Another gravity: a bonus ball with scale 8 peaks when its upward speed is gone.
    world.SetGravity({0, -10});
    BodyId bonus = world.CreateBody(BodyType::Dynamic, Vec2{0, 0});
    world.SetGravityScale(bonus, 8);
    world.SetVelocity(bonus, {0, 40});
    int steps = 0;
    // Each step takes 80 / 16 = 5 from the speed, so 40 is used up in 8 steps. The height is (35 +
    // 30 + ... + 5 + 0) / 16 = 8.75. These values are exact in binary, which allows the exact
    // comparison. The cap on steps ends the loop should gravity fail to act.
    while (world.GetVelocity(bonus).y > 0 && steps < 1000) {
        world.Step(1.0f / 16);
        ++steps;
    }
    EXPECT_EQ(steps, 8);
    EXPECT_EQ(world.GetBodyPosition(bonus), (Vec2{0, 8.75f}));
}

TEST(PhysicsBodyTest, KinematicMovesByVelocityAndTypesSwitchAnyTime) {
    PhysicsWorld world;
    ColliderId ball = world.AddCircle({0, 0}, 0.5f);
    BodyId body = world.CreateBody(BodyType::Kinematic, Vec2{0, 0});
    world.AttachCollider(body, ball);
    world.SetVelocity(body, {3, 0});
    world.Step(0.5f);
    EXPECT_EQ(world.GetVelocity(body), (Vec2{3, 0}));
    ExpectVec(world.GetBodyPosition(body), {1.5f, 0});
    ExpectVec(world.GetPosition(ball), {1.5f, 0});

    world.SetBodyType(body, BodyType::Dynamic);
    EXPECT_EQ(world.GetBodyType(body), BodyType::Dynamic);
    world.Step(0.5f);
    // Half a second at scale 1 gives -9.81 × 0.5 = -4.905, and the new velocity then moves the
    // body by -2.4525 in the same step.
    ExpectVec(world.GetVelocity(body), {3, -4.905f});
    ExpectVec(world.GetBodyPosition(body), {3, -2.4525f});

    world.SetBodyType(body, BodyType::Kinematic);
    world.Step(0.5f);
    ExpectVec(world.GetVelocity(body), {3, -4.905f});  // keeps its velocity, no more gravity
    ExpectVec(world.GetBodyPosition(body), {4.5f, -4.905f});

    // Zero or negative steps do nothing.
    world.Step(0);
    world.Step(-1);
    ExpectVec(world.GetBodyPosition(body), {4.5f, -4.905f});
}

TEST(PhysicsBodyTest, CollidersKeepTheirOffsetAndOutliveTheirBody) {
    PhysicsWorld world;
    BodyId body = world.CreateBody(BodyType::Kinematic, Vec2{10, 0});
    ColliderId left = world.AddCircle({9, 0}, 0.5f);
    ColliderId right = world.AddBox({11, 0}, {0.5f, 0.5f});
    // Attaching records where the collider sits relative to the body: 9 - 10 = -1 for the left
    // one, 11 - 10 = 1 for the right.
    world.AttachCollider(body, left);
    world.AttachCollider(body, right);
    world.SetBodyPosition(body, {0, 5});
    ExpectVec(world.GetPosition(left), {-1, 5});
    ExpectVec(world.GetPosition(right), {1, 5});
    // Moving an attached collider moves it on its body.
    world.SetPosition(left, {-2, 5});
    world.SetBodyPosition(body, {0, 0});
    ExpectVec(world.GetPosition(left), {-2, 0});

    // Removing a collider takes it off the body; destroying the body frees the rest.
    EXPECT_TRUE(world.RemoveCollider(left));
    world.SetVelocity(body, {0, 1});
    world.Step(1);
    ExpectVec(world.GetPosition(right), {1, 1});
    EXPECT_TRUE(world.DestroyBody(body));
    EXPECT_FALSE(world.DestroyBody(body));
    EXPECT_FALSE(world.IsValid(body));
    // The collider survives its body but must no longer refer to it, so the next step leaves it
    // where it is.
    EXPECT_FALSE(world.GetBody(right));
    world.Step(1);
    ExpectVec(world.GetPosition(right), {1, 1});
    // Stale body ids are ignored.
    world.SetVelocity(body, {5, 5});
    world.AttachCollider(body, right);
    EXPECT_EQ(world.GetVelocity(body), Vec2{});
    EXPECT_FALSE(world.GetBody(right));

    // Moving a collider to another body detaches it from the first.
    BodyId first = world.CreateBody(BodyType::Kinematic, Vec2{0, 0});
    BodyId second = world.CreateBody(BodyType::Kinematic, Vec2{0, 0});
    // A collider belongs to at most one body, and the latest attach wins. If the first body kept
    // it in its list, moving that body to (100, 100) would drag the collider along.
    world.AttachCollider(first, right);
    world.AttachCollider(second, right);
    world.SetBodyPosition(first, {100, 100});
    ExpectVec(world.GetPosition(right), {1, 1});
    EXPECT_EQ(world.GetBody(right), second);
    EXPECT_EQ(world.BodyCount(), 2u);
}

TEST(PhysicsWorldAccessTest, GameWideWorldCanBeReplacedAndRestored) {
    PhysicsWorld& builtIn = Physics2D::World();
    EXPECT_EQ(&builtIn, &Physics2D::World());
    PhysicsWorld mine;
    Physics2D::SetWorld(&mine);
    EXPECT_EQ(&Physics2D::World(), &mine);
    Physics2D::World().AddCircle({0, 0}, 1);
    EXPECT_EQ(mine.ColliderCount(), 1u);
    // Null brings the built-in world back. It has to happen before the local world goes out of
    // scope, as the accessor hands out that very object and not a copy.
    Physics2D::SetWorld(nullptr);
    EXPECT_EQ(&Physics2D::World(), &builtIn);
}

}  // namespace
