/*
 * Checks that collider and body components on scene objects stay mirrored in a physics world. The
 * fixture installs its own world as the game-wide one, so components added through the scene can
 * be examined by querying that world directly. Transform edits reach the world through an explicit
 * sync, and stepping a frame carries body motion back to the transforms. The tests compare both
 * sides after activation, moves, destruction and scaling.
 */
#include "engine/core/App.h"
#include "engine/physics/Collider2D.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class ColliderComponentTest : public ::testing::Test {
protected:
    ColliderComponentTest() : app_(Headless()) { Physics2D::SetWorld(&world_); }
    // The scene is emptied while the test world is still installed, so colliders leave the world
    // they joined; only then is the world uninstalled.
    ~ColliderComponentTest() override {
        app_.GetScene().Clear(true);
        Physics2D::SetWorld(nullptr);
    }
    static AppOptions Headless() {
        AppOptions o;
        o.headless = true;
        return o;
    }
    GameObject* Ball(Vec2 at, int layer = 8) {
        auto* go = app_.GetScene().CreateObject("ball");
        go->SetLayer(layer);
        go->transform().SetPosition(at);
        go->AddComponent<CircleCollider2D>(0.5f);
        return go;
    }
    // Declared before the app, so it is built first and destroyed last, outliving the scene's
    // components.
    PhysicsWorld world_;
    App app_;
};

TEST_F(ColliderComponentTest, ColliderFollowsActivationDestructionAndTransform) {
    auto* ball = Ball({0, 5});
    auto hit = world_.CircleCast({0, 0}, 0.3f, {0, 1}, 20, LayerBit(8));
    ASSERT_TRUE(hit);
    EXPECT_EQ(Collider2D::FromHit(hit)->gameObject(), ball);
    // Centre distance less both radii: 5 - 0.5 - 0.3 = 4.2.
    EXPECT_NEAR(hit.distance, 4.2f, 1e-4);

    ball->SetActive(false);
    EXPECT_FALSE(world_.CircleCast({0, 0}, 0.3f, {0, 1}, 20, LayerBit(8)));
    ball->SetActive(true);

    ball->transform().SetPosition({3, 5});  // moved: seen after a sync
    PhysicsScene::SyncTransforms();
    EXPECT_FALSE(world_.CircleCast({0, 0}, 0.3f, {0, 1}, 20, LayerBit(8)));
    EXPECT_TRUE(world_.CircleCast({3, 0}, 0.3f, {0, 1}, 20, LayerBit(8)));
    EXPECT_FALSE(world_.CircleCast({3, 0}, 0.3f, {0, 1}, 20, LayerBit(9)));  // other layer

    app_.GetScene().DestroyImmediate(ball);
    EXPECT_EQ(world_.ColliderCount(), 0u);
}

TEST_F(ColliderComponentTest, DynamicBodyFallsAndMovesItsObject) {
    auto* ball = Ball({0, 10});
    auto* body = ball->AddComponent<Rigidbody2D>(BodyType::Kinematic);
    PhysicsScene::StepFrame(0.1f);
    EXPECT_NEAR(ball->transform().Position().y, 10.0f, 1e-5);  // kinematic at rest stays
    body->SetType(BodyType::Dynamic);
    body->SetGravityScale(4.5f);
    body->SetVelocity({2, 0});
    for (int i = 0; i < 10; ++i) PhysicsScene::StepFrame(0.1f);
    Vec2 p = ball->transform().Position();
    EXPECT_NEAR(p.x, 2.0f, 1e-3);
    // One second of exact free fall drops about 22.07; the 0.9 factor asks for only 19.87, leaving
    // room for the integrator's step error.
    EXPECT_LT(p.y, 10.0f - 0.5f * 9.81f * 4.5f * 0.9f);  // about a free fall's drop, semi-implicit
    // The collider went with it.
    EXPECT_TRUE(world_.OverlapPoint(p, LayerBit(8)));
    // A deactivated body does not move.
    ball->SetActive(false);
    PhysicsScene::StepFrame(0.1f);
    EXPECT_EQ(ball->transform().Position(), p);
}

TEST_F(ColliderComponentTest, EdgeAndBoxCollidersUseWorldPoints) {
    auto* wall = app_.GetScene().CreateObject("wall");
    wall->transform().SetPosition({5.5f, 0});
    wall->AddComponent<EdgeCollider2D>(Vec2{0, -10}, Vec2{0, 10});
    auto* box = app_.GetScene().CreateObject("top");
    box->transform().SetPosition({0, 12});
    box->transform().SetLocalScale(Vec2{2, 1});
    box->AddComponent<BoxCollider2D>(Vec2{6, 1});
    auto side = world_.CircleCast({0, 0}, 0.3f, {1, 0}, 20);
    ASSERT_TRUE(side);
    // The circle stops one radius short of the wall: 5.5 - 0.3 = 5.2.
    EXPECT_NEAR(side.centroid.x, 5.2f, 1e-4);
    EXPECT_NEAR(side.normal.x, -1.0f, 1e-4);
    // The box spans x from -6 to 6; unscaled it would end at 3 and miss this point.
    EXPECT_TRUE(world_.OverlapPoint({5.9f, 12}));  // box scaled to 12 wide
}

}  // namespace
