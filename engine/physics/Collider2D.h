#pragma once
// Scene components over the physics world: colliders that follow their object's transform, and
// bodies that move their object. The world itself (Physics2D.h) knows nothing of the scene.
//
// Each frame's physics phase (PhysicsScene::StepFrame) copies transforms into the world, steps the
// bodies, and writes body positions back to their objects. Game code that moves objects and casts
// in the same frame calls PhysicsScene::SyncTransforms() first.

#include "engine/core/Component.h"
#include "engine/physics/Physics2D.h"

namespace engine {

class Rigidbody2D;

class Collider2D : public Component {
public:
    ColliderId Id() const { return id_; }
    // The layer is the object's layer; changing it here changes both.
    void SetLayer(int layer);
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    // Pushes the transform's position into the world now.
    void SyncTransform();

    // The collider of a query hit, when it belongs to a component.
    static Collider2D* FromHit(const RaycastHit& hit) { return static_cast<Collider2D*>(hit.userData); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    virtual ColliderDef MakeDef() const = 0;
    virtual void ApplyScale() {}
    float ScaleFactor() const;
    ColliderId id_;
    Vec2 offset_{};
};

class CircleCollider2D : public Collider2D {
public:
    explicit CircleCollider2D(float radius = 0.5f) : radius_(radius) {}
    float Radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    ColliderDef MakeDef() const override;
    void ApplyScale() override;

private:
    float radius_;
};

class BoxCollider2D : public Collider2D {
public:
    explicit BoxCollider2D(Vec2 size = {1, 1}) : size_(size) {}
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size);

protected:
    ColliderDef MakeDef() const override;
    void ApplyScale() override;

private:
    Vec2 size_;
};

// A wall segment between two points in the object's local space.
class EdgeCollider2D : public Collider2D {
public:
    EdgeCollider2D(Vec2 a = {0, 0}, Vec2 b = {1, 0}) : a_(a), b_(b) {}
    void SetPoints(Vec2 a, Vec2 b);

protected:
    ColliderDef MakeDef() const override;
    void ApplyScale() override;

private:
    Vec2 a_, b_;
};

class Rigidbody2D : public Component {
public:
    explicit Rigidbody2D(BodyType type = BodyType::Kinematic) : type_(type) {}
    BodyId Id() const { return id_; }
    BodyType Type() const { return type_; }
    void SetType(BodyType type);
    Vec2 Velocity() const;
    void SetVelocity(Vec2 v);
    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsScene;
    BodyId id_;
    BodyType type_;
    float gravityScale_ = 1;
    Vec2 pendingVelocity_{};
    bool simulated_ = true;
};

class PhysicsScene {
public:
    // Joins the current app's physics phase, once per app (later calls do nothing).
    static void Install();
    // Transforms into the world, a step of the given scaled delta, body positions back out.
    static void StepFrame(float dt);
    static void SyncTransforms();
};

}  // namespace engine
