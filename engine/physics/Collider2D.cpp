/*
 * Ties scene components to the shared physics world: colliders and bodies create their world
 * object in Awake, keep its id and remove it in OnDestroy. Two lists hold the woken components,
 * and the frame step walks them to copy transforms in, advance the world and copy the moving
 * bodies' positions back out. A collider without a body takes its place from its transform; one
 * attached to a body is moved by that body instead. The size, offset and body setters store their
 * value as well as sending it on, so a value set before Awake is used when the world object is
 * made.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {
std::vector<Collider2D*>& Colliders() {
    static std::vector<Collider2D*> list;
    return list;
}
std::vector<Rigidbody2D*>& Bodies() {
    static std::vector<Rigidbody2D*> list;
    return list;
}
template <typename T>
void Unlist(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

// The larger axis decides, as a circle cannot be stretched: radius 0.5 under scale (2, -3) gives a
// factor of 3 and a radius of 1.5.
float Collider2D::ScaleFactor() const {
    Vec2 s = transform().LossyScale();
    return std::max(std::fabs(s.x), std::fabs(s.y));
}

void Collider2D::Awake() {
    ColliderDef def = MakeDef();
    def.position = transform().Position() + offset_;
    def.layer = gameObject()->Layer();
    def.tag = gameObject()->Tag();
    // FromHit casts this pointer back, so it must go in as a Collider2D pointer.
    def.userData = this;
    def.enabled = false;  // switched on by OnEnable
    id_ = Physics2D::World().AddCollider(def);
    Colliders().push_back(this);
    // Whichever of the collider and the body wakes second makes the link; the first finds no valid
    // id on the other.
    if (auto* body = GetComponent<Rigidbody2D>(); body && body->Id()) Physics2D::World().AttachCollider(body->Id(), id_);
}

void Collider2D::OnEnable() {
    SyncTransform();
    Physics2D::World().SetEnabled(id_, true);
}

void Collider2D::OnDisable() { Physics2D::World().SetEnabled(id_, false); }

void Collider2D::OnDestroy() {
    Unlist(Colliders(), this);
    // Once it is gone from the world, queries can no longer return the pointer to this component.
    Physics2D::World().RemoveCollider(id_);
    id_ = {};
}

void Collider2D::SetLayer(int layer) {
    gameObject()->SetLayer(layer);
    Physics2D::World().SetLayer(id_, layer);
}

void Collider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    SyncTransform();
}

void Collider2D::SyncTransform() {
    auto& world = Physics2D::World();
    if (!world.IsValid(id_) || world.GetBody(id_)) return;  // bodies move their colliders
    world.SetPosition(id_, transform().Position() + offset_);
    ApplyScale();
}

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    ApplyScale();
}

ColliderDef CircleCollider2D::MakeDef() const { return ColliderDef::Circle({}, radius_ * ScaleFactor()); }

void CircleCollider2D::ApplyScale() { Physics2D::World().SetCircleRadius(id_, radius_ * ScaleFactor()); }

void BoxCollider2D::SetSize(Vec2 size) {
    size_ = size;
    ApplyScale();
}

ColliderDef BoxCollider2D::MakeDef() const {
    Vec2 s = transform().LossyScale();
    // World sizes are half extents and may not be negative, hence the halving and fabs: size (2,
    // 1) under scale (-3, 1) gives (3, 0.5).
    return ColliderDef::Box({}, {std::fabs(size_.x * s.x) * 0.5f, std::fabs(size_.y * s.y) * 0.5f});
}

void BoxCollider2D::ApplyScale() {
    Vec2 s = transform().LossyScale();
    Physics2D::World().SetBoxHalfSize(id_, {std::fabs(size_.x * s.x) * 0.5f, std::fabs(size_.y * s.y) * 0.5f});
}

void EdgeCollider2D::SetPoints(Vec2 a, Vec2 b) {
    a_ = a;
    b_ = b;
    ApplyScale();
}

ColliderDef EdgeCollider2D::MakeDef() const {
    return ColliderDef::Segment(transform().TransformPoint(a_), transform().TransformPoint(b_));
}

void EdgeCollider2D::ApplyScale() {
    Physics2D::World().SetSegmentPoints(id_, transform().TransformPoint(a_), transform().TransformPoint(b_));
}

void Rigidbody2D::Awake() {
    auto& world = Physics2D::World();
    id_ = world.CreateBody(type_, transform().Position());
    world.SetGravityScale(id_, gravityScale_);
    world.SetVelocity(id_, pendingVelocity_);
    if (auto* c = GetComponent<Collider2D>(); c && c->Id()) world.AttachCollider(id_, c->Id());
    Bodies().push_back(this);
}

void Rigidbody2D::OnEnable() {
    simulated_ = true;
    Physics2D::World().SetBodyPosition(id_, transform().Position());
}

void Rigidbody2D::OnDisable() { simulated_ = false; }

void Rigidbody2D::OnDestroy() {
    Unlist(Bodies(), this);
    Physics2D::World().DestroyBody(id_);
    id_ = {};
}

void Rigidbody2D::SetType(BodyType type) {
    type_ = type;
    Physics2D::World().SetBodyType(id_, type);
}

Vec2 Rigidbody2D::Velocity() const { return id_ ? Physics2D::World().GetVelocity(id_) : pendingVelocity_; }

void Rigidbody2D::SetVelocity(Vec2 v) {
    pendingVelocity_ = v;
    Physics2D::World().SetVelocity(id_, v);
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    Physics2D::World().SetGravityScale(id_, scale);
}

void PhysicsScene::Install() {
    static App* installedFor = nullptr;
    App* app = App::Current();
    if (!app || app == installedFor) return;
    installedFor = app;
    app->AddFrameHook(FramePhase::Physics, [] { StepFrame(Time::DeltaTime()); });
    // The hook clears the pointer so that a later App at the same address is not taken for one
    // that has already joined.
    app->AddShutdownHook([] { installedFor = nullptr; });
}

void PhysicsScene::SyncTransforms() {
    for (auto* c : Colliders())
        if (c->IsActiveAndEnabled()) c->SyncTransform();
}

void PhysicsScene::StepFrame(float dt) {
    auto& world = Physics2D::World();
    auto bodies = Bodies();
    // A disabled body must not move: park it by zeroing its step through its position each frame.
    std::vector<std::pair<Rigidbody2D*, Vec2>> parked;
    for (auto* b : bodies) {
        // The step moves bodies on from their world position, so a move that game code made to the
        // transform must go in first.
        world.SetBodyPosition(b->id_, b->transform().Position());
        if (!b->simulated_) parked.emplace_back(b, world.GetVelocity(b->id_));
    }
    // The saved velocity is put back after the step, so a body that is enabled again carries on
    // with the speed it had.
    for (auto& [b, v] : parked) world.SetVelocity(b->id_, {0, 0});
    SyncTransforms();
    // Parked bodies still feel gravity in the step; put them back where they were afterwards.
    world.Step(dt);
    for (auto* b : bodies) {
        if (!b->simulated_) continue;
        b->transform().SetPosition(world.GetBodyPosition(b->id_));
    }
    for (auto& [b, v] : parked) {
        world.SetBodyPosition(b->id_, b->transform().Position());
        world.SetVelocity(b->id_, v);
    }
}

}  // namespace engine
