/*
 * Stores an object's placement as plain local fields and derives the world forms through matrices
 * composed along its parents. Local setters just store; world setters read the parent chain at
 * that moment, so a later parent move carries the child along.
 */
#pragma once
// A 2D transform: position, depth, rotation in degrees and scale, local to the parent object.

#include "engine/core/Math.h"

namespace engine {

// A forward declaration is enough because the header holds just a pointer to it.
class GameObject;

// Row-major 2x3 affine matrix: [a c tx; b d ty].
struct Affine2D {
    // The defaults form the identity, which leaves points unchanged.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2D Compose(Vec2 position, float degrees, Vec2 scale);
    Affine2D operator*(const Affine2D& o) const;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out tx and ty, as a direction or size has no place to shift.
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2D Inverse() const;
};

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    Vec2 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec2 p) { localPosition_ = p; }
    float LocalZ() const { return localZ_; }
    void SetLocalZ(float z) { localZ_ = z; }
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    Vec2 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec2 s) { localScale_ = s; }
    void SetLocalScale(float s) { localScale_ = {s, s}; }

    // World forms, composed through the parent chain.
    Vec2 Position() const;
    void SetPosition(Vec2 world);
    float Z() const;
    void SetZ(float worldZ);
    float Rotation() const;
    void SetRotation(float worldDegrees);
    Vec2 LossyScale() const;

    Affine2D LocalMatrix() const { return Affine2D::Compose(localPosition_, localRotation_, localScale_); }
    Affine2D LocalToWorldMatrix() const;
    Vec2 TransformPoint(Vec2 local) const { return LocalToWorldMatrix().Apply(local); }
    // Inverts the full matrix on each call; for many points, invert once and reuse it.
    Vec2 InverseTransformPoint(Vec2 world) const { return LocalToWorldMatrix().Inverse().Apply(world); }
    Vec2 TransformDirection(Vec2 local) const;

    // The delta is in world axes, whatever the rotation of the object or its parents.
    void Translate(Vec2 delta) { SetPosition(Position() + delta); }

private:
    const Transform* ParentTransform() const;

    // Not owned; null is treated as having no parent.
    GameObject* owner_;
    Vec2 localPosition_{};
    float localZ_ = 0;
    float localRotation_ = 0;
    // Scale starts at 1, since 0 would collapse the object and its children.
    Vec2 localScale_{1, 1};
};

}  // namespace engine
